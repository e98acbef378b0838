#include "hydrology/hydrology.hpp"

namespace vorn {
namespace {

// Takes `amount` mm out of elements first..last of a rain series, earliest first.
void take_from_start(Array1<real>& series, integer first, integer last, real amount) {
  for (integer k = first; k <= last && amount > 0.0f; ++k) {
    if (series(k) <= 0.0f) continue;
    const real taken = series(k) < amount ? series(k) : amount;
    series(k) -= taken;
    amount -= taken;
  }
}

}  // namespace

void canopyint(ModelState& s) {
  const integer j = s.current_hru;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  // A plant code outside the plant table holds no canopy, as no plant.
  if (plant < 1 || plant > s.crop_max_lai.extent()) return;
  const real max_lai = s.crop_max_lai(plant);
  if (max_lai < 0.001f) return;

  // Today's canopy storage follows the leaf area, mm.
  const real capacity = s.hru_canopy_max(j) * s.hru_lai(j) / max_lai;
  real& store = s.hru_canopy_water(j);

  if (s.rain_runoff_route_opt != 2 && s.rain_runoff_route_opt != 3) {
    // Daily rain: the canopy fills from the day's total; a store above today's capacity (the
    // leaf area fell) drips its excess to the ground.
    const real rain = s.precip_day;
    const real store_at_start = store;
    s.precip_day = s.precip_day - (capacity - store);
    if (s.precip_day < 0.0f) {
      store += rain;
      s.precip_day = 0.0f;
    } else {
      store = capacity;
    }
    // Green-Ampt on daily rain infiltrates the day's split into steps: the steps lose what the
    // canopy kept (from the first step on) and gain its drip (in the first step), else the
    // intercepted water would also run off.
    if (s.rain_runoff_route_opt == 1 && s.steps_per_day >= 1) {
      const real gain = store - store_at_start;
      if (gain > 0.0f) {
        take_from_start(s.cur_precip_step, 2, s.steps_per_day + 1, gain);
        take_from_start(s.cur_precip_hour, 1, 24, gain);
      } else if (gain < 0.0f) {
        s.cur_precip_step(2) -= gain;
      }
    }
    return;
  }

  // Sub-daily rain: the canopy fills from the first steps of the day.
  const real store_at_start = store;
  for (integer k = 2; k <= s.steps_per_day + 1; ++k) {
    const real rain = s.cur_precip_step(k);
    s.cur_precip_step(k) = rain - (capacity - store);
    if (s.cur_precip_step(k) < 0.0f) {
      store += rain;
      s.cur_precip_step(k) = 0.0f;
    } else {
      store = capacity;
    }
  }
  // The hours lose what the steps lost, from the first hour on.
  if (store > store_at_start) {
    real level = store_at_start;
    for (integer h = 1; h <= 24; ++h) {
      const real rain = s.cur_precip_hour(h);
      s.cur_precip_hour(h) = rain - (store - level);
      if (s.cur_precip_hour(h) < 0.0f) {
        level += rain;
        s.cur_precip_hour(h) = 0.0f;
      } else {
        level = store;
      }
    }
  }
  // The day's water on the ground loses the store's gain (gains any drip), so intercepted
  // water is not also counted as infiltration.
  s.precip_day -= store - store_at_start;
  if (s.precip_day < 0.0f) s.precip_day = 0.0f;
}

}  // namespace vorn
