#pragma once
// Temperature correction of a first-order rate constant.
#include <cmath>

#include "state/model_state.hpp"

namespace vorn {

// The rate at temperature `temp_c` (degrees C) of a process whose rate at 20 degrees C is
// `rate20`, with `coef` the factor by which the rate changes per degree.
inline real theta(real rate20, real coef, real temp_c) {
  return rate20 * std::pow(coef, temp_c - 20.0f);
}

// `amount` x exp(exponent) for a first-order die-off (exponent = -rate x time; positive for net
// regrowth). Inside the range of a normal single-precision exp the factor is the float exp and
// the double product of two floats is exact, rounded once below as the float product would be;
// beyond it the product is taken in double, which neither overflows nor underflows.
inline double times_exp(real amount, real exponent) {
  if (exponent >= -87.0f && exponent <= 88.0f)
    return static_cast<double>(amount) * static_cast<double>(std::exp(exponent));
  const double clipped = exponent > 200.0f ? 200.0 : (exponent < -200.0f ? -200.0 : exponent);
  return static_cast<double>(amount) * std::exp(clipped);
}

}  // namespace vorn
