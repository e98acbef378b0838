// Scheduled irrigation of the HRU current_hru from an aquifer source or from outside the
// watershed.
#include "hydrology/hydrology.hpp"
#include "hydrology/irrigation_source.hpp"

namespace vorn {

void irrsub(ModelState& s) {
  const integer j = s.current_hru;
  // Without water at the source the operation stays pending: its slot is not advanced.
  const IrrigationSupply supply = irrigation_supply(s, j);
  if (!(supply.depth > 0.0f)) return;

  // A scheduled depth not given is the profile's water at field capacity.
  const integer slot = s.hru_irr_index(j);
  real scheduled = s.sched_irr_amount(s.hru_rot_year(j), slot, j);
  if (scheduled < 1e-6f) scheduled = s.hru_soil_fc(j);
  real depth = supply.depth < scheduled ? supply.depth : scheduled;
  const real m3_per_mm = 10.0f * s.hru_area_ha(j);

  real volume;
  if (s.hru_pothole_hru(j) == j) {
    // The pothole holds the whole application.
    volume = depth * m3_per_mm;
    s.pot_volume(j) += volume;
  } else {
    // Only what entered the soil is taken from the source.
    volume = m3_per_mm * irrigate_today(s, j, depth);
  }
  withdraw_irrigation(s, j, supply, volume, 0.01f);
  s.hru_irr_index(j) = slot + 1;
}

}  // namespace vorn
