// Harvest only (a cutting): the yield leaves the HRU, the part of the cut that the harvest
// misses stays on the field as residue with its N and P, and the crop grows on with less
// biomass, leaf area and heat units.
#include "plants/harvest_shared.hpp"
#include "plants/plants.hpp"

namespace vorn {

void harvestop(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer c = s.hru_crop_index(j);
  const integer h = s.hru_harv_index(j);
  const integer p = s.sched_plant_code(y, c, j);
  const real biomass = s.hru_biomass(j);  // kg/ha before the cut, roots included
  const real root_frac = s.hru_root_frac(j);
  const real efficiency = s.sched_harvest_eff(y, h, j);
  const real hi_override = s.sched_hi_override(y, h, j);

  const real hi = harvest::harvest_index(s, j, p, hi_override);
  const real cut = harvest::yield(s, p, hi, biomass, root_frac);
  // Clippings: the part of the cut left on the field, kg/ha.
  real clippings = (1.0f - efficiency) * cut;
  if (clippings < 0.0f) clippings = 0.0f;
  real yield = cut * efficiency;
  if (yield < 0.0f) yield = 0.0f;

  // An overridden cutting carries the plant's optimal N and P fractions of the day.
  const real n_frac = hi_override > 0.0f ? s.hru_plant_n_opt(j) : s.crop_yield_n_frac(p);
  const real p_frac = hi_override > 0.0f ? s.hru_plant_p_opt(j) : s.crop_yield_p_frac(p);
  const auto limited = [](real amount, real available) {
    if (amount > available) amount = available;
    return amount < 0.0f ? 0.0f : amount;
  };
  const real yield_n = limited(yield * n_frac, s.hru_plant_n(j));
  const real yield_p = limited(yield * p_frac, s.hru_plant_p(j));
  const real clip_n = limited(clippings * n_frac, s.hru_plant_n(j) - yield_n);
  const real clip_p = limited(clippings * p_frac, s.hru_plant_p(j) - yield_p);

  s.sol_residue(1, j) += clippings;
  s.sol_orgn_fresh(1, j) += clip_n;
  s.sol_orgp_fresh(1, j) += clip_p;
  s.hru_plant_n(j) -= yield_n + clip_n;
  if (s.hru_plant_n(j) < 0.0f) s.hru_plant_n(j) = 0.0f;
  s.hru_plant_p(j) -= yield_p + clip_p;
  if (s.hru_plant_p(j) < 0.0f) s.hru_plant_p(j) = 0.0f;

  // Foliage pesticide: the yield's share of the cut leaves, the clippings' share reaches the
  // soil, the foliage keeps the rest.
  if (s.hru_has_pesticide(j) == 1) {
    for (integer k = 1; k <= s.pesticide_count; ++k) {
      real to_soil = (1.0f - efficiency) * harvest::cut_foliage_pesticide(s, j, p, k, hi);
      if (to_soil < 0.0f) to_soil = 0.0f;
      s.sol_pst(k, j, 1) += to_soil;
    }
  }

  harvest::leave_n_target(s, j, y, c, biomass, root_frac);

  // The yield sums count the clippings too, and the standing biomass at every cutting.
  if (s.year_index > s.skip_years) {
    s.bsn_yield_n += yield_n * s.hru_area_frac(j);
    s.bsn_yield_p += yield_p * s.hru_area_frac(j);
    s.sched_yield_sum(y, c, j) += yield + clippings;
    s.hru_yield_year(j) += (yield + clippings) / 1000.0f;  // t/ha
    s.sched_bio_sum(y, c, j) += biomass;
    s.hru_bio_year(j) += biomass / 1000.0f;
  }

  // The plant after the cut: leaf area and heat units shrink with the biomass, the root
  // biomass stays as it was.
  if (biomass > 0.001f) {
    real left = biomass - yield - clippings;
    if (left < 0.0f) left = 0.0f;
    const real share = left / biomass;
    s.hru_biomass(j) = left;
    s.hru_lai(j) *= share;
    s.hru_phu_frac(j) *= share;
    // With nothing left the previous root fraction stands until growth sets it again.
    if (left > 0.0f) s.hru_root_frac(j) = biomass * root_frac / left;
  } else {
    s.hru_biomass(j) = 0.0f;
    s.hru_lai(j) = 0.0f;
    s.hru_phu_frac(j) = 0.0f;
  }

  s.hru_harv_index(j) += 1;
}

}  // namespace vorn
