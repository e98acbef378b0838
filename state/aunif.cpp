#include <cstdint>

#include "state/weather_random.hpp"

namespace vorn {

namespace {
constexpr std::int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr std::int32_t kMultiplier = 16807;
// Schrage's decomposition of the modulus, 16807 x 127773 + 2836, keeps every product
// within 32 bits.
constexpr std::int32_t kQuotient = 127773;
constexpr std::int32_t kRemainder = 2836;
}  // namespace

real aunif(integer& seed) {
  const integer k = seed / kQuotient;
  seed = kMultiplier * (seed - k * kQuotient) - kRemainder * k;
  if (seed < 0) seed += kModulus;
  return static_cast<real>(seed) * 4.656612875e-10f;
}

void advance_seed(integer& seed, std::int64_t n) {
  if (n <= 0) return;
  // n draws multiply the seed by 16807^n modulo 2^31 - 1: square-and-multiply takes a
  // handful of steps where a draw loop could take minutes for a large cycle count.
  std::int64_t factor = 1;
  std::int64_t power = kMultiplier;
  for (std::int64_t left = n; left > 0; left >>= 1) {
    if (left & 1) factor = factor * power % kModulus;
    power = power * power % kModulus;
  }
  std::int64_t next = static_cast<std::int64_t>(seed) % kModulus * factor % kModulus;
  if (next < 0) next += kModulus;
  seed = static_cast<integer>(next);
}

}  // namespace vorn
