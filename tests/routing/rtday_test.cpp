// Daily variable-storage routing: the depth found in 0.01 m steps, Manning flow and travel
// time of the trapezoidal channel, the storage coefficient, the losses and their split, the
// small-remainder rule.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "input/origins.hpp"
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using testing::channel_flow;
using testing::expect_values;
using testing::kInflow;
using testing::kReach;
using testing::reach_basin;

// A rate of 1.54 m3/s lies between the channel's Manning flows at 0.49 m (1.5106 m3/s) and
// 0.50 m (1.5641 m3/s): the depth is 0.50 m, the area (6 + 1) x 0.5 = 3.5 m2, the velocity
// 1.54 / 3.5 = 0.44 m/s, the travel time through 50 km 50000 / (0.44 x 3600) = 31.5657 h and
// the storage coefficient 48 / (2 x 31.5657 + 24) = 0.550893.
TEST(Rtday, DepthManningFlowAndTravelTimeOfTheTrapezoidalChannelByHand) {
  ASSERT_LT(channel_flow(0.49, 0.04, 0.001), 1.54);
  ASSERT_GT(channel_flow(0.50, 0.04, 0.001), 1.54);
  auto s = reach_basin(50.0);
  const double volume = 1.54 * 86400.0;  // 133056 m3
  s->hyd_day(2, kInflow) = static_cast<real>(volume);
  testing::route_water_only(*s, rtday);

  const double travel_h = 50000.0 / (0.44 * 3600.0);
  const double coefficient = 48.0 / (2.0 * travel_h + 24.0);
  EXPECT_NEAR(travel_h, 31.5657, 1e-4);
  EXPECT_NEAR(coefficient, 0.550893, 1e-6);
  expect_values({{"depth", s->rch_flow_depth, 0.5},
                 {"area", s->rch_flow_area, 3.5},
                 {"rate", s->rch_flow_rate, 1.54},
                 {"velocity", s->rch_velocity(kReach), 0.44},
                 {"travel time", s->rch_travel_time, travel_h},
                 {"outflow", s->rch_outflow_m3, coefficient * volume},
                 {"storage", s->rch_storage(kReach), (1.0 - coefficient) * volume}});
  EXPECT_EQ(s->rch_trans_loss, 0.0f);
  EXPECT_EQ(s->rch_evap_loss, 0.0f);
}

// The same day with a bed of 1 mm/h and 5 mm of evaporation: the bed loses
// 1 x 24 x 50 x 8.236068 m3 (wetted perimeter 6 + 2 x 0.5 x sqrt(5)), the surface
// 5 x 50 x 8 m3 (top width 6 + 2 x 0.5 x 2); each is shared between the water kept and the
// water released in proportion to each as it stands.
TEST(Rtday, LossesAreSharedBetweenStoredAndReleasedWater) {
  auto s = reach_basin(50.0);
  s->ch_hyd_cond(2, kReach) = 1.0f;
  s->sub_pet(kReach) = 5.0f;
  const double volume = 1.54 * 86400.0;
  s->hyd_day(2, kInflow) = static_cast<real>(volume);
  testing::route_water_only(*s, rtday);

  const double coefficient = 48.0 / (2.0 * 50000.0 / (0.44 * 3600.0) + 24.0);
  double out = coefficient * volume;
  double kept = volume - out;
  const double bed = 24.0 * 50.0 * (6.0 + std::sqrt(5.0));
  double from_kept = bed * kept / (kept + out);
  double from_out = bed - from_kept;
  kept -= from_kept;
  out -= from_out;
  const double surface = 5.0 * 50.0 * 8.0;
  const double evap_kept = surface * kept / (kept + out);
  const double evap_out = surface - evap_kept;
  kept -= evap_kept;
  out -= evap_out;
  expect_values({{"transmission loss", s->rch_trans_loss, bed},
                 {"evaporation", s->rch_evap_loss, surface},
                 {"outflow", s->rch_outflow_m3, out},
                 {"storage", s->rch_storage(kReach), kept}});
  EXPECT_NEAR(s->rch_outflow_m3 + s->rch_storage(kReach) + s->rch_trans_loss + s->rch_evap_loss,
              volume, 1e-6 * volume);
}

// A bed of 1e38 mm/h, or the largest float, would lose over 1e38 x 24 x 50 x 8.2 m3, more
// than single precision holds: the loss is beyond any water, so it takes all of the day's
// water (1.54 m3/s for a day), without overflow, and the water balance closes.
TEST(Rtday, BedLossBeyondTheLargestFloatTakesAllTheWater) {
  for (const real conductivity : {1e38f, FLT_MAX}) {
    SCOPED_TRACE(conductivity);
    auto s = reach_basin(50.0);
    s->ch_hyd_cond(2, kReach) = conductivity;
    const double volume = 1.54 * 86400.0;
    s->hyd_day(2, kInflow) = static_cast<real>(volume);
    const testing::TrappedFlags flags;
    testing::route_water_only(*s, rtday);
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    EXPECT_EQ(s->rch_outflow_m3, 0.0f);
    EXPECT_EQ(s->rch_storage(kReach), 0.0f);
    EXPECT_EQ(s->rch_evap_loss, 0.0f);
    EXPECT_NEAR(s->rch_trans_loss, volume, 1e-6 * volume);
  }
}

// 20 m3/s is above the bankfull flow (5.285 m3/s): the water rises into the floodplain of
// floor 5 x 10 m and side slopes 4, to the first 0.01 m step whose Manning flow carries it.
TEST(Rtday, FloodplainDepthIsTheFirstStepThatCarriesTheDay) {
  const auto flood_flow = [](double e) {
    const double area = 8.0 + (50.0 + 4.0 * e) * e;
    const double perimeter = 6.0 + 2.0 * std::sqrt(5.0) + 40.0 + 2.0 * e * std::sqrt(17.0);
    return area * std::pow(area / perimeter, 0.6666) * std::sqrt(0.001) / 0.04;
  };
  ASSERT_NEAR(channel_flow(1.0, 0.04, 0.001), 5.285, 0.001);
  auto s = reach_basin(50.0);
  s->sub_pet(kReach) = 2.0f;
  s->hyd_day(2, kInflow) = 20.0f * 86400.0f;
  testing::route_water_only(*s, rtday);

  const double extra = s->rch_flow_depth - 1.0;
  ASSERT_GT(extra, 0.0);
  EXPECT_NEAR(extra * 100.0, std::round(extra * 100.0), 1e-3) << "a whole number of steps";
  EXPECT_GE(flood_flow(extra), 20.0 * (1.0 - 1e-5));
  EXPECT_LT(flood_flow(extra - 0.01), 20.0 * (1.0 + 1e-5));
  EXPECT_NEAR(s->rch_flow_area, 8.0 + (50.0 + 4.0 * extra) * extra, 1e-4);
  EXPECT_FLOAT_EQ(s->rch_flow_rate, 20.0f);
  // Evaporation over the floodplain's top width 5 W + 8 e.
  EXPECT_NEAR(s->rch_evap_loss, 2.0 * 50.0 * (50.0 + 8.0 * extra), 1e-3);
}

TEST(Rtday, EdgeCasesOfTheDay) {
  struct Case {
    const char* about;
    double length_km;
    double inflow;
    double hyd_cond;
    double outflow;
    double storage;
    double trans_loss;
  };
  // A 5 km reach at 1.54 m3/s takes 3.16 h, under 12 h: all the water leaves. 10 m3 in 50 km
  // keeps 99.5 % of it, but under 10 m3 the remainder leaves too. A bed of 1000 mm/h can take
  // more than the day holds: the loss is what there was.
  const Case cases[] = {
      {"no inflow and no storage", 50.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {"travel time under 12 h", 5.0, 133056.0, 0.0, 133056.0, 0.0, 0.0},
      {"storage under 10 m3 leaves", 50.0, 10.0, 0.0, 10.0, 0.0, 0.0},
      {"loss beyond the water", 50.0, 1000.0, 1000.0, 0.0, 0.0, 1000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = reach_basin(c.length_km);
    s->ch_hyd_cond(2, kReach) = static_cast<real>(c.hyd_cond);
    s->hyd_day(2, kInflow) = static_cast<real>(c.inflow);
    testing::route_water_only(*s, rtday);
    expect_values({{"outflow", s->rch_outflow_m3, c.outflow},
                   {"storage", s->rch_storage(kReach), c.storage},
                   {"transmission loss", s->rch_trans_loss, c.trans_loss}});
    if (c.inflow == 0.0) {
      EXPECT_EQ(s->rch_flow_rate, 0.0f);
      EXPECT_EQ(s->rch_flow_depth, 0.0f);
      EXPECT_EQ(s->rch_velocity(kReach), 0.0f);
      EXPECT_EQ(s->rch_evap_loss, 0.0f);
    }
  }
}

// The split of a loss X between storage S and outflow O: X S / (O + S) from the storage, at
// most S; the rest from the outflow, at most O. A negative storage (Muskingum) is absorbed.
TEST(Rtday, LossSplitByHand) {
  struct Case {
    const char* about;
    double stored, released, loss;
    double stored_after, released_after, taken;
  };
  const Case cases[] = {
      {"in proportion", 300.0, 100.0, 40.0, 270.0, 90.0, 40.0},
      {"more than there is", 300.0, 100.0, 1000.0, 0.0, 0.0, 400.0},
      {"negative storage made good by the outflow", -50.0, 150.0, 20.0, 0.0, 80.0, 20.0},
      {"no loss, negative storage", -50.0, 150.0, 0.0, 0.0, 100.0, 0.0},
      {"no water left", -150.0, 150.0, 20.0, 0.0, 0.0, 0.0},
      // 300 m3 of loss with 100 m3 of water: the loss is the 100 m3, the storage 0 (scaling the
      // deficit by the loss would keep 100 m3 with a loss of 0, the bed giving water back).
      {"loss beyond the water, negative storage", -50.0, 150.0, 300.0, 0.0, 0.0, 100.0},
      // loss x stored would pass the largest float: all 400 m3 are taken all the same.
      {"the largest float", 300.0, 100.0, FLT_MAX, 0.0, 0.0, 400.0},
      {"the largest float, under 1 m3 stored", 0.5, 100.0, FLT_MAX, 0.0, 0.0, 100.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = reach_basin();
    s->rch_storage(kReach) = static_cast<real>(c.stored);
    s->rch_outflow_m3 = static_cast<real>(c.released);
    const testing::TrappedFlags flags;
    const real taken = split_reach_loss(*s, kReach, static_cast<real>(c.loss));
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    expect_values({{"storage", s->rch_storage(kReach), c.stored_after},
                   {"outflow", s->rch_outflow_m3, c.released_after},
                   {"taken", taken, c.taken}});
  }
}

// A channel that no depth lets carry the day's water stops the run naming the reach file's
// Manning's n line where it was read, the reach alone otherwise. With n = 1e10 the water 1000 m
// above bankfull (floodplain floor 50 m, sides 4:1: area 4.05e6 m2, radius 488 m) flows at
// 4.05e6 x 488^(2/3) x sqrt(0.001) / 1e10 = 7.9e-4 m3/s, far below the day's 1 m3/s.
TEST(Rtday, DepthSearchThatNeverCarriesTheFlowStopsNamingTheReachFile) {
  for (const bool read_from_file : {false, true}) {
    SCOPED_TRACE(read_from_file ? "noted" : "not noted");
    testing::TempBasinDir dir;
    auto s = reach_basin(5.0);
    if (read_from_file) {
      std::ofstream("r0001.rte") << "title\n5\n0.5\n0.001\n5\n1e10\n0\n";
      const InputFile& f = s->units.open_read(103, "r0001.rte");
      note_read(*s, ReachValue::manning_n, kReach, f, 6);
    }
    s->ch_manning_n(2, kReach) = 1e10f;
    s->hyd_day(2, kInflow) = 86400.0f;
    const std::string message =
        testing::fatal_message([&] { testing::route_water_only(*s, rtday); });
    const std::string start =
        read_from_file ? "r0001.rte line 6: routing reach 1: " : "routing reach 1: ";
    EXPECT_EQ(message.rfind(start + "the flow depth search reached ", 0), 0u) << message;
    EXPECT_NE(message.find("Manning's n 1"), std::string::npos) << message;
  }
}

// The reach keeps the flows of the depth steps it has taken: day after day the depth must
// still be the first 0.01 m step (from the channel's equations, in double) whose Manning flow
// carries the rate, on fewer and on more steps than the days before, and after the section
// changes (a smoother and a steeper channel carry more at every depth, so kept flows of the
// old section would give too deep a flow).
TEST(Rtday, DepthStepsKeptByTheReachFollowItsSection) {
  struct Day {
    const char* about;
    double manning_n, slope, rate;
  };
  const Day days[] = {
      {"first day", 0.04, 0.001, 1.54},
      {"fewer steps than kept", 0.04, 0.001, 0.8},
      {"more steps than kept", 0.04, 0.001, 3.0},
      {"the same rate again", 0.04, 0.001, 1.54},
      {"smoother channel", 0.02, 0.001, 1.54},
      {"steeper channel", 0.02, 0.004, 1.54},
      {"back to the first section", 0.04, 0.001, 0.8},
  };
  // The depth is a sum of 0.01 m steps in single precision: a few rounding errors per step.
  constexpr testing::ValueCheck within_steps{1e-5, 1.0};
  auto s = reach_basin(50.0);
  for (const Day& d : days) {
    SCOPED_TRACE(d.about);
    s->ch_manning_n(2, kReach) = static_cast<real>(d.manning_n);
    s->ch_slope(2, kReach) = static_cast<real>(d.slope);
    int step = 1;
    while (channel_flow(0.01 * step, d.manning_n, d.slope) < d.rate) ++step;
    const double depth = 0.01 * step;
    ASSERT_LT(depth, 1.0) << "in the channel";
    // Away from a tie, so that single precision finds the same step.
    ASSERT_LT(channel_flow(depth - 0.01, d.manning_n, d.slope), d.rate * (1.0 - 1e-4));
    ASSERT_GT(channel_flow(depth, d.manning_n, d.slope), d.rate * (1.0 + 1e-4));
    const real perimeter = daily_flow_section(*s, kReach, static_cast<real>(d.rate * 86400.0),
                                              static_cast<real>(d.rate));
    within_steps({{"depth", s->rch_flow_depth, depth},
                  {"area", s->rch_flow_area, (6.0 + 2.0 * depth) * depth},
                  {"perimeter", perimeter, 6.0 + 2.0 * depth * std::sqrt(5.0)},
                  {"rate", s->rch_flow_rate, d.rate}});
  }
}

// The kept steps change no result: a reach that keeps them, fed days of rising, falling and
// repeated rates from a trickle to bankfull, finds on every day the depth, area and perimeter,
// to the bit, of a reach that climbs every step afresh.
TEST(Rtday, KeptStepsGiveTheDepthOfTheFullClimb) {
  auto keeping = reach_basin(50.0);
  auto climbing = reach_basin(50.0);
  climbing->rch_step_count.allocate(0);  // keeps nothing
  climbing->rch_step_flow.allocate(0, 0);
  // Bankfull flow of the 1 m deep channel: about 4.57 m3/s.
  std::vector<double> rates;
  for (int k = 0; k <= 60; ++k) rates.push_back(0.075 * k);               // rising
  for (int k = 60; k >= 0; k -= 7) rates.push_back(0.075 * k + 0.0004);  // falling
  for (const double rate : {1e-7, 0.3, 0.3, 4.4, 0.0, -1.0, 2.2}) rates.push_back(rate);
  for (const double rate : rates) {
    SCOPED_TRACE(rate);
    const real q = static_cast<real>(rate);
    const real kept_perimeter = daily_flow_section(*keeping, kReach, q * 86400.0f, q);
    const real climbed_perimeter = daily_flow_section(*climbing, kReach, q * 86400.0f, q);
    EXPECT_EQ(keeping->rch_flow_depth, climbing->rch_flow_depth);
    EXPECT_EQ(keeping->rch_flow_area, climbing->rch_flow_area);
    EXPECT_EQ(kept_perimeter, climbed_perimeter);
  }
  EXPECT_GT(keeping->rch_step_count(kReach), 90);
}

}  // namespace
}  // namespace vorn
