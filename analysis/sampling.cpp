// The sensitivity sampler: a Latin hypercube of m points and, from each, a one-at-a-time
// trajectory that changes every parameter once. All draws come from one 32-bit generator in
// a fixed order, so a seed reproduces the whole sample.
#include <string>
#include <vector>

#include "analysis/sensitivity.hpp"
#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "platform/layout.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

const Layout kHypercubeRecord("(I4,100F12.5)");
const Layout kPointRecord("(2I4,200E12.5)");

// The change values of a point: each coordinate placed in its parameter's range.
std::vector<double> change_values(const std::vector<double>& point, std::span<const double> lower,
                                  std::span<const double> upper) {
  std::vector<double> v(point.size());
  for (std::size_t j = 0; j < point.size(); ++j)
    v[j] = lower[j] + (upper[j] - lower[j]) * point[j];
  return v;
}

// One point of a loop: its oatpar.out record and its parameter set under the next run number.
void write_point(ModelState& s, integer k, integer changed, const std::vector<double>& point,
                 std::span<const double> lower, std::span<const double> upper, integer& run) {
  write_fmt(s.units.out(kOatparUnit), kPointRecord, k, changed,
            std::span<const double>(point));
  ++run;
  write_set_record(s.units.out(kParameterRecordUnit), run, change_values(point, lower, upper));
}

}  // namespace

void sample1(std::span<integer> perm, LcgState& seed) {
  const std::size_t k = perm.size();
  std::vector<bool> taken(k, false);
  for (std::size_t p = 0; p < k; ++p) {
    const double r = static_cast<double>(k - p);  // numbers still free
    const double u = lcg_uniform(seed);
    std::size_t t = static_cast<std::size_t>(u * r) + 1;  // 1 <= t <= r as u < 1
    std::size_t number = 0;
    while (t > 0) {
      if (!taken[number]) --t;
      if (t > 0) ++number;
    }
    taken[number] = true;
    perm[p] = static_cast<integer>(number + 1);
  }
}

Hypercube latin_hypercube(integer n, integer m, LcgState& seed) {
  const auto points = static_cast<std::size_t>(m);
  Hypercube h;
  h.points.assign(points, std::vector<double>(static_cast<std::size_t>(n)));
  h.last_permutation.assign(points, 0);
  for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
    sample1(h.last_permutation, seed);
    for (std::size_t i = 0; i < points; ++i)
      h.points[i][j] = (static_cast<double>(h.last_permutation[i] - 1) + lcg_uniform(seed)) /
                       static_cast<double>(m);
  }
  return h;
}

void sample(ModelState& s, integer n, integer m, LcgState& seed, std::span<const double> lower,
            std::span<const double> upper, double f) {
  const LayoutItem text("starting sampling  ....");
  console_write(format_free(std::span<const LayoutItem>(&text, 1)));
  const Hypercube h = latin_hypercube(n, m, seed);
  OutputFile& out = s.units.out(kLathypparUnit);
  for (std::size_t i = 0; i < h.points.size(); ++i)
    write_fmt(out, kHypercubeRecord, h.last_permutation[i], std::span<const double>(h.points[i]));
  oat(s, h.points, m, n, lower, upper, f, seed);
}

void oat(ModelState& s, const std::vector<std::vector<double>>& points, integer m, integer n,
         std::span<const double> lower, std::span<const double> upper, double f,
         LcgState& seed) {
  OutputFile& oatpar = s.units.out(kOatparUnit);
  const auto params = static_cast<std::size_t>(n);
  std::vector<integer> order(params);
  integer run = 0;
  for (integer l = 1; l <= m; ++l) {
    write_free_line(oatpar, "loop", l);
    std::vector<double> point = points[static_cast<std::size_t>(l - 1)];
    write_point(s, 1, 0, point, lower, upper, run);
    sample1(order, seed);
    for (std::size_t k = 0; k < params; ++k) {
      const double u = lcg_uniform(seed);
      const float step = static_cast<float>(u > 0.5 ? f : -f);
      const integer p = order[k];
      double& coordinate = point[static_cast<std::size_t>(p - 1)];
      // The new coordinate is a single-precision value; only one beyond [0, 1] turns back.
      float c = static_cast<float>(coordinate) + step;
      if (c < 0.0f || c > 1.0f) c = static_cast<float>(coordinate) - step;
      coordinate = c;
      write_point(s, static_cast<integer>(k) + 2, p, point, lower, upper, run);
    }
  }
}

}  // namespace vorn
