// addh: location cmd_hyd_out = cmd_arg1 + cmd_arg2: loads summed, temperature and (daily)
// bacteria weighted by the two waters; with hourly routing the 24 hourly records as well.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

// Slots of a hydrograph record.
constexpr integer kSlots = 33;
using Record = std::array<real, kSlots + 1>;  // 1-based, element 0 unused

void check_slot_count([[maybe_unused]] const ModelState& s) {
#if defined(VORN_CHECKED)
  if (s.hyd_var_count != kSlots) {
    std::fprintf(stderr, "vorn2003: addh: hydrograph records of %d slots, not %d\n",
                 s.hyd_var_count, kSlots);
    std::fflush(stderr);
    std::abort();
  }
#endif
}

// The mean of x1 and x2 weighted by the waters q1 and q2, in single precision as always; a
// count of 1e30 in 1e12 m3 forms products past the range of a real, though the mean lies
// between the two: those are formed in double.
real weighted_mean(real x1, real q1, real x2, real q2) {
  const double sum = static_cast<double>(x1) * q1 + static_cast<double>(x2) * q2;
  if (std::fabs(static_cast<double>(x1) * q1) < FLT_MAX / 2.0 &&
      std::fabs(static_cast<double>(x2) * q2) < FLT_MAX / 2.0 && std::fabs(sum) < FLT_MAX / 2.0)
    return (x1 * q1 + x2 * q2) / (q1 + q2);
  return static_cast<real>(sum / (static_cast<double>(q1) + q2));
}

}  // namespace

void addh(ModelState& s) {
  check_slot_count(s);
  const integer out = s.cmd_hyd_out;
  const integer first = s.cmd_arg1;
  const integer second = s.cmd_arg2;

  // Both inputs are read before the output is written: the output may be one of them.
  Record a;
  Record b;
  for (integer k = 1; k <= kSlots; ++k) {
    a[static_cast<std::size_t>(k)] = s.hyd_day(k, first);
    b[static_cast<std::size_t>(k)] = s.hyd_day(k, second);
  }
  const real q1 = a[2];
  const real q2 = b[2];

  // Every slot but the three intensive ones is the sum of the two; temperature and the two
  // bacteria groups are weighted by the waters (m3), and 0 when they carry next to none.
  real* const record = &s.hyd_day(1, out);  // slot k at record[k - 1]
  for (std::size_t k = 2; k <= kSlots; ++k) record[k - 1] = a[k] + b[k];
  const bool weighted = q1 + q2 > 0.1f;
  for (std::size_t k : {1, 18, 19})
    record[k - 1] = weighted ? weighted_mean(a[k], q1, b[k], q2) : 0.0f;
  if (s.hyd_day(2, out) < 0.0f) s.hyd_day(2, out) = 0.0f;

  if (s.rain_runoff_route_opt < 3) return;

  // Hourly records: only the temperature is weighted (kept as it was in an hour of 0.1 m3 or
  // less); every other slot, bacteria included, is summed.
  for (integer h = 1; h <= 24; ++h) {
    for (integer k = 1; k <= kSlots; ++k) {
      a[static_cast<std::size_t>(k)] = s.hyd_hour(k, first, h);
      b[static_cast<std::size_t>(k)] = s.hyd_hour(k, second, h);
    }
    const real q1h = a[2];
    const real q2h = b[2];
    if (q1h + q2h > 0.1f) s.hyd_hour(1, out, h) = weighted_mean(a[1], q1h, b[1], q2h);
    for (integer k = 2; k <= kSlots; ++k) {
      const auto i = static_cast<std::size_t>(k);
      s.hyd_hour(k, out, h) = a[i] + b[i];
    }
  }
}

}  // namespace vorn
