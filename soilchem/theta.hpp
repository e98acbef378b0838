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

}  // namespace vorn
