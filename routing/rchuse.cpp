// rchuse: the month's daily water use withdrawn from the outflow of the reach cmd_arg1.
#include "routing/routing.hpp"

#include <algorithm>

namespace vorn {

namespace {
constexpr real kLargestReachWithdrawal = 1.0e32f;  // 10^4 m3/day
}  // namespace

void rchuse(ModelState& s) {
  const integer r = s.cmd_arg1;
  const bool hourly = s.rain_runoff_route_opt >= 3;
  // 10^4 m3 per day. A withdrawal beyond 10^36 m3 a day takes all of any flow: it is held
  // there, so that neither the m3 nor the hourly shortfalls below overflow.
  const real withdrawal =
      std::min(s.sub_wuse_reach(s.current_month, r), kLargestReachWithdrawal) * 10000.0f;
  if (!(withdrawal > 0.0f)) return;
  const real q0 = s.rch_outflow_m3;

  s.rch_outflow_m3 -= withdrawal;
  if (s.rch_outflow_m3 < 0.0f) s.rch_outflow_m3 = 0.0f;
  // What the outflow gave, at most all of it.
  s.rch_wuse_withdrawn = q0 - s.rch_outflow_m3;
  if (hourly) {
    // Each hour gives a 24th of the withdrawal; what a low hour cannot give is taken from the
    // other hours in proportion to their flow, so that the hours still add up to the day.
    const real per_hour = withdrawal / 24.0f;
    real short_by = 0.0f;
    real remaining = 0.0f;
    for (integer h = 1; h <= 24; ++h) {
      const real hour = s.rch_hr_outflow(h) - per_hour;
      if (hour > 0.0f) {
        s.rch_hr_outflow(h) = hour;
        remaining += hour;
      } else {
        short_by -= hour;
        s.rch_hr_outflow(h) = 0.0f;
      }
    }
    if (short_by > 0.0f && remaining > 0.0f) {
      const real keep = short_by < remaining ? 1.0f - short_by / remaining : 0.0f;
      for (integer h = 1; h <= 24; ++h) s.rch_hr_outflow(h) *= keep;
    }
  }

  if (!(q0 > 0.01f) || s.rch_outflow_m3 == q0) return;
  const real ratio = s.rch_outflow_m3 / q0;
  s.rch_sed_out *= ratio;
  if (s.rch_sed_out < 0.0f) s.rch_sed_out = 0.0f;
  if (hourly) {
    for (integer h = 1; h <= 24; ++h) {
      s.rch_hr_sed_out(h) *= ratio;
      if (s.rch_hr_sed_out(h) < 0.0f || s.rch_hr_outflow(h) == 0.0f) s.rch_hr_sed_out(h) = 0.0f;
    }
  }
}

}  // namespace vorn
