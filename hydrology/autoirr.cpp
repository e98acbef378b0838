// Automatic irrigation of the HRU current_hru when its plant water stress or its soil water
// deficit passes the threshold in force.
#include "hydrology/hydrology.hpp"
#include "hydrology/irrigation_source.hpp"

namespace vorn {

void autoirr(ModelState& s) {
  const integer j = s.current_hru;
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_auto_irr_index(j);
  const real threshold = s.sched_auto_irr_thresh(year, slot, j);
  // Indicator 1: stress factor (1 = none) below the threshold; 2: deficit below field
  // capacity, mm, above it.
  bool fires = false;
  switch (s.sched_auto_irr_trigger(year, slot, j)) {
    case 1: fires = s.hru_stress_water(j) < threshold; break;
    case 2: fires = s.hru_soil_fc(j) - s.hru_soil_water(j) > threshold; break;
    default: break;
  }
  if (!fires) return;

  const IrrigationSupply supply = irrigation_supply(s, j);
  if (!(supply.depth > 0.0f)) return;
  real depth = supply.depth;
  const real volume = 10.0f * s.hru_area_ha(j) * irrigate_today(s, j, depth);
  withdraw_irrigation(s, j, supply, volume, 0.0001f);
}

}  // namespace vorn
