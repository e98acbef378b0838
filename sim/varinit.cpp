#include "sim/varinit.hpp"

namespace vorn {

void varinit(ModelState& s) {
  const integer j = s.current_hru;

#define VORN_SCALAR(type, name) s.name = type{};
#include "state/hru_day.def"
#undef VORN_SCALAR
  // The 24 hours as a fixed count, unrolled: cleared by six vector stores rather than by a
  // string instruction, whose start-up costs more than these 96 bytes.
#pragma GCC unroll 24
  for (integer hour = 1; hour <= 24; ++hour) s.surq_hourly(hour) = 0.0f;
  s.pst_latq_day.fill(0.0f);
  s.pst_perc_day.fill(0.0f);

  s.precip_day = s.hru_precip(j);
  // Element 1 stays 0, the start of the day; step k of the day goes to element k + 1.
  s.cur_precip_step.fill(0.0f);
  if (s.rain_runoff_route_opt >= 1) {
    for (integer hour = 1; hour <= 24; ++hour)
      s.cur_precip_hour(hour) = s.hru_precip_hour(j, hour);
    const integer steps = s.steps_per_day < s.hru_precip_step.extent(2)
                              ? s.steps_per_day
                              : s.hru_precip_step.extent(2);
    for (integer step = 1; step <= steps; ++step)
      s.cur_precip_step(step + 1) = s.hru_precip_step(j, step);
  } else {
    // Daily rain has no hour or step series (the HRUs' stay 0): the day starts from none
    // without reading them, a stride of the HRU table apart each.
#pragma GCC unroll 24
    for (integer hour = 1; hour <= 24; ++hour) s.cur_precip_hour(hour) = 0.0f;
  }

  // Stores at the start of the day, for the HRU's water balance.
  s.deep_aq_start_day = s.hru_deep_aq(j);
  s.shallow_aq_start_day = s.hru_shallow_aq(j);
  s.snow_start_day = s.hru_snow_water(j);
  s.sw_start_day = s.hru_soil_water(j);
}

}  // namespace vorn
