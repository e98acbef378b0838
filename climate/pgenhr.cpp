// One HRU's daily rain spread over the day's time steps and hours as a single storm from
// the start of the day: intensity rises exponentially to a peak and decays exponentially,
// both limbs reaching 1 % of the peak at the storm's ends.
#include <algorithm>
#include <cmath>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"

namespace vorn {

void pgenhr(ModelState& s, integer j) {
  const real rain = s.hru_precip(j);
  const integer sub = s.hru_subbasin(j);
  const real tconc = s.hru_tconc(j);

  // Fraction of the day's rain in the wettest half hour; 0.02083 (1/48) is uniform rain.
  const real upper = 1.0f - expo(-125.0f / (rain + 5.0f));
  s.rain_halfhr_frac =
      atri(0.02083f, s.wgn_halfhr_alpha(s.current_month, sub), upper, s.hru_rand_seed(10, j));
  // Rain falling within the time of concentration sets the peak intensity, mm/h.
  const real log_dry_halfhr = std::log(1.0f - s.rain_halfhr_frac);
  // expo clips its argument at -20: a time of concentration so long that the product passes
  // the range of a real is clipped the same (the product of two reals is exact in double).
  const double exponent = 2.0 * static_cast<double>(tconc) * static_cast<double>(log_dry_halfhr);
  const real rain_in_tconc = 1.0f - expo(static_cast<real>(std::max(exponent, -20.0)));
  // A time of concentration of 0 (no tributary and no overland roughness), or one so short
  // that the share rounds to 0, takes the limit of rtp / tc as tc goes to 0: -2 ln(1 - f).
  real peak = rain_in_tconc > 0.0f ? rain_in_tconc * rain / tconc : -2.0f * log_dry_halfhr * rain;

  // Time-to-peak fraction of the storm: drawn from a seed that starts at 8 on every call.
  integer peak_seed = 8;
  const real tpf = atri(0.05f, 0.25f, 0.95f, peak_seed);
  const real rise_decay = tpf / 4.605f;  // 4.605 = ln 100, the 1 % level
  const real fall_decay = (1.0f - tpf) / 4.605f;

  // Storm duration, h. A peak intensity so low that the storm would outlast the day by far
  // (a time of concentration of years, whose rain within it rounds the peak toward 0) lasts the
  // day: the quotient of two reals, rounded once from double, is the real quotient.
  const real spread = (rise_decay + fall_decay) * peak;
  real duration = 48.0f;
  if (spread > 0.0f) {
    const double whole_storm = static_cast<double>(rain) / static_cast<double>(spread);
    if (whole_storm <= 48.0) duration = static_cast<real>(whole_storm);
  }
  if (duration > 24.0f) {
    duration = 24.0f;
    peak = rain / ((rise_decay + fall_decay) * 24.0f);
  }
  const real rain_to_peak = tpf * rain;
  const real peak_minute = tpf * duration * 60.0f;
  const real rise_k = duration * rise_decay;  // h
  const real fall_k = duration * fall_decay;  // h

  const integer steps = s.steps_per_day;
  integer minute = s.step_minutes;  // end of the step being filled
  integer k = 1;
  real before = 0.0f;  // cumulative rain at the start of step k
  bool out_of_steps = false;
  // Fills steps while the time is below `limit`, from the cumulative curve `cumulative`.
  auto limb = [&](integer limit, auto cumulative) {
    while (!out_of_steps && k <= steps && minute < limit) {
      const real c = cumulative(static_cast<real>(minute));
      s.hru_precip_step(j, k) = c - before;
      minute += s.step_minutes;
      k += 1;
      if (k > steps) {
        out_of_steps = true;
        break;
      }
      before = c;
    }
  };
  limb(static_cast<integer>(peak_minute), [&](real t) {
    return rain_to_peak - peak * rise_k * (1.0f - std::exp((t - peak_minute) / (60.0f * rise_k)));
  });
  limb(static_cast<integer>(duration * 60.0f), [&](real t) {
    return rain_to_peak + peak * fall_k * (1.0f - std::exp((peak_minute - t) / (60.0f * fall_k)));
  });
  if (out_of_steps) {
    // The day's steps ran out before the storm's end (a step length that does not divide
    // the day): the last step takes the rest, so the steps still sum to the day's rain.
    s.hru_precip_step(j, steps) = rain > before ? rain - before : 0.0f;
  } else if (k <= steps && rain > before) {
    s.hru_precip_step(j, k) = rain - before;
  }

  // Hours from whole groups of steps; with fewer than 24 steps a day no hour is set, and
  // steps beyond 24 groups belong to no hour.
  const integer per_hour = steps / 24;
  for (integer hour = 1; hour <= 24; ++hour)
    for (integer i = (hour - 1) * per_hour + 1; i <= hour * per_hour; ++i)
      s.hru_precip_hour(j, hour) += s.hru_precip_step(j, i);
}

}  // namespace vorn
