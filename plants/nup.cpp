#include <algorithm>

#include "plants/crop_daily.hpp"
#include "plants/nutrient_uptake.hpp"
#include "plants/plants.hpp"

namespace vorn {

// Nitrogen uptake of the day: nitrate from the root zone up to the demand of the optimal plant
// content, fixation by legumes, and the nitrogen stress.
void nup(ModelState& s) {
  const integer j = s.current_hru;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  nup_of(s, j, crop_daily(s, plant));
}

void nup_of(ModelState& s, integer j, const CropDaily& crop) {
  const real h = s.hru_phu_frac(j);
  const real n_maturity = crop.n_frac_maturity;  // kg N/kg

  s.hru_plant_n_opt(j) = optimal_fraction(crop.n_frac_emergence, n_maturity, crop.n_curve_shape1,
                                          crop.n_curve_shape2, h);
  const real optimal_n = std::max(s.hru_plant_n_opt(j) * s.hru_biomass(j), s.hru_plant_n(j));

  // Demand, kg N/ha, at most what four times the maturity content of today's growth holds.
  s.plant_n_demand =
      std::min(optimal_n - s.hru_plant_n(j), 4.0f * n_maturity * s.plant_bio_increment);

  s.hru_stress_n(j) = 1.0f;
  if (s.plant_n_demand < 1e-6f) return;

  uptake_by_layer(s, j, s.sol_no3, s.plant_n_demand, s.bsn_n_uptake_dist, s.bsn_n_uptake_norm,
                  s.hru_n_uptake(j), &KeptNutrientUptake::n);
  if (s.hru_n_uptake(j) < 0.0f) s.hru_n_uptake(j) = 0.0f;

  const integer crop_class = crop.crop_class;
  const bool legume = crop_class >= 1 && crop_class <= 3;
  if (legume) nfix(s);
  s.hru_n_uptake(j) += s.n_fixed_day;
  s.hru_plant_n(j) += s.hru_n_uptake(j);

  if (legume) {
    s.hru_stress_n(j) = 1.0f;
    return;
  }
  nuts(s.hru_plant_n(j), optimal_n, s.hru_stress_n(j));
  // A plant that received its whole demand today is not stressed whatever its content.
  const real supplied = s.plant_n_demand > 1e-5f ? s.hru_n_uptake(j) / s.plant_n_demand : 1.0f;
  s.hru_stress_n(j) = std::min(1.0f, std::max(s.hru_stress_n(j), supplied));
}

}  // namespace vorn
