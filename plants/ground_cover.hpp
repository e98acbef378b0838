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
// split between the foliage and the surface soil by the ground cover, and in the soil between
// solution and sorbed by the material's partition fraction. Only the amount added is split;
// the bacteria already in the soil keep their pools.
inline void manure_bacteria(ModelState& s, integer j, real mass, integer f) {
  const real cover = ground_cover(s.hru_lai(j));
  const real to_soil = 1.0f - cover;
  // Active bacteria per kg of material as counts per m2 (mass / 1000 * 100).
  const real active = s.bsn_bact_active_frac * mass / 1000.0f;
  const real persistent = s.fert_bact_p(f) * active * 100.0f;
  const real less_persistent = s.fert_bact_lp(f) * active * 100.0f;
  const real sol_frac = s.fert_bact_sol_frac(f);
  s.hru_bact_p_foliage(j) += cover * persistent;
  s.hru_bact_lp_foliage(j) += cover * less_persistent;
  s.hru_bact_p_sol(j) += sol_frac * to_soil * persistent;
  s.hru_bact_p_sorbed(j) += (1.0f - sol_frac) * to_soil * persistent;
  s.hru_bact_lp_sol(j) += sol_frac * to_soil * less_persistent;
  s.hru_bact_lp_sorbed(j) += (1.0f - sol_frac) * to_soil * less_persistent;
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
