#include <cfloat>
#include <cmath>

#include "state/weather_random.hpp"

namespace vorn {

real atri(real lower, real mode, real upper, integer& seed) {
  const real rn = aunif(seed);
  real r;
  // Bounds given in reverse still make a (mirrored) triangle; only a width too small for
  // 2 / width to be a finite float has none.
  if (std::fabs(upper - lower) >= FLT_MIN) {
    const real rise = mode - lower;
    const real fall = upper - mode;
    const real peak_density = 2.0f / (upper - lower);
    const real b1 = rn / peak_density;
    const real cdf_at_mode = peak_density * rise / 2.0f;
    if (rn <= cdf_at_mode) {
      const real sq = 2.0f * b1 * rise;
      r = lower + (sq > 0.0f ? std::sqrt(sq) : 0.0f);
    } else {
      const real sq = fall * fall - 2.0f * fall * (b1 - 0.5f * rise);
      r = upper - (sq > 0.0f ? std::sqrt(sq) : 0.0f);
    }
  } else {
    // No width: the distribution is the one value (a draw is still taken, so the stream
    // stays in step with the days).
    r = lower;
  }
  // Shift the mean of the triangle, (lower + mode + upper) / 3, onto the mode.
  const real mean = (upper + mode + lower) / 3.0f;
  if (mean != 0.0f) r = r * mode / mean;
  if (r >= 1.0f) r = 0.99f;
  if (r <= 0.0f) r = 0.001f;
  return r;
}

}  // namespace vorn
