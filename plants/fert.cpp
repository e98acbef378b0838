#include "plants/ground_cover.hpp"

namespace vorn {

// The HRU's next scheduled fertiliser operation: the material split between the top 10 mm and
// the layer below by the slot's surface fraction, half of its organic N and P as fresh residue
// and half as humus.
void fert(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer k = s.hru_fert_index(j);
  const integer f = s.sched_fert_id(y, k, j);
  const real mass = s.sched_fert_amount(y, k, j);  // kg/ha
  const real surface = s.sched_fert_surf_frac(y, k, j);

  const real nitrate = mass * (1.0f - s.fert_nh4_frac(f)) * s.fert_min_n_frac(f);
  const real ammonium = mass * s.fert_nh4_frac(f) * s.fert_min_n_frac(f);
  const real org_n_half = 0.5f * mass * s.fert_org_n_frac(f);
  const real min_p = mass * s.fert_min_p_frac(f);
  const real org_p_half = 0.5f * mass * s.fert_org_p_frac(f);
  // A profile of one layer (a single thin layer gets no separate surface layer) takes the
  // lower share in layer 1 too: there is no layer 2 to hold it.
  const integer lower = s.hru_layer_count(j) >= 2 ? 2 : 1;
  for (integer part = 1; part <= 2; ++part) {
    const integer layer = part == 1 ? 1 : lower;
    const real x = part == 1 ? surface : 1.0f - surface;
    s.sol_no3(layer, j) += x * nitrate;
    s.sol_orgn_fresh(layer, j) += x * org_n_half;
    s.sol_orgn_active(layer, j) += x * org_n_half;
    s.sol_nh4(layer, j) += x * ammonium;
    s.sol_solp(layer, j) += x * min_p;
    s.sol_orgp_fresh(layer, j) += x * org_p_half;
    s.sol_orgp(layer, j) += x * org_p_half;
  }

  manure_bacteria(s, j, mass, f);

  s.fert_n_day += fertiliser_n(s, mass, f);
  s.fert_p_day += fertiliser_p(s, mass, f);
  add_basin_fertiliser(s, j, mass, f);

  // The pointer moves on every call: the same-day loop of the subbasin day ends on it.
  ++s.hru_fert_index(j);
}

}  // namespace vorn
