#include <algorithm>

#include "plants/plants.hpp"

namespace vorn {

// Automatic nitrogen fertilisation when the plant's nitrogen stress falls below the HRU's
// threshold: enough mineral N to bring soil and plant N up to the crop's target, within the
// limits per application and per year, split between the top two soil layers.
void anfert(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_stress_n(j) >= s.hru_auto_n_stress(j)) return;
  const integer fert = s.hru_auto_fert_id(j);

  real soil_mineral_n = 0.0f;  // kg N/ha
  for (integer ly = 1; ly <= s.hru_layer_count(j); ++ly)
    soil_mineral_n += s.sol_no3(ly, j) + s.sol_nh4(ly, j);

  // Mineral N to apply, kg N/ha.
  const real target = s.sched_n_target(s.hru_rot_year(j), s.hru_crop_index(j), j);
  real mineral_n = target - soil_mineral_n - s.hru_plant_n(j);
  mineral_n = std::max(std::min(mineral_n, s.hru_auto_n_max_app(j)), 0.0f);

  s.hru_auto_fert_year(j) += mineral_n;
  if (s.hru_auto_fert_year(j) >= s.hru_auto_n_max_year(j)) {
    mineral_n = s.hru_auto_n_max_year(j) - (s.hru_auto_fert_year(j) - mineral_n);
    if (mineral_n < 0.0f) mineral_n = 0.0f;
    s.hru_auto_fert_year(j) = s.hru_auto_n_max_year(j);
  }
  if (mineral_n <= 1e-6f) return;

  // Fertiliser amount, kg/ha.
  const real min_n = s.fert_min_n_frac(fert);
  const real amount = min_n > 0.0001f ? mineral_n / min_n : 0.0f;

  // Bacteria of manure, count/m2.
  const real sol_frac = s.fert_bact_sol_frac(fert);
  s.hru_bact_p_sol(j) += sol_frac * s.fert_bact_p(fert) * amount;
  s.hru_bact_lp_sol(j) += sol_frac * s.fert_bact_lp(fert) * amount;
  s.hru_bact_p_sorbed(j) += (1.0f - sol_frac) * s.fert_bact_p(fert) * amount;
  s.hru_bact_lp_sorbed(j) += (1.0f - sol_frac) * s.fert_bact_lp(fert) * amount;

  // A phosphorus-stressed plant gets P with its N, whatever the fertiliser's own P share.
  const real min_p = s.hru_stress_p(j) <= 0.75f ? min_n / 7.0f : s.fert_min_p_frac(fert);
  const real nh4 = s.fert_nh4_frac(fert);
  const real org_n = s.fert_org_n_frac(fert);
  const real org_p = s.fert_org_p_frac(fert);

  // The surface share goes into layer 1, the rest into layer 2 (into layer 1 as well on a
  // profile of one layer, which has no layer 2 to hold it).
  const real surface = s.hru_auto_fert_surf_frac(j);
  const integer lower = s.hru_layer_count(j) >= 2 ? 2 : 1;
  for (int part = 1; part <= 2; ++part) {
    const integer ly = part == 1 ? 1 : lower;
    const real share = part == 1 ? surface : 1.0f - surface;
    s.sol_no3(ly, j) += share * amount * min_n * (1.0f - nh4);
    s.sol_nh4(ly, j) += share * amount * min_n * nh4;
    s.sol_orgn_fresh(ly, j) += 0.5f * share * amount * org_n;
    s.sol_orgn_active(ly, j) += 0.5f * share * amount * org_n;
    s.sol_orgp_fresh(ly, j) += 0.5f * share * amount * org_p;
    s.sol_orgp(ly, j) += 0.5f * share * amount * org_p;
    s.sol_solp(ly, j) += share * amount * min_p;
  }

  s.auto_fert_n_day += (min_n + org_n) * amount;
  s.auto_fert_p_day += (min_p + org_p) * amount;
  s.hru_auto_fert_n_year(j) += s.auto_fert_n_day;
  s.hru_auto_fert_p_year(j) += s.auto_fert_p_day;

  if (s.year_index > s.skip_years) {
    const real area = s.hru_area_frac(j);
    s.bsn_fert_n += (min_n + org_n) * amount * area;
    s.bsn_fert_orgn += amount * org_n * area;
    s.bsn_fert_no3 += (1.0f - nh4) * amount * min_n * area;
    s.bsn_fert_nh4 += amount * min_n * nh4 * area;
    s.bsn_fert_minp += amount * min_p * area;
    s.bsn_fert_orgp += amount * org_p * area;
  }
}

}  // namespace vorn
