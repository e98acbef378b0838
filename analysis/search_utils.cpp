// Small routines of the shuffled complex evolution search: random points inside the parameter
// bounds, the bounds check and clamp, the contraction of a population, and its sorts. The
// heap sorts keep the exact procedure of the classic index heap sort, whose order of equal
// keys decides which points the search keeps.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The heap sort on items held at 1-based positions 1..n (item(k) is items[k - 1]): a heap built
// from position n/2 + 1 down, then the largest moved to the end, over and over. less is strict;
// the order in which equal items end is this procedure's own.
template <class Item, class Less>
void heap_sort(std::span<Item> items, Less less) {
  const auto n = static_cast<integer>(items.size());
  if (n < 2) return;
  auto item = [&items](integer k) -> Item& { return items[static_cast<std::size_t>(k - 1)]; };
  integer l = n / 2 + 1;
  integer ir = n;
  for (;;) {
    Item held{};
    if (l > 1) {
      --l;
      held = item(l);
    } else {
      held = item(ir);
      item(ir) = item(1);
      --ir;
      if (ir == 1) {
        item(1) = held;
        return;
      }
    }
    integer i = l;
    integer j = l + l;
    while (j <= ir) {
      if (j < ir && less(item(j), item(j + 1))) ++j;
      if (!less(held, item(j))) break;
      item(i) = item(j);
      i = j;
      j += j;
    }
    item(i) = held;
  }
}

}  // namespace

integer chkcst(std::span<const double> x, std::span<const double> lower,
               std::span<const double> upper) {
  for (std::size_t j = 0; j < x.size(); ++j)
    if (x[j] < lower[j] || x[j] > upper[j]) return 1;
  return 0;
}

void getpnt(integer code, integer& seed, std::span<double> x, std::span<const double> lower,
            std::span<const double> upper, std::span<const double> scale,
            std::span<const double> focal) {
  if (code != 1 && code != 2)
    fatal("getpnt: distribution code " + std::to_string(code) +
          " is neither 1 (uniform) nor 2 (normal)");
  // No point lies between such bounds: the element would be drawn again for ever.
  for (std::size_t j = 0; j < x.size(); ++j)
    if (lower[j] > upper[j])
      fatal("getpnt: parameter " + std::to_string(j + 1) + " has its lower bound " +
            real_text(lower[j]) + " above its upper bound " + real_text(upper[j]) +
            "; no point lies between them");
  // Each element is drawn until it lies inside its own bounds, so the whole point does.
  for (std::size_t j = 0; j < x.size(); ++j) {
    do {
      const double r = code == 1 ? ran1(seed) : gasdev(seed);
      x[j] = focal[j] + scale[j] * r * (upper[j] - lower[j]);
    } while (chkcst(x.subspan(j, 1), lower.subspan(j, 1), upper.subspan(j, 1)) == 1);
  }
}

void getpnt2(std::span<double> x, std::span<const double> lower, std::span<const double> upper) {
  for (std::size_t j = 0; j < x.size(); ++j) x[j] = std::min(std::max(x[j], lower[j]), upper[j]);
}

void parstt2(std::span<const SearchPoint> population, std::span<const double> range,
             double& normalised_range, integer& converged) {
  double log_sum = 0.0;
  for (std::size_t j = 0; j < range.size(); ++j) {
    // The first point starts the range, whatever its values; no point spans nothing.
    double span = 0.0;
    if (!population.empty()) {
      double largest = population.front().values[j];
      double smallest = largest;
      for (const SearchPoint& point : population) {
        largest = std::max(point.values[j], largest);
        smallest = std::min(point.values[j], smallest);
      }
      span = largest - smallest;
    }
    log_sum += std::log(span / range[j] + 1e-20);
  }
  normalised_range = std::exp(log_sum / static_cast<double>(range.size()));
  converged = normalised_range <= 0.001 ? 1 : 0;
}

void sort1(std::span<integer> a) {
  heap_sort(a, [](integer p, integer q) { return p < q; });
}

void indexx(std::span<const double> v, std::span<integer> index) {
  if (index.size() != v.size())
    fatal("indexx: an index of " + std::to_string(index.size()) + " places for " +
          std::to_string(v.size()) + " values");
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<integer>(i);
  heap_sort(index, [v](integer p, integer q) {
    return v[static_cast<std::size_t>(p)] < v[static_cast<std::size_t>(q)];
  });
}

void sort3(std::span<SearchPoint> points) {
  const std::size_t n = points.size();
  if (n < 2) return;
  std::vector<double> keys(n);
  for (std::size_t i = 0; i < n; ++i) keys[i] = points[i].criterion;
  std::vector<integer> order(n);
  indexx(keys, order);
  std::vector<SearchPoint> work(std::make_move_iterator(points.begin()),
                                std::make_move_iterator(points.end()));
  for (std::size_t i = 0; i < n; ++i)
    points[i] = std::move(work[static_cast<std::size_t>(order[i])]);
}

void sorteer2(std::span<double> v) {
  // Exchange passes: pass k moves the largest of the first n - k + 1 values to its end.
  for (std::size_t pass = 1; pass < v.size(); ++pass)
    for (std::size_t j = 0; j + pass < v.size(); ++j)
      if (v[j + 1] < v[j]) std::swap(v[j], v[j + 1]);
}

void sorteer4(std::span<double> v, std::span<integer> index) {
  if (index.size() != v.size())
    fatal("sorteer4: an index of " + std::to_string(index.size()) + " places for " +
          std::to_string(v.size()) + " values");
  // Compared and kept in single precision: values equal as reals keep their order.
  std::vector<float> single(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    single[i] = static_cast<float>(v[i]);
    index[i] = static_cast<integer>(i + 1);
  }
  for (std::size_t pass = 1; pass < v.size(); ++pass)
    for (std::size_t j = 0; j + pass < v.size(); ++j)
      if (single[j + 1] > single[j]) {
        std::swap(single[j], single[j + 1]);
        std::swap(index[j], index[j + 1]);
      }
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = single[i];
}

}  // namespace vorn
