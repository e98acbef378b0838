#pragma once
// Seeded random streams of the weather generator and the small numerical helpers that go
// with them. Seeds are 32-bit integers in 1 .. 2^31 - 2; a stream's state is its seed.
#include <cstdint>

#include "state/model_state.hpp"

namespace vorn {

// Seeds that every HRU's nine streams start from, slot 1 to 9.
inline constexpr integer kDefaultSeeds[9] = {748932582,  1985072130, 1631331038,
                                             67377721,   366304404,  1094585182,
                                             1767585417, 1980520317, 392682216};
// Start of the working seed with which gcycl cycles the streams, at every call.
inline constexpr integer kCycleSeed = 64298628;

// Next uniform deviate in (0, 1] of the minimal-standard generator (multiplier 16807,
// modulus 2^31 - 1); the seed is replaced by the next member of its stream. The deviate
// is float(seed) x 4.656612875e-10 in single precision, so the 63 largest seeds
// (2^31 - 64 to 2^31 - 2) give exactly 1.0.
real aunif(integer& seed);

// Moves a seed on by n draws at once (n <= 0: unchanged), as n calls of aunif would.
void advance_seed(integer& seed, std::int64_t n);

// Restarts every stream of every HRU from the default seeds; a non-zero rand_cycle_count
// moves HRU 1's streams on and shuffles the stream order reproducibly.
void gcycl(ModelState& s);

// Standard normal deviate from two uniform deviates in (0, 1] (Box-Muller, cosine branch).
real dstn1(real rn1, real rn2);

// Triangular deviate between lower and upper with its peak at mode, rescaled so that its
// mean is the mode and kept within (0, 1); draws once from seed.
real atri(real lower, real mode, real upper, integer& seed);

// exp(x) with x held to -20 .. 20.
real expo(real x);

// Saturation vapour pressure of air at temp_c degrees C, kPa.
real ee(real temp_c);

}  // namespace vorn
