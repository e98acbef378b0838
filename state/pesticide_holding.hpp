#pragma once
// The water a soil layer holds for a pesticide: the soil set-up refuses a layer where it lies
// beyond single precision, and the leaching of every day takes it as the same sum.
#include "platform/fatal.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct PesticideHolding {
  real mm = 0.0f;
  bool fits = true;  // false: a step lies beyond single precision, and mm is not formed
};

// The layer's pores (mm) and its sorption sites as an equivalent depth, partition coefficient
// kd (m3/Mg) x bulk density (Mg/m3) x thickness (mm), in single precision from left to right.
// Each step is tested on its exact double value, which the single-precision step rounds.
inline PesticideHolding pesticide_holding(real pores_mm, real kd, real bulk_density,
                                          real thickness_mm) {
  if (!fits_single_precision(static_cast<double>(kd) * bulk_density)) return {0.0f, false};
  const real per_mm = kd * bulk_density;
  if (!fits_single_precision(static_cast<double>(per_mm) * thickness_mm)) return {0.0f, false};
  const real sites_mm = per_mm * thickness_mm;
  if (!fits_single_precision(static_cast<double>(pores_mm) + sites_mm)) return {0.0f, false};
  return {pores_mm + sites_mm, true};
}

}  // namespace vorn
