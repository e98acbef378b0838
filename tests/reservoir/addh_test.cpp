// The add command: loads summed, temperature and bacteria weighted by the waters in the daily
// record, the hourly records with hourly routing, and an output location that is one of the
// inputs.
#include <gtest/gtest.h>

#include <memory>

#include "reservoir/reservoir.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

std::unique_ptr<ModelState> add_state(integer out, integer first, integer second) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_hyd_storage = 4; });
  s->cmd_code = 5;
  s->cmd_hyd_out = out;
  s->cmd_arg1 = first;
  s->cmd_arg2 = second;
  return s;
}

// Location n holds water w, temperature t, bacteria b and c, and the load n x slot in every
// other slot.
void fill_daily(ModelState& s, integer n, real water, real temp, real bact_p, real bact_lp) {
  for (integer k = 1; k <= 33; ++k) s.hyd_day(k, n) = static_cast<real>(n * k);
  s.hyd_day(1, n) = temp;
  s.hyd_day(2, n) = water;
  s.hyd_day(18, n) = bact_p;
  s.hyd_day(19, n) = bact_lp;
}

TEST(Addh, DailyRecordSumsLoadsAndWeightsTemperatureAndBacteria) {
  struct Case {
    const char* about;
    real water1, water2;
    double water, temp, bact_p;
  };
  // 100 m3 at 10 degrees C and 300 m3 at 20: (1000 + 6000) / 400 = 17.5; bacteria 4 and 8 give
  // (400 + 2400) / 400 = 7. Water of 0.1 m3 or less weights nothing; a negative sum is no water.
  const Case cases[] = {
      {"weighted", 100.0f, 300.0f, 400.0, 17.5, 7.0},
      {"exactly 0.1 m3", 0.05f, 0.05f, 0.1, 0.0, 0.0},
      {"negative water", 50.0f, -80.0f, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = add_state(3, 1, 2);
    fill_daily(*s, 1, c.water1, 10.0f, 4.0f, 1.0f);
    fill_daily(*s, 2, c.water2, 20.0f, 8.0f, 1.0f);
    s->hyd_day(5, 3) = 99.0f;  // yesterday's record is replaced
    addh(*s);
    expect_values({{"water", s->hyd_day(2, 3), c.water},
                   {"temperature", s->hyd_day(1, 3), c.temp},
                   {"persistent bacteria", s->hyd_day(18, 3), c.bact_p}});
    // Every load slot, the empty ones too, is 1 x slot + 2 x slot.
    for (integer k = 3; k <= 33; ++k) {
      if (k == 18 || k == 19) continue;
      EXPECT_FLOAT_EQ(s->hyd_day(k, 3), static_cast<real>(3 * k)) << k;
    }
  }
}

// An output location that is one of the inputs, or both: the sum of the two inputs as they
// were before the command.
TEST(Addh, OutputEqualToAnInputIsTheSumOfBothInputs) {
  struct Case {
    const char* about;
    integer first, second;
    double water, temp, load5;
  };
  const Case cases[] = {
      {"output is the first input", 1, 2, 400.0, 17.5, 5.0 + 10.0},
      {"output is the second input", 2, 1, 400.0, 17.5, 10.0 + 5.0},
      {"both inputs are the output", 1, 1, 200.0, 10.0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = add_state(1, c.first, c.second);
    fill_daily(*s, 1, 100.0f, 10.0f, 0.0f, 0.0f);
    fill_daily(*s, 2, 300.0f, 20.0f, 0.0f, 0.0f);
    addh(*s);
    expect_values({{"water", s->hyd_day(2, 1), c.water},
                   {"temperature", s->hyd_day(1, 1), c.temp},
                   {"organic P", s->hyd_day(5, 1), c.load5}});
  }
}

// Hourly routing: each hour's temperature weighted by the hour's waters (kept as it was in an
// hour of 0.1 m3 or less), every other slot summed, bacteria included and negative water kept.
TEST(Addh, HourlyRecordsWithHourlyRouting) {
  for (const integer out : {3, 1}) {
    SCOPED_TRACE(out);
    auto s = add_state(out, 1, 2);
    s->rain_runoff_route_opt = 3;
    for (integer h = 1; h <= 24; ++h) {
      for (integer k = 1; k <= 33; ++k) {
        s->hyd_hour(k, 1, h) = 1.0f;
        s->hyd_hour(k, 2, h) = 2.0f;
        s->hyd_hour(k, 3, h) = 50.0f;
      }
      s->hyd_hour(1, 1, h) = 10.0f;
      s->hyd_hour(1, 2, h) = 20.0f;
      s->hyd_hour(2, 1, h) = h == 5 ? 0.02f : 100.0f;
      s->hyd_hour(2, 2, h) = h == 5 ? 0.03f : 300.0f;
      s->hyd_hour(18, 1, h) = 2.0f;
      s->hyd_hour(18, 2, h) = 3.0f;
    }
    s->hyd_hour(2, 2, 7) = -400.0f;
    addh(*s);
    EXPECT_FLOAT_EQ(s->hyd_hour(1, out, 1), 17.5f);
    EXPECT_FLOAT_EQ(s->hyd_hour(1, out, 5), out == 3 ? 50.0f : 10.0f);
    EXPECT_FLOAT_EQ(s->hyd_hour(2, out, 1), 400.0f);
    EXPECT_FLOAT_EQ(s->hyd_hour(2, out, 7), -300.0f);
    EXPECT_FLOAT_EQ(s->hyd_hour(18, out, 1), 5.0f);
    EXPECT_FLOAT_EQ(s->hyd_hour(33, out, 24), 3.0f);
  }
}

TEST(Addh, DailyRoutingLeavesTheHourlyStoreAlone) {
  auto s = add_state(3, 1, 2);
  s->hyd_hour.fill(7.0f);
  fill_daily(*s, 1, 100.0f, 10.0f, 0.0f, 0.0f);
  fill_daily(*s, 2, 300.0f, 20.0f, 0.0f, 0.0f);
  addh(*s);
  EXPECT_EQ(s->hyd_hour(2, 3, 1), 7.0f);
  EXPECT_EQ(s->hyd_hour(1, 3, 24), 7.0f);
}

}  // namespace
}  // namespace vorn
