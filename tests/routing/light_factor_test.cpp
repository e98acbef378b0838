// The depth-averaged light factor of the algae: its ordinary form, and the limit it takes for a
// column whose extinction over its depth rounds to 0.
#include <gtest/gtest.h>

#include <memory>

#include "routing/kinetics_support.hpp"

namespace vorn {
namespace {

TEST(LightFactor, OverTheColumnAndInAColumnLitThrough) {
  auto s = std::make_unique<ModelState>();
  s->wq_light_half_sat = 1.0f;
  struct Case {
    const char* about;
    real extinction, depth_m, light, expected;
  };
  const Case cases[] = {
      // (1 / 1) ln((1 + 1) / (1 + e^-1)) = ln(2 / 1.3678794) = 0.3798850.
      {"one extinction length", 1.0f, 1.0f, 1.0f, 0.3798850f},
      // extinction x depth rounds to 0: the surface's factor, I / (K + I) = 1.5 / 2.5.
      {"a product that rounds to 0", 1.0e-30f, 1.0e-30f, 1.5f, 0.6f},
      {"no depth", 1.0f, 0.0f, 1.5f, 0.6f},
      {"no light in a clear column", 0.0f, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(kinetics::light_factor(*s, c.extinction, c.depth_m, c.light), c.expected, 1e-6f)
        << c.about;
}

}  // namespace
}  // namespace vorn
