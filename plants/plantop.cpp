// Planting: the HRU moves to its next crop slot and starts that crop from the beginning of its
// development, as transplants when the planting gives their leaf area.
#include "input/curves.hpp"
#include "plants/plants.hpp"

namespace vorn {

void plantop(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);

  s.hru_plant_growing(j) = 1;
  s.hru_dormant(j) = 0;
  s.hru_phu_frac(j) = 0.0f;
  s.hru_plant_n(j) = 0.0f;
  s.hru_plant_p(j) = 0.0f;
  s.hru_et_since_plant(j) = 0.0f;
  s.hru_pet_since_plant(j) = 0.0f;
  s.hru_lai_dev_frac(j) = 0.0f;
  s.hru_harvest_index(j) = 0.0f;
  s.hru_lai_decline_start(j) = 0.0f;
  s.hru_root_frac(j) = 0.0f;

  const integer c = ++s.hru_crop_index(j);

  // Transplants bring their leaf area and biomass; biomass given without leaf area is not
  // planted.
  if (s.sched_plant_lai(y, c, j) > 0.0f) {
    s.hru_lai(j) = s.sched_plant_lai(y, c, j);
    s.hru_biomass(j) = s.sched_plant_bio(y, c, j);
  }

  // The curve number of the planted field, when the planting gives one.
  if (c <= s.sched_plant_cn2.extent(2)) {
    const real cn2 = s.sched_plant_cn2(y, c, j);
    if (cn2 > 0.0f) curno(s, cn2, j);
  }
}

}  // namespace vorn
