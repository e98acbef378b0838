#include "plants/plants.hpp"

namespace vorn {

// Start of dormancy on the first short day of autumn and its end on the first long day. Trees
// drop their leaves and perennials shed a tenth of their biomass into the surface layer;
// cold-season annuals only stop growing.
void dormant(ModelState& s) {
  const integer j = s.current_hru;
  const bool short_day = is_short_day(s, j);
  // Most days neither start nor end dormancy: the plant is looked up only for those that may.
  if (s.hru_dormant(j) == (short_day ? 1 : 0)) return;
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_crop_index(j);
  const integer plant = s.sched_plant_code(year, slot, j);
  const integer crop_class = s.crop_class(plant);

  if (s.hru_dormant(j) == 0 && short_day) {
    if (crop_class == 7) {
      // Leaf fall: the fallen mass reaches the soil with the optimal N and P fractions; the
      // stand keeps a fifth of the rest and none of its N and P.
      s.hru_dormant(j) = 1;
      const real biomass = s.hru_biomass(j);
      const real fallen = biomass * s.crop_leaf_fall_frac(plant);  // kg/ha
      s.sol_residue(1, j) += fallen;
      if (s.sol_residue(1, j) < 0.0f) s.sol_residue(1, j) = 0.0f;
      s.sol_orgn_fresh(1, j) += fallen * s.hru_plant_n_opt(j);
      s.sol_orgp_fresh(1, j) += fallen * s.hru_plant_p_opt(j);
      s.sched_bio_sum(year, slot, j) += biomass;
      s.hru_bio_year(j) += biomass / 1000.0f;  // t/ha
      s.hru_biomass(j) = 0.2f * (1.0f - s.crop_leaf_fall_frac(plant)) * biomass;
      s.hru_plant_n(j) = 0.0f;
      s.hru_plant_p(j) = 0.0f;
      s.hru_stress_water(j) = 1.0f;
      s.hru_lai(j) = s.crop_min_lai(plant);
      s.hru_phu_frac(j) = 0.0f;
    } else if (crop_class == 3 || crop_class == 6) {
      // Perennials shed a tenth of their biomass, N and P.
      constexpr real kShed = 0.1f;
      s.hru_dormant(j) = 1;
      const real shed = kShed * s.hru_biomass(j);  // kg/ha
      s.sol_residue(1, j) += shed;
      if (s.sol_residue(1, j) < 0.0f) s.sol_residue(1, j) = 0.0f;
      s.sol_orgn_fresh(1, j) += kShed * s.hru_plant_n(j);
      s.sol_orgp_fresh(1, j) += kShed * s.hru_plant_p(j);
      s.sched_bio_sum(year, slot, j) += shed;
      s.hru_bio_year(j) += shed / 1000.0f;  // t/ha
      s.hru_biomass(j) *= 1.0f - kShed;
      s.hru_plant_n(j) *= 1.0f - kShed;
      s.hru_plant_p(j) *= 1.0f - kShed;
      s.hru_stress_water(j) = 1.0f;
      s.hru_lai(j) = s.crop_min_lai(plant);
      s.hru_phu_frac(j) = 0.0f;
    } else if (crop_class == 2 || crop_class == 5) {
      // Cold-season annuals overwinter unless they are near maturity.
      if (s.hru_phu_frac(j) < 0.75f) {
        s.hru_dormant(j) = 1;
        s.hru_stress_water(j) = 1.0f;
      }
    }
  }

  if (s.hru_dormant(j) == 1 && !short_day) {
    if (crop_class == 2 || crop_class == 3 || crop_class == 5 || crop_class == 6 || crop_class == 7)
      s.hru_dormant(j) = 0;
  }
}

}  // namespace vorn
