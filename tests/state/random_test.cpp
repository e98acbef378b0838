// The random deviates of the methods and of the input-uncertainty draw: the uniform stream's
// first values from the seeds the callers pass (and the extreme seeds), the seed set to 1, a
// later seed continuing the stream, a value above 1, the normal deviates' pairs and their cache
// across a re-initialisation, the rejection of pairs that give no normal deviate, and the
// sensitivity sampler's generator.
//
// The expected uniform values are those printed by ran1_reference.py beside this file, which
// works them out from the generators' recurrences on its own; regenerate with
//   python3 tests/state/ran1_reference.py
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "state/random.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

class RandomDeviates : public ::testing::Test {
 protected:
  void SetUp() override { reset_random_streams(); }
  void TearDown() override { reset_random_streams(); }
};

TEST_F(RandomDeviates, FirstValuesFromEachStartingSeed) {
  struct Case {
    integer seed;
    std::vector<double> values;
  };
  const Case cases[] = {
      // 0 starts the state at 54773; the search passes -1969 for a seed of 0.
      {0,
       {0.27427201583647964, 0.5690608579643835, 0.32530293804623783, 0.05608891981881555,
        0.7483756520509107}},
      {-1969,
       {0.05181817591382101, 0.83428296492748, 0.7999213221448273, 0.8204231512461243,
        0.492580629475229}},
      // The most negative seed the control file accepts: 54773 - seed is 2^31 - 1.
      {-2147428874,
       {0.6525876847828231, 0.49762618577526346, 0.8622352362928095, 0.36145190325059323,
        0.22555318809398603}},
      // Beyond it 54773 - seed no longer fits 32 bits; the stream still starts soundly.
      {-2147483647 - 1,
       {0.9226792119563412, 0.8303500924938444, 0.05112435911130645, 0.35318177268498163,
        0.43772825770472823}},
  };
  for (const Case& c : cases) {
    reset_random_streams();
    integer seed = c.seed;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(ran1(seed), c.values[i]) << "seed " << c.seed << ", value " << i + 1;
      EXPECT_EQ(seed, 1) << "seed " << c.seed << ": set to 1 by the start, then kept";
    }
  }
}

TEST_F(RandomDeviates, LaterSeedsContinueTheStreamAndANegativeOneRestartsIt) {
  // Values 1 to 5 of the stream that -1969 starts.
  const double stream[] = {0.05181817591382101, 0.83428296492748, 0.7999213221448273,
                           0.8204231512461243, 0.492580629475229};
  integer seed = -1969;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ran1(seed), stream[i]);
  // Neither a large positive seed nor 0 restarts a running stream, and neither is changed.
  integer large = 100000;
  EXPECT_EQ(ran1(large), stream[3]);
  EXPECT_EQ(large, 100000);
  integer zero = 0;
  EXPECT_EQ(ran1(zero), stream[4]);
  EXPECT_EQ(zero, 0);
  integer again = -1969;
  EXPECT_EQ(ran1(again), stream[0]);
  EXPECT_EQ(again, 1);
}

TEST_F(RandomDeviates, AStartingSeedAbove54773StopsTheRun) {
  integer seed = 54774;
  const std::string message = testing::fatal_message([&] { ran1(seed); });
  EXPECT_NE(message.find("ran1"), std::string::npos) << message;
  EXPECT_NE(message.find("54774"), std::string::npos) << message;
  EXPECT_NE(message.find("54773 or less"), std::string::npos) << message;
  EXPECT_EQ(seed, 54774);
  // 54773 itself starts the state at 0, which is sound.
  seed = 54773;
  const double first = ran1(seed);
  EXPECT_GE(first, 0.0);
  EXPECT_LE(first, 1.0);
  EXPECT_EQ(seed, 1);
}

TEST_F(RandomDeviates, AValueSlightlyAbove1) {
  // The script finds a stream where the largest ix1, 259199, meets a large ix2 early: call 2027
  // refills a place of the table with (259199 + 134426 x 7.4373773e-6) x 3.8580247e-6 > 1,
  // which call 2196 returns.
  integer seed = -253088;
  for (int call = 1; call < 2196; ++call) ASSERT_LE(ran1(seed), 1.0) << "call " << call;
  EXPECT_EQ(ran1(seed), 1.0000000013792012);
}

TEST_F(RandomDeviates, NormalPairsAndTheirCacheAcrossARestartOfTheUniformStream) {
  integer seed = -5;
  // The pair from -5's first two values: w2 x fac returned, w1 x fac kept.
  EXPECT_DOUBLE_EQ(gasdev(seed), 0.28021677951456186);
  EXPECT_EQ(seed, 1);
  // Restarting the uniform stream leaves the kept value alone...
  integer restart = -7;
  EXPECT_EQ(ran1(restart), 0.5098943870275969);
  EXPECT_DOUBLE_EQ(gasdev(seed), -0.29632748318112845);
  // ...which came without drawing: the uniform stream goes on at -7's second value.
  EXPECT_EQ(ran1(seed), 0.9660169043153601);
  // The next pair comes from -7's values 3 on.
  EXPECT_DOUBLE_EQ(gasdev(seed), -1.294630491050697);
  EXPECT_DOUBLE_EQ(gasdev(seed), 0.04620764380193774);

  // The reset clears a kept value too: with one kept, a fresh start gives -5's pair again.
  gasdev(seed);
  reset_random_streams();
  integer fresh = -5;
  EXPECT_DOUBLE_EQ(gasdev(fresh), 0.28021677951456186);
}

TEST_F(RandomDeviates, PolarPairsRedrawWhenRIsNotBetween0And1) {
  // Uniform deviates whose 2u - 1 are exact: 0.5 -> 0, 0.75 -> 0.5, 0.625 -> 0.25, 1 -> 1,
  // 0 -> -1. The pair (0.5, 0.25) gives r = 0.3125 and -2 ln(r) / r = 6.4 ln(3.2); the pair
  // (0, 0.5) gives r = 0.25 and 8 ln(4).
  const double fac_a = std::sqrt(6.4 * std::log(3.2));
  const double fac_b = std::sqrt(8.0 * std::log(4.0));
  struct Case {
    const char* about;
    std::vector<double> uniforms;
    double returned;
    double cached;
    std::size_t draws;
  };
  const Case cases[] = {
      {"accepted at once", {0.75, 0.625}, 0.25 * fac_a, 0.5 * fac_a, 2},
      {"r = 0 has no logarithm: drawn again",
       {0.5, 0.5, 0.75, 0.625},
       0.25 * fac_a,
       0.5 * fac_a,
       4},
      {"r = 1 drawn again", {1.0, 0.5, 0.75, 0.625}, 0.25 * fac_a, 0.5 * fac_a, 4},
      {"r = 1 from w1 = -1 drawn again", {0.0, 0.5, 0.75, 0.625}, 0.25 * fac_a, 0.5 * fac_a, 4},
      {"r = 2 drawn again", {1.0, 1.0, 0.75, 0.625}, 0.25 * fac_a, 0.5 * fac_a, 4},
      {"w1 = 0 alone is a pair", {0.5, 0.75}, 0.5 * fac_b, 0.0, 2},
  };
  for (const Case& c : cases) {
    std::size_t drawn = 0;
    const NormalPair pair = polar_normal_pair([&] {
      EXPECT_LT(drawn, c.uniforms.size()) << c.about;
      return drawn < c.uniforms.size() ? c.uniforms[drawn++] : 0.75;
    });
    EXPECT_DOUBLE_EQ(pair.returned, c.returned) << c.about;
    EXPECT_DOUBLE_EQ(pair.cached, c.cached) << c.about;
    EXPECT_EQ(drawn, c.draws) << c.about;
  }
}

// The sensitivity sampler's generator; its values are those printed by
// tests/analysis/lcg_reference.py, worked out from the recurrence on its own.
TEST(SamplerGenerator, GivesTheRecurrencesValuesAndWrapsAt32Bits) {
  struct Case {
    LcgState seed;
    std::vector<LcgState> states;
    std::vector<double> values;
  };
  const Case cases[] = {
      {1969,
       {135996862u, 73785127u, 2433723708u, 2727724301u, 2449306730u},
       {0.03166419267654419, 0.017179429531097412, 0.5666454434394836, 0.6350978016853333,
        0.5702736377716064}},
      // 69069 x + 1 is 296649096098356 here, some 69068 below a multiple of 2^32.
      {4294967295u, {4294898228u}, {0.9999839067459106}},
      {123456789u, {1526876882u}, {0.3555036783218384}},
  };
  for (const Case& c : cases) {
    LcgState x = c.seed;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      EXPECT_EQ(lcg_uniform(x), c.values[i]) << "seed " << c.seed << ", draw " << i + 1;
      EXPECT_EQ(x, c.states[i]) << "seed " << c.seed << ", draw " << i + 1;
    }
  }
}

}  // namespace
}  // namespace vorn
