#pragma once
// Temperature correction of a first-order rate constant.
#include <cmath>
#include <limits>

#include "state/model_state.hpp"

namespace vorn {

// The rate at temperature `temp_c` (degrees C) of a process whose rate at 20 degrees C is
// `rate20`, with `coef` the factor by which the rate changes per degree.
// A factor and a rate far from the ordinary (a factor near 0 or a temperature far from 20)
// can take the corrected rate beyond the float range: it then saturates at the largest float
// of the rate's sign (a die-off that empties any pool, or the counts' regrowth cap), and a rate
// of 0 stays 0.
// The ordinary case: a factor from 0.5 to 2, a temperature within 100 degrees of 20 and a rate
// up to kThetaOrdinaryRate, whose product coef^dt x rate20 stays well within the float range.
inline constexpr real kThetaOrdinaryRate = 1.0e8f;
inline bool theta_ordinary_factor(real coef, real dt) {
  return coef >= 0.5f && coef <= 2.0f && std::fabs(dt) <= 100.0f;
}

inline real theta(real rate20, real coef, real temp_c) {
  const real dt = temp_c - 20.0f;
  const bool ordinary = theta_ordinary_factor(coef, dt) && std::fabs(rate20) <= kThetaOrdinaryRate;
  if (ordinary || !(coef > 0.0f)) return rate20 * std::pow(coef, dt);
  // ln of the factor in double: finite for any finite factor above 0 and temperature.
  const double log_factor = static_cast<double>(dt) * std::log(static_cast<double>(coef));
  constexpr real kMost = std::numeric_limits<real>::max();
  if (log_factor < 87.0) {
    const real factor = std::pow(coef, dt);
    const double rate = static_cast<double>(rate20) * static_cast<double>(factor);
    if (std::fabs(rate) <= static_cast<double>(kMost)) return rate20 * factor;
  }
  if (rate20 == 0.0f) return rate20;
  return rate20 > 0.0f ? kMost : -kMost;
}

// `rate` x `factor` rounded once as the float product is, saturated at the largest float of
// its sign instead of overflowing.
inline real saturated_product(real rate, real factor) {
  const double product = static_cast<double>(rate) * static_cast<double>(factor);  // exact
  constexpr double kMost = std::numeric_limits<real>::max();
  if (product > kMost) return std::numeric_limits<real>::max();
  if (product < -kMost) return -std::numeric_limits<real>::max();
  return static_cast<real>(product);
}

// `amount` x exp(exponent) for a first-order die-off (exponent = -rate x time; positive for net
// regrowth). Inside the range of a normal single-precision exp the factor is the float exp and
// the double product of two floats is exact, rounded once below as the float product would be;
// beyond it the product is taken in double, which neither overflows nor underflows.
// `float_exp(x)` gives the float exp(x) inside that range (a caller may keep it).
template <class FloatExp>
inline double times_exp(real amount, real exponent, FloatExp&& float_exp) {
  if (exponent >= -87.0f && exponent <= 88.0f)
    return static_cast<double>(amount) * static_cast<double>(float_exp(exponent));
  const double clipped = exponent > 200.0f ? 200.0 : (exponent < -200.0f ? -200.0 : exponent);
  return static_cast<double>(amount) * std::exp(clipped);
}

inline double times_exp(real amount, real exponent) {
  return times_exp(amount, exponent, [](real x) { return std::exp(x); });
}

}  // namespace vorn
