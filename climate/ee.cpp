#include <cmath>

#include "climate/random.hpp"

namespace vorn {

real ee(real temp_c) {
  // Magnus-type fit of the saturation vapour pressure over water.
  const real denominator = temp_c + 237.3f;
  if (denominator == 0.0f) return 0.0f;
  return std::exp((16.78f * temp_c - 116.9f) / denominator);
}

}  // namespace vorn
