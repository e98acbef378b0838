// Kill without harvest: the above-ground biomass becomes residue of the surface layer, all the
// plant's nitrogen and phosphorus (roots included) its fresh organic matter, and the foliage
// pesticide goes to the surface layer.
#include "plants/harvest_shared.hpp"
#include "plants/plants.hpp"

namespace vorn {

void killop(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer c = s.hru_crop_index(j);

  if (s.year_index > s.skip_years) s.sched_harvest_count(y, c, j) += 1;

  // Residue, kg/ha; the roots go to no soil pool.
  const real residue = (1.0f - s.hru_root_frac(j)) * s.hru_biomass(j);
  s.sol_residue(1, j) += residue;
  if (s.sol_residue(1, j) < 0.0f) s.sol_residue(1, j) = 0.0f;

  s.sol_orgn_fresh(1, j) += s.hru_plant_n(j);
  s.sol_orgp_fresh(1, j) += s.hru_plant_p(j);

  if (s.hru_has_pesticide(j) == 1) {
    for (integer k = 1; k <= s.pesticide_count; ++k) {
      s.sol_pst(k, j, 1) += s.hru_pst_foliage(k, j);
      s.hru_pst_foliage(k, j) = 0.0f;
    }
  }

  harvest::end_crop(s, j);
}

}  // namespace vorn
