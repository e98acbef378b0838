/*
 * Turns two uniform draws into one standard normal deviate (Box-Muller).
 */
#include <cmath>

#include "state/weather_random.hpp"

namespace vorn {

real dstn1(real rn1, real rn2) {
  // Finite only for 0 < rn1 <= 1.
  return std::sqrt(-2.0f * std::log(rn1)) * std::cos(6.283185f * rn2);
}

}  // namespace vorn
