// The temperature factors that the reach kinetics share between rates: each rate must come out
// as theta gives it, to the bit, on its ordinary path and on every guarded one.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "routing/kinetics_support.hpp"
#include "soilchem/theta.hpp"

namespace vorn {
namespace {

using kinetics::ThetaAt;
using kinetics::ThetaFactor;

std::uint32_t bits(real v) { return std::bit_cast<std::uint32_t>(v); }

struct Case {
  const char* about;
  real rate20;
  real coef;
  real temp_c;
};

constexpr real kMost = std::numeric_limits<real>::max();

// Ordinary rates, rates of 0 of either sign, the bounds of theta's ordinary path and the
// saturating and far-temperature paths beyond them.
constexpr Case kCases[] = {
    {"20 degrees: factor 1", 0.35f, 1.047f, 20.0f},
    {"cold water", 2.0f, 1.024f, 0.1f},
    {"warm water", 0.55f, 1.083f, 31.25f},
    {"rate 0", 0.0f, 1.074f, 12.0f},
    {"rate -0", -0.0f, 1.060f, 12.0f},
    {"negative rate (regrowth)", -0.2f, 1.07f, 8.0f},
    {"rate at the ordinary bound", 1.0e8f, 1.047f, 25.0f},
    {"rate beyond the ordinary bound", 1.5e8f, 1.047f, 25.0f},
    {"rate that saturates", 3.0e38f, 1.083f, 60.0f},
    {"temperature 100 degrees from 20", 0.5f, 1.047f, 120.0f},
    {"temperature beyond 100 degrees from 20", 0.5f, 1.047f, 120.5f},
    {"coefficient below the ordinary range", 0.5f, 0.25f, 30.0f},
    {"coefficient above the ordinary range", 0.5f, 3.0f, 30.0f},
    {"coefficient 0", 0.5f, 0.0f, 30.0f},
    {"largest rate at a falling factor", kMost, 1.024f, 0.0f},
};

TEST(ThetaFactor, EveryRateIsThetasOwnToTheBit) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.about);
    const ThetaFactor factor(c.coef, c.temp_c);
    const real expected = theta(c.rate20, c.coef, c.temp_c);
    EXPECT_EQ(bits(factor(c.rate20)), bits(expected)) << factor(c.rate20) << " vs " << expected;
  }
}

// A factor taken once serves several rates of its coefficient: 1.047^10 = 1.582949 at 30
// degrees C, so 2 x 1.582949 = 3.165897 and 0.5 x 1.582949 = 0.791474.
TEST(ThetaFactor, OneFactorServesEveryRateOfItsCoefficient) {
  const ThetaFactor factor(1.047f, 30.0f);
  EXPECT_NEAR(factor(2.0f), 3.165897, 2e-6);
  EXPECT_NEAR(factor(0.5f), 0.791474, 1e-6);
  EXPECT_EQ(bits(factor(0.5f)), bits(theta(0.5f, 1.047f, 30.0f)));
}

// The factors of the kinetics' own coefficients, at temperatures across the year and beyond
// theta's ordinary range, for rates ordinary and not.
template <const real& Coef>
void expect_thetas_rates(const ThetaAt& at, real t) {
  const real rates[] = {0.0f, -0.0f, 0.02f, 1.7f, 250.0f, 1.0e8f, 2.0e8f, 3.0e38f};
  for (const real rate : rates) {
    SCOPED_TRACE(::testing::Message() << "T " << t << " coef " << Coef << " rate " << rate);
    EXPECT_EQ(bits(at.of<Coef>(rate)), bits(theta(rate, Coef, t)));
  }
}

TEST(ThetaAt, KineticsCoefficientsGiveThetasRatesToTheBit) {
  using namespace kinetics;
  for (const real t : {0.1f, 5.0f, 13.7f, 20.0f, 27.5f, 120.0f, 150.0f, -90.0f}) {
    const ThetaAt at(t);
    expect_thetas_rates<kGrowthCoef>(at, t);
    expect_thetas_rates<kAlgaeSettleCoef>(at, t);
    expect_thetas_rates<kBenthicPCoef>(at, t);
    expect_thetas_rates<kSedO2DemandCoef>(at, t);
    expect_thetas_rates<kNH4OxidCoef>(at, t);
    expect_thetas_rates<kReaerationCoef>(at, t);
  }
}

}  // namespace
}  // namespace vorn
