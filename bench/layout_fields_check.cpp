// Checks the F and E fields of floats in the line writer against its formatting of the
// same values as doubles (the exact rounding the float paths replaced) on every float bit
// pattern, or on every stride-th
// one: finite values, both zeros, denormals, infinities and NaNs. Run by hand; the full
// sweep of 2^32 patterns takes minutes per field. Prints the first differences and exits
// non-zero when there are any.
//
// Usage: vorn_layout_fields_check [--stride N] [--threads T] [Fw.d|Ew.d ...]
// Without fields it checks every F and E field of the model's output tables.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/layout.hpp"

namespace {

struct Field {
  char kind;  // 'F' or 'E'
  int w;
  int d;
};

constexpr const char* kOutputFields[] = {
    "E10.3", "E10.4", "E10.5", "E11.5", "E12.4", "E16.4", "E8.3",  "F10.1", "F10.2",
    "F10.3", "F11.1", "F11.2", "F11.3", "F11.5", "F12.2", "F12.3", "F12.4", "F12.5",
    "F13.3", "F14.2", "F14.3", "F15.3", "F15.4", "F4.0",  "F4.1",  "F4.2",  "F5.1",
    "F5.2",  "F5.3",  "F6.1",  "F6.2",  "F6.3",  "F7.1",  "F7.2",  "F7.3",  "F8.1",
    "F8.2",  "F8.3",  "F8.4",  "F9.2",  "F9.3"};

constexpr std::size_t kBlock = 4096;

// Differences found in [first, last) of the patterns taken every stride-th.
std::uint64_t check_range(const Field& f, std::uint64_t first, std::uint64_t last,
                          std::uint64_t stride, std::mutex& print) {
  const std::string text =
      "(" + std::to_string(kBlock) + f.kind + std::to_string(f.w) + "." + std::to_string(f.d) + ")";
  const vorn::Layout layout(text);
  std::vector<float> xs(kBlock);
  std::string got;
  std::vector<double> doubles(kBlock);
  std::string want;
  const auto w = static_cast<std::size_t>(f.w);
  std::uint64_t bad = 0;
  for (std::uint64_t u = first; u < last;) {
    std::size_t n = 0;
    for (; n < kBlock && u < last; ++n, u += stride) {
      const auto bits = static_cast<std::uint32_t>(u);
      std::memcpy(&xs[n], &bits, sizeof bits);
      doubles[n] = xs[n];
    }
    got.clear();
    want.clear();
    const vorn::LayoutItem items[] = {std::span<const float>(xs.data(), n)};
    layout.format(got, items);
    const vorn::LayoutItem as_doubles[] = {std::span<const double>(doubles.data(), n)};
    layout.format(want, as_doubles);
    for (std::size_t k = 0; k < n; ++k) {
      const char* field = want.data() + k * w;
      if (std::memcmp(field, got.data() + k * w, w) != 0) {
        if (++bad <= 5) {
          std::uint32_t bits = 0;
          std::memcpy(&bits, &xs[k], sizeof bits);
          const std::lock_guard<std::mutex> lock(print);
          std::printf("%s %08x (%.9g): got [%.*s] expected [%.*s]\n", text.c_str() + 5, bits,
                      static_cast<double>(xs[k]), f.w, got.data() + k * w, f.w, field);
        }
      }
    }
  }
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  unsigned threads = 3;
  std::vector<Field> fields;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--stride" && k + 1 < argc) {
      stride = std::strtoull(argv[++k], nullptr, 10);
    } else if (a == "--threads" && k + 1 < argc) {
      threads = static_cast<unsigned>(std::strtoul(argv[++k], nullptr, 10));
    } else {
      Field f{};
      if (std::sscanf(a.c_str(), "%c%d.%d", &f.kind, &f.w, &f.d) != 3 ||
          (f.kind != 'F' && f.kind != 'E')) {
        std::fprintf(stderr, "usage: %s [--stride N] [--threads T] [Fw.d|Ew.d ...]\n", argv[0]);
        return 2;
      }
      fields.push_back(f);
    }
  }
  if (stride == 0 || threads == 0) return 2;
  if (fields.empty()) {
    for (const char* s : kOutputFields) {
      Field f{};
      std::sscanf(s, "%c%d.%d", &f.kind, &f.w, &f.d);
      fields.push_back(f);
    }
  }
  std::mutex print;
  std::uint64_t total_bad = 0;
  const std::uint64_t patterns = std::uint64_t{1} << 32;
  for (const Field& f : fields) {
    std::atomic<std::uint64_t> bad{0};
    std::vector<std::thread> pool;
    // Each thread a contiguous share of the patterns, starting on the stride.
    const std::uint64_t steps = (patterns + stride - 1) / stride;
    for (unsigned t = 0; t < threads; ++t) {
      const std::uint64_t a = steps * t / threads * stride;
      const std::uint64_t b = std::min(patterns, steps * (t + 1) / threads * stride);
      pool.emplace_back([&, a, b] { bad += check_range(f, a, b, stride, print); });
    }
    for (std::thread& th : pool) th.join();
    std::printf("%c%d.%d: %llu patterns (stride %llu), %llu differences\n", f.kind, f.w, f.d,
                static_cast<unsigned long long>(steps), static_cast<unsigned long long>(stride),
                static_cast<unsigned long long>(bad.load()));
    std::fflush(stdout);
    total_bad += bad;
  }
  return total_bad == 0 ? 0 : 1;
}
