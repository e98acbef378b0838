#include <cmath>

#include "hydrology/hydrology.hpp"
#include "state/run_place_store.hpp"

namespace vorn {
namespace {

// Rounds of the fixed-point solution of the Green-Ampt equation; it converges long before on
// ordinary soils, and the last value stands when it does not.
constexpr int kMaxRounds = 200;

}  // namespace

void surq_greenampt(ModelState& s) {
  const integer j = s.current_hru;
  const integer steps = s.steps_per_day;
  if (steps < 1 || s.step_minutes < 1) return;

  real day_water = 0.0f;
  for (integer k = 1; k <= s.cur_precip_step.extent(); ++k) day_water += s.cur_precip_step(k);
  if (day_water <= 0.1f) return;

  const real minutes = static_cast<real>(s.step_minutes);
  // Effective hydraulic conductivity of the surface layer, mm/h.
  real ke = 56.82f * std::pow(s.sol_ksat(1, j), 0.286f) /
                (1.0f + 0.051f * std::exp(0.062f * s.hru_cn_day(j))) -
            2.0f;
  if (ke <= 0.0f) ke = 0.001f;

  // Moisture deficit behind the wetting front, and the infiltration rate at the start of the
  // day (mm/h): from yesterday when it was a wet day, else unlimited.
  real deficit;
  real rate_prev;
  const real porosity = s.sol_porosity(1, j);
  if (s.hru_ga_wet_flag(j) != 1) {
    const real fc = s.hru_soil_fc(j);
    const real sw = s.hru_soil_water(j) < fc ? s.hru_soil_water(j) : 0.999f * fc;
    // A profile without water-holding capacity is taken as at capacity.
    const real filled = fc > 0.0f ? sw / fc : 0.999f;
    deficit = (1.0f - filled) * porosity * 0.95f;
    rate_prev = 2000.0f;
  } else {
    s.hru_ga_wet_flag(j) = 0;
    deficit = 0.001f * porosity * 0.95f;
    rate_prev = s.hru_ga_infil_rate_prev(j);
    s.hru_ga_infil_rate_prev(j) = 0.0f;
  }
  // Wetting-front term, mm.
  const real psid = deficit * s.hru_ga_suction(j);
  // Infiltration of one step at the effective conductivity alone, mm.
  const real step_ke = minutes * ke / 60.0f;

  // Values at the end of the previous step (position k - 1): cumulative rain, infiltration
  // and excess (mm), infiltration rate (mm/h) and the rain intensity of that step (mm/h).
  real cum_rain_prev = 0.0f;
  real cum_infil_prev = 0.0f;
  real cum_excess_prev = 0.0f;
  real intensity_prev = s.cur_precip_step(2) * 60.0f / minutes;
  real rate_last_step = rate_prev;  // rate at the start of the day's last step

  for (integer k = 2; k <= steps + 1; ++k) {
    place_store(s.run_step, k - 1);
    const real cum_rain = cum_rain_prev + s.cur_precip_step(k);
    // Intensity of the next step; past the last step it is never used.
    const real intensity = k <= steps ? s.cur_precip_step(k + 1) * 60.0f / minutes : 0.0f;

    real cum_infil;
    real cum_excess;
    if (rate_prev < intensity_prev) {
      // Rain beyond the capacity ponds: cumulative infiltration from the Green-Ampt equation.
      if (psid > 0.0f) {
        real t = step_ke;
        real next = t;
        for (int round = 0; round < kMaxRounds; ++round) {
          next = cum_infil_prev + step_ke + psid * std::log((t + psid) / (psid + cum_infil_prev));
          if (std::fabs(next - t) <= 0.001f) break;
          t = next;
        }
        cum_infil = next;
      } else {
        // Without suction at the front the soil takes water at the conductivity alone.
        cum_infil = cum_infil_prev + step_ke;
      }
      cum_excess = cum_rain - cum_infil;
      real excess = cum_excess - cum_excess_prev;
      if (excess < 0.0f) excess = 0.0f;
      // The step ends at minute m; it belongs to the hour that holds that minute.
      const integer m = (k - 1) * s.step_minutes;
      const integer hour = m % 60 == 0 ? m / 60 : m / 60 + 1;
      s.surq_hourly(hour) += excess;
      s.hru_surq(j) += excess;
    } else {
      // All the rain of the step infiltrates.
      cum_infil = cum_infil_prev + intensity_prev * minutes / 60.0f;
      cum_excess = cum_excess_prev > 0.0f ? cum_excess_prev : 0.0f;
    }
    const real rate = ke * (psid / (cum_infil + 1e-6f) + 1.0f);
    if (k == steps) rate_last_step = rate;

    cum_rain_prev = cum_rain;
    cum_infil_prev = cum_infil;
    cum_excess_prev = cum_excess;
    rate_prev = rate;
    intensity_prev = intensity;
  }
  place_store(s.run_step, 0);

  // A wet day hands its rate on to the next day.
  if (day_water > 12.0f) {
    s.hru_ga_wet_flag(j) = 1;
    s.hru_ga_infil_rate_prev(j) = rate_last_step;
  }
}

}  // namespace vorn
