// The percolation travel time of a soil layer: the drainable water over the conductivity, at
// least 1 h, infinite where the layer cannot pass its water within the range of a real, and
// never a floating-point exception on the way, not even an underflow.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "input/readers.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct TravelCase {
  const char* name;
  float drainable_mm;
  float ksat_mm_h;
  float hours;
};

TEST(PercTravelTime, IsTheDrainableWaterOverTheConductivityFromOneHourUp) {
  const TravelCase cases[] = {
      {"50 mm at 10 mm/h", 50.0f, 10.0f, 5.0f},
      {"3 mm at 0.5 mm/h", 3.0f, 0.5f, 6.0f},
      // Drainable water below 4 mm: the old guard, drainable / largest real, fell below the
      // smallest normal real there.
      {"1 mm at 0.01 mm/h", 1.0f, 0.01f, 100.0f},
      {"0.5 mm at 0.25 mm/h", 0.5f, 0.25f, 2.0f},
      {"1 mm at 4 mm/h is raised to 1 h", 1.0f, 4.0f, 1.0f},
      {"exactly 1 h", 7.0f, 7.0f, 1.0f},
      {"no drainable water", 0.0f, 5.0f, 1.0f},
      {"a tiny drainable water at a high conductivity", 1e-30f, 1e10f, 1.0f},
      // 1 / 2^-126 = 2^126 and 2 / 2^-126 = 2^127 lie below the largest real, 2^128 (1 - 2^-24).
      {"2^126 h", 1.0f, 0x1p-126f, 0x1p126f},
      {"2^127 h", 2.0f, 0x1p-126f, 0x1p127f},
      {"the largest real itself", std::numeric_limits<float>::max(), 1.0f,
       std::numeric_limits<float>::max()},
  };
  for (const auto& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const float hours = perc_travel_time(c.drainable_mm, c.ksat_mm_h);
    EXPECT_EQ(hours, c.hours) << c.name;
    EXPECT_STREQ(testing::TrappedFlags::raised(), "") << c.name;
    EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW)) << c.name << ": underflow";
  }
}

TEST(PercTravelTime, IsInfiniteWhereTheLayerDoesNotPassItsWater) {
  const TravelCase cases[] = {
      {"no conductivity", 10.0f, 0.0f, kInf},
      {"a negative conductivity", 10.0f, -1.0f, kInf},
      // 4 / 2^-126 = 2^128, beyond the largest real.
      {"2^128 h", 4.0f, 0x1p-126f, kInf},
      {"100 mm at 1e-37 mm/h: 1e39 h", 100.0f, 1e-37f, kInf},
      {"the largest real at 0.5 mm/h", std::numeric_limits<float>::max(), 0.5f, kInf},
      {"infinite drainable water", kInf, 1.0f, kInf},
  };
  for (const auto& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(perc_travel_time(c.drainable_mm, c.ksat_mm_h), c.hours) << c.name;
    EXPECT_STREQ(testing::TrappedFlags::raised(), "") << c.name;
    EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW)) << c.name << ": underflow";
  }
}

}  // namespace
}  // namespace vorn
