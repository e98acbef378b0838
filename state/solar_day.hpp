#pragma once
// The sun's position terms of one day of the year, kept for the weather generator's solar
// geometry: they depend on the day only, so every subbasin of the day shares them.
#include "state/arrays.hpp"

namespace vorn {

struct SolarDay {
  integer day = -1;             // the key: the day of the year the terms belong to (-1: none yet)
  real distance_factor = 0.0f;  // earth-sun distance factor 1 + 0.033 cos(day / 58.09)
  real tan_declination = 0.0f;
  real sin_declination = 0.0f;
  real cos_declination = 0.0f;
};

}  // namespace vorn
