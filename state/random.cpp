// The uniform and normal deviates of the search and of the input-uncertainty sampling: three
// linear congruential generators behind a shuffle table of 97 values, and the polar
// Box-Muller transform over them. One stream and one normal cache serve the whole process.
// Beside them the sensitivity sampler's single 32-bit generator.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/fatal.hpp"
#include "state/random.hpp"

namespace vorn {
namespace {

// Multiplier, increment and modulus of each generator. The states are kept in 64 bits: every
// product then fits whatever seed started the stream (in 32 bits 54773 - seed overflows for
// seeds below -2147428874).
constexpr std::int64_t kMul1 = 7141, kInc1 = 54773, kMod1 = 259200;
constexpr std::int64_t kMul2 = 8121, kInc2 = 28411, kMod2 = 134456;
constexpr std::int64_t kMul3 = 4561, kInc3 = 51349, kMod3 = 243000;
// The scales as these decimals, a hair above 1/259200 and 1/134456: the largest states give
// values up to about 1.0000000022.
constexpr double kRm1 = 3.8580247e-6;
constexpr double kRm2 = 7.4373773e-6;
constexpr std::int64_t kTableSize = 97;

struct UniformStream {
  bool initialised = false;
  std::int64_t ix1 = 0;
  std::int64_t ix2 = 0;
  std::int64_t ix3 = 0;
  std::array<double, kTableSize> table{};
};

struct NormalCache {
  bool available = false;
  double value = 0.0;
};

UniformStream uniform_stream;
NormalCache normal_cache;

std::int64_t step1(std::int64_t x) { return (kMul1 * x + kInc1) % kMod1; }
std::int64_t step2(std::int64_t x) { return (kMul2 * x + kInc2) % kMod2; }
std::int64_t step3(std::int64_t x) { return (kMul3 * x + kInc3) % kMod3; }

double table_value(const UniformStream& u) {
  return (static_cast<double>(u.ix1) + static_cast<double>(u.ix2) * kRm2) * kRm1;
}

void initialise(UniformStream& u, integer seed) {
  const std::int64_t start = kInc1 - static_cast<std::int64_t>(seed);
  // A negative start would keep the states negative and index the table below its start.
  if (start < 0)
    fatal("ran1: the seed " + std::to_string(seed) +
          " cannot start the random stream: a starting seed must be 54773 or less");
  u.ix1 = start % kMod1;
  u.ix1 = step1(u.ix1);
  u.ix2 = u.ix1 % kMod2;
  u.ix1 = step1(u.ix1);
  u.ix3 = u.ix1 % kMod3;
  for (double& entry : u.table) {
    u.ix1 = step1(u.ix1);
    u.ix2 = step2(u.ix2);
    entry = table_value(u);
  }
  u.initialised = true;
}

}  // namespace

double ran1(integer& seed) {
  UniformStream& u = uniform_stream;
  if (!u.initialised || seed < 0) {
    initialise(u, seed);
    seed = 1;
  }
  u.ix1 = step1(u.ix1);
  u.ix2 = step2(u.ix2);
  u.ix3 = step3(u.ix3);
  const std::int64_t slot = (kTableSize * u.ix3) / kMod3;
  const double value = u.table[static_cast<std::size_t>(slot)];
  u.table[static_cast<std::size_t>(slot)] = table_value(u);
  return value;
}

NormalPair polar_normal_pair(const std::function<double()>& uniform) {
  double w1 = 0.0, w2 = 0.0, r = 0.0;
  // r = 0 (both deviates exactly one half) is drawn again too: ln(r) / r has no value there.
  do {
    w1 = 2.0 * uniform() - 1.0;
    w2 = 2.0 * uniform() - 1.0;
    r = w1 * w1 + w2 * w2;
  } while (r >= 1.0 || r == 0.0);
  const double fac = std::sqrt(-2.0 * std::log(r) / r);
  return {w2 * fac, w1 * fac};
}

double gasdev(integer& seed) {
  if (normal_cache.available) {
    normal_cache.available = false;
    return normal_cache.value;
  }
  const NormalPair pair = polar_normal_pair([&seed] { return ran1(seed); });
  normal_cache = {true, pair.cached};
  return pair.returned;
}

void reset_random_streams() {
  uniform_stream = UniformStream{};
  normal_cache = NormalCache{};
}

double lcg_uniform(LcgState& x) {
  x = 69069u * x + 1u;  // unsigned: wraps modulo 2^32
  return static_cast<double>(x >> 8) / 16777216.0;
}

}  // namespace vorn
