#include <cmath>

#include "state/weather_random.hpp"

namespace vorn {

real ee(real temp_c) {
  // Magnus-type fit of the saturation vapour pressure over water.
  // The fit has its pole at -237.3 deg C, colder than any air: there and below it the
  // vapour pressure is its limit from above, 0 (beyond the pole the exponential overflows).
  const real denominator = temp_c + 237.3f;
  if (denominator <= 0.0f) return 0.0f;
  return std::exp((16.78f * temp_c - 116.9f) / denominator);
}

}  // namespace vorn
