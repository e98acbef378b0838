// Daily water balance of the HRU current_hru; mm over the HRU.
#include "hydrology/hydrology.hpp"

namespace vorn {

HruWaterBalance hru_water_balance(const ModelState& s) {
  const integer j = s.current_hru;
  HruWaterBalance b;
  b.storage_change =
      (s.hru_snow_water(j) - s.snow_start_day) + (s.hru_soil_water(j) - s.sw_start_day) +
      (s.hru_shallow_aq(j) - s.shallow_aq_start_day) + (s.hru_deep_aq(j) - s.deep_aq_start_day) +
      (s.hru_surf_lag(1, j) - s.surf_lag_water_start) +
      (s.hru_subsurf_lag(1, j) - s.lat_lag_water_start);
  b.net_gain = s.hru_precip(j) - s.sublimation_day - s.runoff_to_channel - s.hru_latq(j) -
               s.et_day - s.hru_gwq(j) - s.revap_day + s.pnd_seep_to_aq + s.wet_seep_to_aq +
               s.hru_irr_day(j) + s.hru_gw_recharge(j) - s.tile_flow_day - s.hru_perc_bottom(j);
  return b;
}

// The balance is a check for whoever inspects the day; nothing of the model reads it.
void watbal(ModelState& s) { (void)hru_water_balance(s); }

}  // namespace vorn
