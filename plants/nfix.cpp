#include <algorithm>

#include "plants/plants.hpp"

namespace vorn {

// Nitrogen fixed by a legume for the demand that soil nitrate left unmet: limited by soil water,
// suppressed by plentiful soil nitrate, and only in the middle growth stages; at most 6 kg/ha.
void nfix(ModelState& s) {
  const integer j = s.current_hru;
  if (s.plant_n_demand <= s.hru_n_uptake(j)) {
    s.n_fixed_day = 0.0f;
    return;
  }
  const real unmet = s.plant_n_demand - s.hru_n_uptake(j);  // kg N/ha

  // A profile that holds no water at field capacity gives no water factor.
  const real fc = s.hru_soil_fc(j);
  const real water_factor = fc > 0.0f ? s.hru_soil_water(j) / (0.85f * fc) : 0.0f;

  real nitrate = 0.0f;  // kg N/ha in the profile
  for (integer ly = 1; ly <= s.hru_layer_count(j); ++ly) nitrate += s.sol_no3(ly, j);
  real nitrate_factor = 0.0f;
  if (nitrate <= 100.0f)
    nitrate_factor = 1.0f;
  else if (nitrate <= 300.0f)
    nitrate_factor = 1.5f - 0.0005f * nitrate;

  const real h = s.hru_phu_frac(j);
  real stage_factor = 0.0f;
  if (h > 0.15f && h <= 0.30f)
    stage_factor = 6.67f * h - 1.0f;
  else if (h > 0.30f && h <= 0.55f)
    stage_factor = 1.0f;
  else if (h > 0.55f && h <= 0.75f)
    stage_factor = 3.75f - 5.0f * h;

  real fixation = std::min({water_factor, nitrate_factor, 1.0f}) * stage_factor;
  if (fixation < 0.0f) fixation = 0.0f;

  s.n_fixed_day = std::min({6.0f, fixation * unmet, unmet});

  if (s.year_index > s.skip_years) s.out_bsn_n_fixed += s.n_fixed_day * s.hru_area_frac(j);
}

}  // namespace vorn
