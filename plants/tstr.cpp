#include <cmath>

#include "plants/crop_daily.hpp"
#include "plants/plants.hpp"

namespace vorn {

// Temperature stress of the day: a bell curve of the mean temperature about the plant's optimum,
// mirrored above it, and no growth at all on a day with a hard frost.
void tstr(ModelState& s) {
  const integer j = s.current_hru;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  tstr_of(s, j, crop_daily(s, plant));
}

void tstr_of(ModelState& s, integer j, const CropDaily& crop) {
  const real base = crop.base_temp;
  const real optimum = crop.opt_temp;
  const real tmean = s.hru_tmean(j);

  real above_base = tmean - base;  // deg C
  if (above_base <= 0.0f) {
    s.hru_stress_temp(j) = 0.0f;
    return;
  }
  if (tmean > optimum) above_base = 2.0f * optimum - base - tmean;

  // At or beyond twice the optimum's distance from the base the plant does not grow; tested
  // before the ratio so that it is never divided by a sum of 0.
  real stress = 0.0f;
  if (above_base > 0.0f) {
    const real q = (optimum - tmean) / (above_base + 1e-6f);
    const real ratio = q * q;
    if (ratio <= 200.0f) stress = std::exp(-ratio * 0.1054f);
  }
  s.hru_stress_temp(j) = stress;

  // A minimum 15 degrees or more below the annual mean: frost stops growth.
  if (s.hru_tmin(j) <= s.sub_tmean_annual(s.hru_subbasin(j)) - 15.0f) s.hru_stress_temp(j) = 0.0f;
}

}  // namespace vorn
