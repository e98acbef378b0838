// Harvest and kill: the yield leaves the HRU, the rest of the above-ground biomass becomes
// residue of the surface layer with every bit of plant N and P not in the yield, and the crop
// ends.
#include "input/curves.hpp"
#include "plants/harvest_shared.hpp"
#include "plants/plants.hpp"

namespace vorn {

void harvkillop(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer c = s.hru_crop_index(j);
  const integer p = s.sched_plant_code(y, c, j);
  const real biomass = s.hru_biomass(j);  // kg/ha, roots included
  const real root_frac = s.hru_root_frac(j);

  const real hi = harvest::harvest_index(s, j, p, s.sched_hi_target(y, c, j));
  const real yield = harvest::yield(s, p, hi, biomass, root_frac);
  // Residue, kg/ha; the roots go to no soil pool.
  real residue = s.crop_harvest_index(p) > harvest::kRelativeYieldIndex
                     ? biomass / (1.0f + hi)
                     : (1.0f - root_frac) * (1.0f - hi) * biomass;
  if (residue < 0.0f) residue = 0.0f;

  s.sol_residue(1, j) += residue;
  if (s.sol_residue(1, j) < 0.0f) s.sol_residue(1, j) = 0.0f;

  // N and P removed with the yield, at most what the plant holds, kg/ha.
  real yield_n = yield * s.crop_yield_n_frac(p);
  if (yield_n > s.hru_plant_n(j)) yield_n = s.hru_plant_n(j);
  real yield_p = yield * s.crop_yield_p_frac(p);
  if (yield_p > s.hru_plant_p(j)) yield_p = s.hru_plant_p(j);
  if (s.hru_plant_n(j) > yield_n) s.sol_orgn_fresh(1, j) += s.hru_plant_n(j) - yield_n;
  if (s.hru_plant_p(j) > yield_p) s.sol_orgp_fresh(1, j) += s.hru_plant_p(j) - yield_p;

  // Foliage pesticide: the cut's share leaves with the yield, the rest falls to the soil.
  if (s.hru_has_pesticide(j) == 1) {
    for (integer k = 1; k <= s.pesticide_count; ++k) {
      harvest::cut_foliage_pesticide(s, j, p, k, hi);
      s.sol_pst(k, j, 1) += s.hru_pst_foliage(k, j);
      s.hru_pst_foliage(k, j) = 0.0f;
    }
  }

  harvest::leave_n_target(s, j, y, c, biomass, root_frac);

  if (s.year_index > s.skip_years) {
    s.bsn_yield_n += yield_n * s.hru_area_frac(j);
    s.bsn_yield_p += yield_p * s.hru_area_frac(j);
    s.sched_yield_sum(y, c, j) += yield;
    s.sched_bio_sum(y, c, j) += biomass;
    s.hru_yield_year(j) += yield / 1000.0f;  // t/ha
    s.hru_bio_year(j) += biomass / 1000.0f;
    s.sched_harvest_count(y, c, j) += 1;
  }

  // The curve number of the harvested field, when the operation gives one.
  if (c <= s.sched_harvkill_cn2.extent(2)) {
    const real cn2 = s.sched_harvkill_cn2(y, c, j);
    if (cn2 > 0.0f) curno(s, cn2, j);
  }

  harvest::end_crop(s, j);
}

}  // namespace vorn
