// The random streams and numerical helpers of the weather generator, against values worked
// out by hand (or by a separate 64-bit modular computation) from the generator's definition.
#include "state/weather_random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// 2^-31: the deviate of a seed is float(seed) / 2^31.
constexpr float kTwoToMinus31 = 4.656612873077393e-10f;

TEST(Aunif, FollowsTheMinimalStandardSequenceFromSeedOne) {
  // Park and Miller's published sequence for multiplier 16807, modulus 2^31 - 1.
  const std::int32_t expected[] = {16807,      282475249, 1622650073, 984943658,
                                   1144108930, 470211272, 101027544,  1457850878};
  integer seed = 1;
  for (std::int32_t next : expected) {
    const real u = aunif(seed);
    EXPECT_EQ(seed, next);
    EXPECT_EQ(u, static_cast<float>(next) * kTwoToMinus31) << "seed " << next;
  }
  EXPECT_FLOAT_EQ(7.826369e-06f, [] {
    integer s1 = 1;
    return aunif(s1);
  }());
  // Their check value: the 10,000th draw from seed 1.
  seed = 1;
  for (int k = 0; k < 10000; ++k) aunif(seed);
  EXPECT_EQ(seed, 1043618065);
}

TEST(Aunif, DefaultSeedOfStreamOne) {
  integer seed = kDefaultSeeds[0];
  EXPECT_NEAR(aunif(seed), 0.4229372f, 1e-7f);  // the printed 7 digits
  EXPECT_EQ(seed, 908250607);
  EXPECT_NEAR(aunif(seed), 0.3046305f, 1e-7f);
  EXPECT_EQ(seed, 654188973);
}

TEST(Aunif, SeedsNextToTheModulusGiveExactlyOne) {
  // 739806647 x 16807 = 2^31 - 2 (mod 2^31 - 1): the largest seed there is.
  integer seed = 739806647;
  EXPECT_EQ(aunif(seed), 1.0f);
  EXPECT_EQ(seed, 2147483646);
  // float(2147483584) rounds up to 2^31 (a tie, to even); one less stays below 1.
  seed = 1510662174;  // next: 2147483584
  EXPECT_EQ(aunif(seed), 1.0f);
  EXPECT_EQ(seed, 2147483584);
  seed = 102985174;  // next: 2147483583
  EXPECT_LT(aunif(seed), 1.0f);
  EXPECT_EQ(seed, 2147483583);
}

TEST(Aunif, StaysWithinTheOpenLowerClosedUpperInterval) {
  integer seed = 2147483646;
  for (int k = 0; k < 100000; ++k) {
    const real u = aunif(seed);
    ASSERT_GT(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ASSERT_GT(seed, 0);
  }
}

TEST(AdvanceSeed, JumpsAsManyDrawsAsTheLoopWould) {
  struct Case {
    integer seed;
    std::int64_t n;
  };
  const Case cases[] = {{1, 0},          {1, 1},         {1, 10000},   {kCycleSeed, 37},
                        {2147483646, 5}, {739806647, 1}, {123456, -4}, {kDefaultSeeds[8], 4096}};
  for (const Case& c : cases) {
    integer looped = c.seed;
    for (std::int64_t k = 0; k < c.n; ++k) aunif(looped);
    integer jumped = c.seed;
    advance_seed(jumped, c.n);
    EXPECT_EQ(jumped, looped) << "seed " << c.seed << ", " << c.n << " draws";
  }
  // The period of the generator is 2^31 - 2: a full period comes back to the start.
  integer seed = 4242;
  advance_seed(seed, 2147483646);
  EXPECT_EQ(seed, 4242);
}

// A state of a few HRUs in one subbasin, so that the seed table has a column per HRU.
struct SeedState {
  std::unique_ptr<ModelState> state;
  ModelState& s;
  explicit SeedState(integer hrus, integer cycles)
      : state(testing::sized_state([hrus](Dimensions& d) { d.max_hrus = hrus; })), s(*state) {
    s.rand_cycle_count = cycles;
  }
  std::array<integer, 9> index() const {
    std::array<integer, 9> out{};
    for (int k = 0; k < 9; ++k) out[static_cast<std::size_t>(k)] = s.rand_stream_index(k + 1);
    return out;
  }
  std::array<integer, 10> seeds(integer j) const {
    std::array<integer, 10> out{};
    for (int k = 0; k < 10; ++k) out[static_cast<std::size_t>(k)] = s.hru_rand_seed(k + 1, j);
    return out;
  }
  std::array<real, 4> prev(integer j) const {
    return {s.hru_rnd_prev_solar(j), s.hru_rnd_prev_precip(j), s.hru_rnd_prev_tmax(j),
            s.hru_rnd_prev_tmin(j)};
  }
};

bool is_permutation_of_streams(const std::array<integer, 9>& index) {
  std::array<integer, 9> sorted = index;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < 9; ++k)
    if (sorted[static_cast<std::size_t>(k)] != k + 1) return false;
  return true;
}

// The default seeds after gcycl's first draw from streams 2, 3, 8 and 9 (slots 2, 3, 8, 9
// with the identity order): 16807 x seed mod 2^31 - 1.
constexpr std::array<integer, 10> kDefaultAfterFirstDraws = {
    748932582,  1948832765, 857034417, 67377721,  366304404,
    1094585182, 1767585417, 608439319, 592757081, 1094585182};

TEST(Gcycl, NoCyclesGivesEveryHruTheDefaultStreams) {
  SeedState st(3, 0);
  st.s.hru_rand_seed.fill(-5);  // whatever a previous pass left
  gcycl(st.s);
  EXPECT_EQ(st.index(), (std::array<integer, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (integer j = 1; j <= 3; ++j) {
    EXPECT_EQ(st.seeds(j), kDefaultAfterFirstDraws) << "HRU " << j;
    // Slot 10 is stream 6's seed, which no draw of gcycl moves on.
    EXPECT_EQ(st.s.hru_rand_seed(10, j), kDefaultSeeds[5]);
    const std::array<real, 4> p = st.prev(j);
    EXPECT_NEAR(p[0], 0.9074960f, 5e-8f) << "solar, HRU " << j;
    EXPECT_NEAR(p[1], 0.3990878f, 5e-8f) << "rain, HRU " << j;
    EXPECT_NEAR(p[2], 0.2833266f, 5e-8f) << "tmax, HRU " << j;
    EXPECT_NEAR(p[3], 0.2760240f, 5e-8f) << "tmin, HRU " << j;
  }
}

// Expected values from a separate modular computation of the cycling and shuffle steps.
struct CycledCase {
  integer cycles;
  std::array<integer, 9> index;
  std::array<integer, 10> hru1_seeds;  // after the four first draws
};

TEST(Gcycl, CyclesMoveHruOneOnAndShuffleTheStreamsReproducibly) {
  const CycledCase cases[] = {
      {1,
       {5, 8, 3, 9, 4, 7, 6, 2, 1},
       {111944466, 406502709, 1513681060, 733417014, 1260529750, 1618608510, 676848178, 411523358,
        232807808, 676848178}},
      {2,
       {6, 7, 1, 3, 8, 4, 9, 5, 2},
       {1178039366, 861825523, 694797295, 547819810, 547763113, 1347978558, 351428631, 1369123395,
        1084305138, 547819810}},
  };
  for (const CycledCase& c : cases) {
    SeedState st(2, c.cycles);
    gcycl(st.s);
    EXPECT_EQ(st.index(), c.index) << c.cycles << " cycles";
    EXPECT_EQ(st.seeds(1), c.hru1_seeds) << c.cycles << " cycles";
    // HRU 2 starts from the default seeds; its first draws follow the shuffled order.
    for (int slot = 1; slot <= 9; ++slot) {
      integer start = kDefaultSeeds[slot - 1];
      const bool drawn =
          slot == c.index[1] || slot == c.index[2] || slot == c.index[7] || slot == c.index[8];
      if (drawn) aunif(start);
      EXPECT_EQ(st.s.hru_rand_seed(slot, 2), start) << c.cycles << " cycles, slot " << slot;
    }
    EXPECT_EQ(st.s.hru_rand_seed(10, 2), st.s.hru_rand_seed(c.index[5], 2));

    // The same count gives the same streams again, whatever the table held before.
    const auto first_seeds = st.seeds(1);
    const auto first_prev = st.prev(1);
    st.s.hru_rand_seed.fill(99);
    st.s.rand_stream_index.fill(1);
    gcycl(st.s);
    EXPECT_EQ(st.index(), c.index);
    EXPECT_EQ(st.seeds(1), first_seeds);
    EXPECT_EQ(st.prev(1), first_prev);
  }
}

TEST(Gcycl, ADeviateOfOneInTheShuffleKeepsTheIndexInRange) {
  // With 3761909 cycles the first shuffle draw (stream 9) lands on a seed next to the
  // modulus, whose deviate is exactly 1.0: 9 x 1.0 + 1 picks a tenth stream.
  SeedState st(1, 3761909);
  gcycl(st.s);
  const auto index = st.index();
  EXPECT_TRUE(is_permutation_of_streams(index));
  EXPECT_EQ(index, (std::array<integer, 9>{1, 2, 6, 5, 4, 7, 3, 8, 9}));
  EXPECT_EQ(st.s.hru_rand_seed(9, 1), 2147483596);
  EXPECT_EQ(st.s.hru_rnd_prev_tmin(1), 1.0f);
}

TEST(Gcycl, ExtremeCycleCountsStayQuickAndValid) {
  for (integer cycles :
       {std::numeric_limits<integer>::max(), -1, -250000, std::numeric_limits<integer>::min()}) {
    SeedState st(2, cycles);
    gcycl(st.s);
    EXPECT_TRUE(is_permutation_of_streams(st.index())) << cycles;
    for (int slot = 1; slot <= 10; ++slot) {
      EXPECT_GT(st.s.hru_rand_seed(slot, 1), 0) << cycles;
      EXPECT_LT(st.s.hru_rand_seed(slot, 1), 2147483647) << cycles;
    }
  }
  // A negative count makes no extra draws but still shuffles: HRU 1's nine slots take the
  // nine successive members of the working stream, those of the four first draws one more.
  SeedState st(1, -1);
  gcycl(st.s);
  integer working = kCycleSeed;
  for (int slot = 1; slot <= 9; ++slot) {
    aunif(working);
    integer expected = working;
    const auto index = st.index();
    if (slot == index[1] || slot == index[2] || slot == index[7] || slot == index[8])
      aunif(expected);
    EXPECT_EQ(st.s.hru_rand_seed(slot, 1), expected) << "slot " << slot;
  }
}

TEST(Dstn1, BoxMullerCosineBranch) {
  struct Case {
    float rn1, rn2, expected;
  };
  // sqrt(-2 ln rn1) x cos(2 pi rn2) with rn1 chosen so that the root is 1 or 2.
  const Case cases[] = {
      {1.0f, 0.3f, 0.0f},                 // ln 1 = 0
      {0.60653066f, 0.0f, 1.0f},          // e^-0.5: root 1, cos 0 = 1
      {0.13533528f, 0.5f, -2.0f},         // e^-2: root 2, cos pi = -1
      {0.60653066f, 0.25f, 0.0f},         // cos pi/2 = 0
      {0.13533528f, 1.0f / 6.0f, 1.0f},   // 2 cos(pi/3) = 1
      {4.656613e-10f, 0.0f, 6.5555416f},  // the smallest deviate: sqrt(62 ln 2)
  };
  for (const Case& c : cases)
    EXPECT_NEAR(dstn1(c.rn1, c.rn2), c.expected, 2e-6f) << c.rn1 << ", " << c.rn2;
}

TEST(Atri, TriangularDeviatesRescaledAndBounded) {
  struct Case {
    float lower, mode, upper;
    integer seed;
    float expected;
    integer seed_after;
  };
  const Case cases[] = {
      // Draw 134456 / 2^31 = 6.2611e-5 is below the mode's share 0.2222: lower branch,
      // 0.05 + sqrt(2 x 2.8175e-5 x 0.2) = 0.0533573, times 0.25 / 0.416667.
      {0.05f, 0.25f, 0.95f, 8, 0.0320142f, 134456},
      // lower = mode: the mode's share is 0, so the upper branch: 0.8 - 0.6 sqrt(1 - u)
      // = 0.2000188, times 0.2 / 0.4.
      {0.2f, 0.2f, 0.8f, 8, 0.1000094f, 134456},
      // u = 1.0 puts the deviate on the upper bound 0.95; rescaled by 0.9 / 0.78333 it is
      // above 1 and becomes 0.99.
      {0.5f, 0.9f, 0.95f, 739806647, 0.99f, 2147483646},
      // A mode of 0 rescales every deviate to 0, which becomes 0.001.
      {0.0f, 0.0f, 1.0f, 8, 0.001f, 134456},
      // No width: the one value, still one draw from the stream.
      {0.3f, 0.3f, 0.3f, 8, 0.3f, 134456},
      // Bounds in reverse: y = 2 / -0.6 and x1 = y x -0.3 / 2 = 0.5, so the first branch,
      // 0.8 + sqrt(2 x (u / y) x -0.3) = 0.8033571; the mean 0.5 is the mode already.
      {0.8f, 0.5f, 0.2f, 8, 0.8033571f, 134456},
  };
  for (const Case& c : cases) {
    integer seed = c.seed;
    EXPECT_NEAR(atri(c.lower, c.mode, c.upper, seed), c.expected, 2e-7f)
        << c.lower << ", " << c.mode << ", " << c.upper;
    EXPECT_EQ(seed, c.seed_after);
  }
}

TEST(Atri, MeanOfManyDrawsIsTheMode) {
  integer seed = kDefaultSeeds[5];
  double sum = 0.0;
  const int n = 200000;
  for (int k = 0; k < n; ++k) {
    const float r = atri(0.1f, 0.3f, 0.8f, seed);
    ASSERT_GT(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  EXPECT_NEAR(sum / n, 0.3, 0.002);
}

TEST(Expo, ClipsItsArgumentToPlusMinusTwenty) {
  struct Case {
    float x, expected;
  };
  const Case cases[] = {
      {-25.0f, 2.0611536e-09f}, {-20.0f, 2.0611536e-09f}, {0.0f, 1.0f},
      {1.0f, 2.7182817f},       {20.0f, 4.8516520e+08f},  {30.0f, 4.8516520e+08f},
      {-1e30f, 2.0611536e-09f}, {1e30f, 4.8516520e+08f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(expo(c.x), c.expected) << c.x;
}

TEST(Ee, SaturationVapourPressure) {
  struct Case {
    float temp_c, kpa;
  };
  const Case cases[] = {
      {-237.3f, 0.0f},  // the fit's pole
      // Below the pole the fit's exponent (16.78 T - 116.9) / (T + 237.3) turns positive:
      // 339 at -250 deg C (beyond the float range), 22 at -1000 deg C (4e9 kPa). No air is
      // that cold; the vapour pressure stays at its limit from above the pole.
      {-250.0f, 0.0f},
      {-1000.0f, 0.0f},
      {-3.4e38f, 0.0f},
      {0.0f, 0.6110f},    // exp(-116.9 / 237.3) = 0.61102
      {20.0f, 2.3396f},   // exp(218.7 / 257.3)
      {-10.0f, 0.2858f},  // exp(-284.7 / 227.3)
      {100.0f, 102.33f},  // exp(1561.1 / 337.3): close to one atmosphere
  };
  for (const Case& c : cases) {
    const testing::TrappedFlags flags;
    EXPECT_NEAR(ee(c.temp_c), c.kpa, c.kpa * 2e-4f + 1e-6f) << c.temp_c;
    EXPECT_STREQ(flags.raised(), "") << c.temp_c;
  }
}

}  // namespace
}  // namespace vorn
