#pragma once
// Products of pool amounts that decay toward zero, without subnormal results.
#include <limits>

#include "state/model_state.hpp"

namespace vorn {

// a x b rounded to single precision as the float product is, but 0 where that product lies
// below the smallest normal float: what the run's flush-to-zero mode gives, without raising
// the underflow flag. The double product of two floats is exact, so one rounding remains.
inline real flushed_product(real a, real b) {
  const double product = static_cast<double>(a) * static_cast<double>(b);
  const double magnitude = product < 0.0 ? -product : product;
  if (magnitude < static_cast<double>(std::numeric_limits<real>::min())) return 0.0f;
  return static_cast<real>(product);
}

}  // namespace vorn
