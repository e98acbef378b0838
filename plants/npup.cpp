#include <algorithm>

#include "plants/crop_daily.hpp"
#include "plants/nutrient_uptake.hpp"
#include "plants/plants.hpp"

namespace vorn {

// Phosphorus uptake of the day: soluble P from the root zone up to the demand of the optimal
// plant content (with luxury uptake), and the phosphorus stress.
void npup(ModelState& s) {
  const integer j = s.current_hru;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  npup_of(s, j, crop_daily(s, plant));
}

void npup_of(ModelState& s, integer j, const CropDaily& crop) {
  const real h = s.hru_phu_frac(j);
  const real p_maturity = crop.p_frac_maturity;  // kg P/kg

  s.hru_plant_p_opt(j) = optimal_fraction(crop.p_frac_emergence, p_maturity, crop.p_curve_shape1,
                                          crop.p_curve_shape2, h);
  const real optimal_p = std::max(s.hru_plant_p_opt(j) * s.hru_biomass(j), s.hru_plant_p(j));

  // Demand, kg P/ha: the deficit, capped by four times the maturity content of today's growth,
  // and half as much again taken up as luxury.
  const real demand =
      1.5f * std::min(optimal_p - s.hru_plant_p(j), 4.0f * p_maturity * s.plant_bio_increment);

  s.hru_stress_p(j) = 1.0f;
  if (demand < 1e-6f) return;

  uptake_by_layer(s, j, s.sol_solp, demand, s.bsn_p_uptake_dist, s.bsn_p_uptake_norm,
                  s.hru_p_uptake(j), &KeptNutrientUptake::p);
  if (s.hru_p_uptake(j) < 0.0f) s.hru_p_uptake(j) = 0.0f;
  s.hru_plant_p(j) += s.hru_p_uptake(j);

  nuts(s.hru_plant_p(j), optimal_p, s.hru_stress_p(j));

  if (s.year_index > s.skip_years) s.out_bsn_p_uptake += s.hru_p_uptake(j) * s.hru_area_frac(j);
}

}  // namespace vorn
