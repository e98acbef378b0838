#pragma once
// The random deviates of the methods and of the input-uncertainty draw (state/random.cpp): the
// uniform stream and normal cache of the search and the draw, one each for the whole process
// and shared by every caller, and the sensitivity sampler's generator, whose state its caller
// holds. They sit below the readers, which draw from them, and below the methods.
#include <cstdint>
#include <functional>

#include "state/arrays.hpp"

namespace vorn {

// Uniform deviate in [0, about 1.0000000022]. Initialises the stream on the first call or
// when seed < 0, and then sets seed to 1; a seed above 54773 cannot start it and stops the run.
double ran1(integer& seed);
// Standard normal deviate (polar Box-Muller over ran1), returned in pairs: every second call
// returns the cached value.
double gasdev(integer& seed);
// Puts both streams back to their state at program start (for tests).
void reset_random_streams();

// The polar transform behind gasdev over any source of uniform deviates: draws w1 then w2
// (each 2u - 1) until 0 < r = w1^2 + w2^2 < 1, and with fac = sqrt(-2 ln(r) / r) gives the
// pair gasdev returns (w2 x fac) and caches (w1 x fac).
struct NormalPair {
  double returned;
  double cached;
};
NormalPair polar_normal_pair(const std::function<double()>& uniform);

// The sampler's generator state: 32 bits that wrap.
using LcgState = std::uint32_t;

// x = 69069 x + 1 (mod 2^32); returns floor(x / 256) / 2^24, in [0, 1 - 2^-24].
double lcg_uniform(LcgState& x);

}  // namespace vorn
