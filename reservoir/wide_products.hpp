#pragma once
// Products of the reservoir's fluxes, formed in single precision, left to right, as the
// balances have always formed them, while every step stays below half the range of a real. A
// release of many times the volume (a point source of 1e12 m3 a day through a small lake)
// carrying a large store forms a product past that range although the flux itself, capped by
// its store, is not: there it is formed in double, and a quotient beyond a real stands as the
// largest real of its sign.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "state/model_state.hpp"

namespace vorn::wide {

// Half the range of a real: products below it are formed in single precision.
constexpr double kSingleRange = FLT_MAX / 2.0;

// Back in single precision: a value past the range of a real stands as the largest one.
inline real narrowed(double v) {
  return static_cast<real>(
      std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// a x b x c / d.
inline real flux(real a, real b, real c, real d) {
  const double ab = static_cast<double>(a) * b;
  const double abc = ab * c;
  const double abcd = abc / d;
  if (std::fabs(ab) < kSingleRange && std::fabs(abc) < kSingleRange &&
      std::fabs(abcd) < kSingleRange)
    return a * b * c / d;
  return narrowed(abcd);
}

// a x b / c.
inline real flux(real a, real b, real c) {
  const double ab = static_cast<double>(a) * b;
  const double abc = ab / c;
  if (std::fabs(ab) < kSingleRange && std::fabs(abc) < kSingleRange) return a * b / c;
  return narrowed(abc);
}

// a x b.
inline real flux(real a, real b) {
  const double ab = static_cast<double>(a) * b;
  if (std::fabs(ab) < kSingleRange) return a * b;
  return narrowed(ab);
}

}  // namespace vorn::wide
