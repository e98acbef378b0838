// The range check of one value read: outside what it can be the run stops, naming where the
// value stands, the value and the range; outside what any basin has it is kept with a warning
// on input.std.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/messages.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Each case checks v against r at "f line 3"; the stop's harm is "harm", the warning's
// beyond "any aquifer".
TEST(ValueRange, StopsOutsideWhatTheValueCanBeAndWarnsOutsideWhatAnyBasinHas) {
  struct Case {
    real v;
    ValueRange r;
    std::string stop;     // empty: kept
    std::string warning;  // on input.std; empty: none
  };
  const Case cases[] = {
      {1.5f, {0.0f, 1.0f}, "f line 3: the share is 1.5, outside 0 to 1: harm", ""},
      {-1e-30f, {0.0f, 1.0f}, "f line 3: the share is -1e-30, outside 0 to 1: harm", ""},
      {100001.0f, {.hi = 1e5f}, "f line 3: the share is 100001, above 1e+05: harm", ""},
      {-0.5f, {.lo = 0.0f}, "f line 3: the share is -0.5, below 0: harm", ""},
      {std::nanf(""), {0.0f, 1.0f}, "f line 3: the share is nan, outside 0 to 1: harm", ""},
      // The bounds themselves, and any value where no bound is given.
      {0.0f, {0.0f, 1.0f}, "", ""},
      {1.0f, {0.0f, 1.0f}, "", ""},
      {1e5f, {.hi = 1e5f}, "", ""},
      {-3.4e38f, {.hi = 1e5f}, "", ""},
      {3.4e38f, {}, "", ""},
      // Beyond what any basin has: kept, with a warning.
      {2e6f, {.basin_most = 1e6f}, "",
       " WARNING: f line 3: the share is 2e+06, above 1e+06, beyond any aquifer; it is used as "
       "given\n"},
      {-1.0f, {.basin_least = 0.0f, .basin_most = 100.0f}, "",
       " WARNING: f line 3: the share is -1, outside 0 to 100, beyond any aquifer; it is used "
       "as given\n"},
      {-1.0f, {.basin_least = 0.0f}, "",
       " WARNING: f line 3: the share is -1, below 0, beyond any aquifer; it is used as given\n"},
      {1e6f, {.basin_most = 1e6f}, "", ""},
      {50.0f, {0.0f, 1e5f, 0.0f, 100.0f}, "", ""},
      // A value it cannot be stops the run before any warning.
      {2e5f, {0.0f, 1e5f, 0.0f, 100.0f}, "f line 3: the share is 2e+05, outside 0 to 1e+05: harm",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    testing::TempBasinDir dir;
    auto s = testing::sized_state([](Dimensions&) {});
    testing::open_input_std(*s);
    const auto check = [&] {
      check_range(*s, c.v, "f line 3", "the share", c.r, "harm", "any aquifer");
    };
    if (c.stop.empty()) {
      check();
    } else {
      EXPECT_EQ(testing::fatal_message(check), c.stop);
    }
    EXPECT_EQ(testing::input_std_text(*s), c.warning);
  }
}

}  // namespace
}  // namespace vorn
