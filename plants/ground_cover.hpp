#pragma once
// What the application routines share: the canopy's share of an application, the fertiliser
// or manure put on the surface layer with its bacteria, and the basin fertiliser totals.
#include "plants/plants.hpp"

namespace vorn {

// Fraction of an application that the canopy intercepts, from the leaf area index; the rest
// reaches the soil surface. Rises from about 0.0002 (bare soil) to just above 0.95.
inline real ground_cover(real lai) {
  const real cover = (1.99532f - erfc(1.333f * lai - 2.0f)) / 2.1f;
  return cover < 0.0f ? 0.0f : cover;
}

// The bacteria of `mass` kg/ha of fertiliser `f` on HRU j: the active share of their count,
// split between the foliage and the surface soil by the ground cover. Each soil pool takes the
// whole soil share and is then scaled as a whole, what it held before included: the solution
// pools by the material's partition fraction, the sorbed pools by one minus it. The added
// bacteria are thus split between the two; of those already in the soil, the solution pools
// lose 1 - fraction and the sorbed pools the fraction, and nothing moves between them.
inline void manure_bacteria(ModelState& s, integer j, real mass, integer f) {
  const real cover = ground_cover(s.hru_lai(j));
  const real to_soil = 1.0f - cover;
  // Active bacteria per kg of material as counts per m2 (mass / 1000 * 100).
  const real active = s.bsn_bact_active_frac * mass / 1000.0f;
  const real bact_p = s.fert_bact_p(f);
  const real bact_lp = s.fert_bact_lp(f);
  const real sol_frac = s.fert_bact_sol_frac(f);
  const real sorbed_frac = 1.0f - sol_frac;
  s.hru_bact_p_foliage(j) += cover * bact_p * active * 100.0f;
  s.hru_bact_lp_foliage(j) += cover * bact_lp * active * 100.0f;
  s.hru_bact_p_sol(j) += to_soil * bact_p * active * 100.0f;
  s.hru_bact_p_sol(j) = sol_frac * s.hru_bact_p_sol(j);
  s.hru_bact_p_sorbed(j) += to_soil * bact_p * active * 100.0f;
  s.hru_bact_p_sorbed(j) = sorbed_frac * s.hru_bact_p_sorbed(j);
  s.hru_bact_lp_sol(j) += to_soil * bact_lp * active * 100.0f;
  s.hru_bact_lp_sol(j) = sol_frac * s.hru_bact_lp_sol(j);
  s.hru_bact_lp_sorbed(j) += to_soil * bact_lp * active * 100.0f;
  s.hru_bact_lp_sorbed(j) = sorbed_frac * s.hru_bact_lp_sorbed(j);
}

// `mass` kg/ha of fertiliser or manure `f` put on the surface layer of HRU j, all organic
// nutrients as fresh residue, then its bacteria. Nothing for a mass of 0 or less.
inline void surface_fertiliser(ModelState& s, integer j, real mass, integer f) {
  if (!(mass > 0.0f)) return;
  const real mineral_n = mass * s.fert_min_n_frac(f);
  s.sol_no3(1, j) += (1.0f - s.fert_nh4_frac(f)) * mineral_n;
  s.sol_orgn_fresh(1, j) += mass * s.fert_org_n_frac(f);
  s.sol_nh4(1, j) += s.fert_nh4_frac(f) * mineral_n;
  s.sol_solp(1, j) += mass * s.fert_min_p_frac(f);
  s.sol_orgp_fresh(1, j) += mass * s.fert_org_p_frac(f);
  manure_bacteria(s, j, mass, f);
}

// Total N and total P (kg/ha) in `mass` kg/ha of fertiliser f.
inline real fertiliser_n(const ModelState& s, real mass, integer f) {
  return (s.fert_min_n_frac(f) + s.fert_org_n_frac(f)) * mass;
}
inline real fertiliser_p(const ModelState& s, real mass, integer f) {
  return (s.fert_min_p_frac(f) + s.fert_org_p_frac(f)) * mass;
}

// Basin totals of the fertiliser and manure applied to HRU j, counted after the warm-up
// years only; kg/ha of watershed.
inline void add_basin_fertiliser(ModelState& s, integer j, real mass, integer f) {
  if (s.year_index <= s.skip_years) return;
  const real w = s.hru_area_frac(j);
  s.bsn_fert_n += fertiliser_n(s, mass, f) * w;
  s.bsn_fert_orgn += mass * w * s.fert_org_n_frac(f);
  s.bsn_fert_no3 += mass * w * s.fert_min_n_frac(f) * (1.0f - s.fert_nh4_frac(f));
  s.bsn_fert_nh4 += mass * w * s.fert_min_n_frac(f) * s.fert_nh4_frac(f);
  s.bsn_fert_p += fertiliser_p(s, mass, f) * w;
  s.bsn_fert_minp += mass * w * s.fert_min_p_frac(f);
  s.bsn_fert_orgp += mass * w * s.fert_org_p_frac(f);
}

// `mass` kg/ha of pesticide database number p sprayed on HRU j: the share that the
// application efficiency lets through goes to the foliage and the surface layer by the ground
// cover; the rest is lost to drift and not kept.
inline void spray_pesticide(ModelState& s, integer j, integer p, real mass) {
  const integer n = s.pest_sim_index(p);
  const real effective = mass * s.pest_apply_eff(p);
  const real cover = ground_cover(s.hru_lai(j));
  s.hru_pst_foliage(n, j) += cover * effective;
  s.sol_pst(n, j, 1) += (1.0f - cover) * effective;
  if (s.year_index > s.skip_years) s.bsn_pst_applied(n) += effective * s.hru_area_frac(j);
}

// A running operation lasts `duration` days, a duration below 1 counting as one day.
inline bool operation_over(integer days_run, integer duration) {
  return days_run >= (duration < 1 ? 1 : duration);
}

}  // namespace vorn
