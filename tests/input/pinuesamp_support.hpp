#pragma once
// What the tests of the input-uncertainty draw and of its driver share: a small state set up
// for method 9 in a fresh directory, and the first deviates of the stream it draws from.
#include <gtest/gtest.h>

#include <memory>

#include "input/pinuesamp.hpp"
#include "state/model_state.hpp"
#include "state/random.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

// The first uniform deviates of the stream that seed 0 starts, as
// tests/state/ran1_reference.py works them out from the generators' recurrences.
inline constexpr double kSeedZeroUniforms[] = {0.27427201583647964, 0.5690608579643835,
                                               0.32530293804623783, 0.05608891981881555,
                                               0.7483756520509107};

// A state of 3 HRUs and 2 constant-load inputs with the perturbation arrays of method 9, in
// a fresh directory, the random streams as at program start.
class InputUncertainty : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_random_streams();
    s = sized_state([](Dimensions& d) {
      d.max_hrus = 3;
      d.max_reccnst_inputs = 2;
    });
    s->cal_method = 9;
    s->allocate_cal_perturbation(*s);
    open_input_std(*s);
  }
  void TearDown() override { reset_random_streams(); }

  // The factor one draw in `mode` leaves, starting from `factor`.
  double draw(integer mode, double factor = 7.5) {
    pinuesamp(*s, factor, mode);
    return factor;
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
};

}  // namespace vorn::testing
