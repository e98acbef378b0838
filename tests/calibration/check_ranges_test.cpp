// The ranges of changepar.dat checked against the input as read: a range whose every value
// would leave a soil layer above the one over it (or below the one under it) stops the run
// before anything is written; a range with one value that fits, and every other code, passes;
// the state is left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Two HRUs: HRU 1 with layer bottoms at 10, 300 and 800 mm, HRU 2 with two, at 10 and 300.
class CheckRangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = testing::sized_state([](Dimensions& d) {
      d.max_hrus = 2;
      d.max_soil_layers = 4;
    });
    const float depth[3] = {10.0f, 300.0f, 800.0f};
    for (integer h = 1; h <= 2; ++h) {
      s_->hru_layer_count(h) = h == 1 ? 3 : 2;
      for (integer k = 1; k <= 3; ++k) s_->sol_depth(k, h) = depth[k - 1];
    }
  }

  // An entry of code with its range and method, given for the units (9999: all of them).
  static ParameterEntry entry(integer code, integer method, double lower, double upper,
                              std::vector<integer> units, int line = 3) {
    ParameterEntry e;
    e.code = code;
    e.method = method;
    e.lower = lower;
    e.upper = upper;
    e.unit_count =
        units.size() == 1 && units[0] == 9999 ? 9999 : static_cast<integer>(units.size());
    if (e.unit_count != 9999) e.units = std::move(units);
    e.name = "DEPTH";
    e.file = "changepar.dat";
    e.line = line;
    return e;
  }

  // The message of the stop, "" where the ranges pass; the depths stay as they were.
  std::string check(const std::vector<ParameterEntry>& entries) {
    std::vector<float> before;
    for (integer h = 1; h <= 2; ++h)
      for (integer k = 1; k <= 4; ++k) before.push_back(s_->sol_depth(k, h));
    std::string message;
    try {
      check_parameter_ranges(*s_, entries);
    } catch (const FatalError& e) {
      message = e.what();
    }
    std::size_t i = 0;
    for (integer h = 1; h <= 2; ++h)
      for (integer k = 1; k <= 4; ++k) EXPECT_EQ(s_->sol_depth(k, h), before[i++]);
    return message;
  }

  std::unique_ptr<ModelState> s_;
};

TEST_F(CheckRangesTest, ARangeWhoseEveryValueLeavesALayerOutOfPlaceStops) {
  // Layer 3 set to 0.01 to 0.9 mm: every value lies above layer 2's bottom at 300 mm.
  EXPECT_EQ(check({entry(302, 1, 0.01, 0.9, {1})}),
            "changepar.dat line 3: parameter DEPTH (code 302) with change values 0.01 to 0.9 "
            "moves the bottom of soil layer 3 of HRU 1 (800 mm as read) to 0.01 to 0.9 mm, "
            "every depth of it above the bottom of layer 2 at 300 mm: the layer would have a "
            "negative thickness; expected a range that leaves it at 300 mm or deeper");
  // The same range written from its upper end down.
  EXPECT_NE(check({entry(302, 1, 0.9, 0.01, {2, 1})}), "");
  // Layer 2 moved down by 600 to 900 mm: 900 to 1200, every value below layer 3 at 800.
  EXPECT_EQ(check({entry(202, 2, 600.0, 900.0, {1}, 7)}),
            "changepar.dat line 7: parameter DEPTH (code 202) with change values 600 to 900 "
            "moves the bottom of soil layer 2 of HRU 1 (300 mm as read) to 900 to 1200 mm, "
            "every depth of it below the bottom of layer 3 at 800 mm: that layer would have a "
            "negative thickness; expected a range that leaves it at 800 mm or less");
  // The first layer by +3000 to +4000 %: 310 to 410 mm, below layer 2 at 300, in every HRU.
  EXPECT_NE(check({entry(102, 3, 3000.0, 4000.0, {9999})}), "");
}

TEST_F(CheckRangesTest, ARangeWithOneValueThatFitsAndOtherCodesPass) {
  const std::vector<std::vector<ParameterEntry>> passing = {
      // 0.01 to 400 mm: 300 to 400 keeps layer 3 in place.
      {entry(302, 1, 0.01, 400.0, {1})},
      // Exactly at the layer above: a layer without thickness is warned of, not refused.
      {entry(302, 1, 0.01, 300.0, {1})},
      // By percent, -100 to -50: the bottom of layer 2 from 0 (kept above 0.001) to 150 mm,
      // where 10 to 150 fit.
      {entry(202, 3, -100.0, -50.0, {1})},
      // HRU 2 has no third layer: code 302 changes nothing there.
      {entry(302, 1, 0.01, 0.9, {2})},
      // Code 16 moves every layer alike, whatever its range.
      {entry(16, 1, 0.01, 0.9, {9999})},
      {entry(16, 3, -300.0, -200.0, {9999})},
      // Another code with a range beyond its bounds: they pull every value inside.
      {entry(10, 3, 500.0, 900.0, {9999}), entry(302, 0, 1.0, 2.0, {1})},
      // Two entries change HRU 1's depths: together they may fit, and are not judged apart.
      {entry(302, 1, 0.01, 0.9, {1}), entry(202, 1, 0.0, 0.005, {1})},
  };
  for (std::size_t i = 0; i < passing.size(); ++i)
    EXPECT_EQ(check(passing[i]), "") << "case " << i + 1;
}

}  // namespace
}  // namespace vorn
