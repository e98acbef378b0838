// Daily Muskingum routing: coefficients and outflow against hand-worked steps, the first day
// of the simulation, clipping, the memory of the previous day, and a release beyond the water
// held.
#include <gtest/gtest.h>

#include <string>

#include "input/channel.hpp"
#include "routing/routing.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::kInflow;
using testing::kReach;
using testing::reach_basin;

// K = 1 x 10 h + 0 x 0.1-bankfull constant, X = 0.2: D = 2 x 10 x 0.8 + 24 = 40,
// C1 = (24 - 4) / 40 = 0.5, C2 = (24 + 4) / 40 = 0.7, C3 = (16 - 24) / 40 = -0.2, and with a
// bankfull flow of 2 m3/s over 5 km C4 = 2 x 5 x 24 / 40 = 6.
std::unique_ptr<ModelState> musk_basin() {
  auto s = reach_basin(5.0);
  s->routing_method = 1;
  s->bsn_msk_co1 = 1.0f;
  s->bsn_msk_co2 = 0.0f;
  s->bsn_msk_x = 0.2f;
  s->ch_geom_table(10, kReach) = 10.0f;
  s->ch_geom_table(5, kReach) = 2.0f;
  return s;
}

TEST(Rtmusk, OutflowOfADayByHand) {
  struct Case {
    const char* about;
    bool first_day;
    double co1, msk_x;
    double inflow, stored, prev_in, prev_out;
    double outflow, storage, memory_out;
  };
  const Case cases[] = {
      // 0.5 x 2000 + 0.7 x 1000 - 0.2 x 800 = 1540; 2000 + 5000 - 1540 kept.
      {"a later day", false, 1.0, 0.2, 2000.0, 5000.0, 1000.0, 800.0, 1540.0, 5460.0, 1540.0},
      // First day: the storage 100 stands for yesterday: 0.7 x 100 - 0.2 x 100 + 6 = 56.
      {"the first day, no inflow", true, 1.0, 0.2, 0.0, 100.0, 0.0, 0.0, 56.0, 44.0, 56.0},
      // K = 0: C1 = C2 = 1, C3 = -1: 300 + 200 - 150.
      {"K of 0", false, 0.0, 0.2, 300.0, 1000.0, 200.0, 150.0, 350.0, 950.0, 350.0},
      // K = 10, X = 1.5: 2KX = 30 > 24, D = 14, C1 = -6/14, C2 = 54/14, C3 = -34/14:
      // -6/14 x 1400 = -600 + 0 - 0 clipped to 0 and remembered as 0.
      {"negative outflow clipped", false, 1.0, 1.5, 1400.0, 500.0, 0.0, 0.0, 0.0, 1900.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = musk_basin();
    s->bsn_msk_co1 = static_cast<real>(c.co1);
    s->bsn_msk_x = static_cast<real>(c.msk_x);
    if (c.first_day) s->sim_day = s->year_first_day;
    s->hyd_day(2, kInflow) = static_cast<real>(c.inflow);
    s->rch_storage(kReach) = static_cast<real>(c.stored);
    s->rch_musk_prev_in(kReach) = static_cast<real>(c.prev_in);
    s->rch_musk_prev_out(kReach) = static_cast<real>(c.prev_out);
    testing::route_water_only(*s, rtmusk);
    expect_values({{"outflow", s->rch_outflow_m3, c.outflow},
                   {"storage", s->rch_storage(kReach), c.storage},
                   {"memory in", s->rch_musk_prev_in(kReach), c.inflow},
                   {"memory out", s->rch_musk_prev_out(kReach), c.memory_out}});
  }
}

// K = 0 releases 1000 + 0 - 0 from a reach holding 100: the storage goes to -900 and the
// outflow gives the deficit back, leaving 100 out and nothing kept; the memory keeps 1000. A
// bed that could take more than the 100 m3 takes them all, the storage still ending at 0.
TEST(Rtmusk, ReleaseBeyondTheWaterHeldIsTakenBackFromTheOutflow) {
  for (const double hyd_cond : {0.0, 0.01, 1.0}) {
    SCOPED_TRACE(hyd_cond);
    auto s = musk_basin();
    s->bsn_msk_co1 = 0.0f;
    s->ch_hyd_cond(2, kReach) = static_cast<real>(hyd_cond);
    s->rch_storage(kReach) = 100.0f;
    s->rch_musk_prev_in(kReach) = 1000.0f;
    testing::route_water_only(*s, rtmusk);
    EXPECT_NEAR(s->rch_outflow_m3 + s->rch_trans_loss, 100.0, 1e-3);
    EXPECT_EQ(s->rch_storage(kReach), 0.0f);
    EXPECT_GE(s->rch_trans_loss, 0.0f);
    EXPECT_EQ(s->rch_musk_prev_out(kReach), 1000.0f);
  }
}

// First day with an empty reach and no inflow: the outflow is C4 = 6, then nothing flows, but
// yesterday's outflow for the next day stays 6.
TEST(Rtmusk, FirstDayWithoutWaterReleasesNothingButRemembersTheConstant) {
  auto s = musk_basin();
  s->sim_day = s->year_first_day;
  testing::route_water_only(*s, rtmusk);
  EXPECT_EQ(s->rch_outflow_m3, 0.0f);
  EXPECT_EQ(s->rch_storage(kReach), 0.0f);
  EXPECT_EQ(s->rch_flow_rate, 0.0f);
  EXPECT_FLOAT_EQ(s->rch_musk_prev_out(kReach), 6.0f);
}

// The fixture's reach (5 km, travel times 1.2613 h at bankfull and 5.0211 h at 0.1 bankfull
// depth, by Manning's equation on its section) routed with X = 0.2: the coefficients need
// 2K(1 + X) + 24 within the largest float 3.4028e38, so K up to 1.4178e38 h: a weight of
// 1e38 at bankfull (K = 1.26e38 h) is routed, 3.4e38 is not (nor 1e38 at 0.1 bankfull depth,
// K = 5.02e38 h); the stop names the basin-file line of the weight, as readbsn noted it.
TEST(Rtmusk, WeightsThatLeaveNoRealStorageConstantStopAtTheirBasinFileLine) {
  struct Case {
    double co1, co2;
    const char* message;  // the start of the stop's message; empty: no stop
  };
  const Case cases[] = {
      {3.4e38, 0.25,
       "basin.bsn line 59: the Muskingum weight bsn_msk_co1 3.4e+38 makes the storage time "
       "constant K of reach 1 (its travel times 1.26"},
      {0.75, 1e38,
       "basin.bsn line 61: the Muskingum weight bsn_msk_co2 1e+38 makes the storage time "
       "constant K of reach 1 (its travel times 1.26"},
      {1e38, 0.25, ""},
      {0.75, 0.25, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.co1) + " " + std::to_string(c.co2));
    auto s = reach_basin(5.0);
    s->routing_method = 1;
    s->bsn_msk_x = 0.2f;
    s->bsn_msk_co1 = static_cast<real>(c.co1);
    s->bsn_msk_co2 = static_cast<real>(c.co2);
    s->origins.basin_file = "basin.bsn";
    s->origins.msk_co1_line = 59;
    s->origins.msk_co2_line = 61;  // a blank line before it shifts it
    if (*c.message) {
      const std::string message = testing::fatal_message([&] { ttcoef(*s, kReach); });
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
      EXPECT_NE(message.find("too large for the routing coefficients to be real numbers"),
                std::string::npos)
          << message;
    } else {
      ttcoef(*s, kReach);
      EXPECT_NEAR(s->ch_geom_table(10, kReach), 1.2613467, 1e-5);
      EXPECT_NEAR(s->ch_geom_table(13, kReach), 5.0210883, 1e-5);
    }
  }
}

}  // namespace
}  // namespace vorn
