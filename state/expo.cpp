/*
 * Exponential with its argument clamped to -20..20, so finite inputs neither overflow nor
 * underflow.
 */
#include <cmath>

#include "state/weather_random.hpp"

namespace vorn {

real expo(real x) {
  // NaN fails both comparisons and passes through unclamped.
  if (x < -20.0f) x = -20.0f;
  if (x > 20.0f) x = 20.0f;
  return std::exp(x);
}

}  // namespace vorn
