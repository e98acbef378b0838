#include <cmath>

#include "plants/plants.hpp"

namespace vorn {

// Four-coefficient polynomial approximation of the normal distribution, taken at 1.4142 x;
// the coefficients are kept as the model has always used them (0.19684 and 0.00034, 1.4142
// for the square root of 2).
real erfc(real x) {
  const real a = std::fabs(1.4142f * x);
  // From a = 20 on P^-4 is below 1e-13, lost against 1 in single precision; stopping there
  // also keeps P^4 from overflowing for large arguments.
  if (a >= 20.0f) return x < 0.0f ? 2.0f : 0.0f;
  const real p = 1.0f + a * (0.19684f + a * (0.115194f + a * (0.00034f + a * 0.019527f)));
  const real p2 = p * p;
  real e = 1.0f - 1.0f / (p2 * p2);
  if (x < 0.0f) e = -e;
  return 1.0f - e;
}

}  // namespace vorn
