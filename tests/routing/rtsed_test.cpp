// Sediment of a reach day: transport capacity from the peak velocity, deposition and channel
// erosion, the sediment balance of the reach, and the channel cutting down on large flows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "routing/routing.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// Reach 1 fed from location 1: a 10 m wide, 1 m deep channel, 2 km long, slope 0.001 as
// read; peak rate twice the mean rate; capacity 1e-4 v^1.5 t/m3.
std::unique_ptr<ModelState> reach_state() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->cmd_arg1 = 1;
  s->cmd_arg2 = 1;
  s->cmd_hyd_out = 2;
  s->cmd_real_arg = 0.2f;
  s->bsn_ch_peak_rate_adj = 2.0f;
  s->bsn_sed_transport_coef = 0.0001f;
  s->bsn_sed_transport_exp = 1.5f;
  s->channel_degradation_code = 0;
  s->ch_erodibility(1) = 0.5f;
  s->ch_cover(1) = 0.4f;
  s->ch_width(2, 1) = 10.0f;
  s->ch_width_init(1) = 10.0f;
  s->ch_depth(1) = 1.0f;
  s->ch_depth_init(1) = 1.0f;
  s->ch_slope(2, 1) = 0.001f;
  s->ch_slope_init(1) = 0.001f;
  s->ch_length(1) = 2.0f;
  s->ch_length_init(1) = 2.0f;
  s->ch_manning_n(2, 1) = 0.04f;
  s->ch_width_depth_ratio(1) = 8.0f;
  s->peak_runoff_rate = 0.0f;
  return s;
}

// The water of the day after routing: outflow O and storage S (m3), mean rate (m3/s), flow
// area (m2) and depth (m); the inflow record's sediment (t, before the diversion of 0.2)
// and the sediment the reach held (t).
struct ReachDay {
  real outflow = 86400;
  real storage = 13600;
  real flow_rate = 1;
  real flow_area = 2;
  real depth = 0.5f;
  real sed_record = 25;
  real sed_held = 5;
};

void run_rtsed(ModelState& s, const ReachDay& d) {
  s.rch_outflow_m3 = d.outflow;
  s.rch_storage(1) = d.storage;
  s.rch_flow_rate = d.flow_rate;
  s.rch_flow_area = d.flow_area;
  s.rch_flow_depth = d.depth;
  s.hyd_day(3, 1) = d.sed_record;
  s.rch_sed_storage(1) = d.sed_held;
  s.rch_sed_out = 0.0f;
  rtsed(s);
}

struct SedimentCase {
  std::string name;
  ReachDay day;
  real erodibility, cover;
  // Worked out by hand: sediment out and stored after (t), deposited and degraded (t).
  double out, stored, deposited, degraded, peak_rate;
};

// V = 100000 m3 in every case but the whole-volume one. Peak rate 2 x 1 m3/s over 2 m2 gives
// 1 m/s, so a capacity of 1e-4 t/m3 = 10 t in the volume.
//  - deposition: M = 0.8 x 25 + 5 = 25 t, 15 t settle, 10 t stay in the water, of which
//    86400/100000 leave: 8.64 t, 1.36 t stored;
//  - erosion: M = 0.8 x 2.5 + 1 = 3 t, spare capacity 7 t, eroded 7 x 0.5 x 0.4 = 1.4 t,
//    4.4 t in the water: 3.8016 t leave, 0.5984 t stored;
//  - no cover: the same spare capacity erodes nothing: 3 t in the water, 2.592 t leave;
//  - 6 m/s capped at 5 m/s: capacity 1e-4 x 5^1.5 = 1.118034e-3 t/m3, 111.8034 t in the volume
//    against M = 25 t: 86.8034 x 0.2 = 17.36068 t eroded, 42.36068 t in the water;
//  - 4 mm deep: the velocity is 0.01 m/s, capacity 1e-7 t/m3 = 0.01 t; M = 0.8 x 0.0125 +
//    0.005 = 0.015 t, 0.005 t settle and 0.00864 t leave;
//  - the whole volume leaves (S = 0): deposition as in the first case but over 86400 m3:
//    capacity 8.64 t, all of it leaves.
TEST(Rtsed, SedimentOfAHandWorkedDayBalancesInStoredOutDepositedAndDegraded) {
  const ReachDay base;
  ReachDay erosion = base;
  erosion.sed_record = 2.5f;
  erosion.sed_held = 1.0f;
  ReachDay fast = base;
  fast.flow_rate = 6.0f;
  ReachDay shallow = base;
  shallow.depth = 0.004f;
  shallow.sed_record = 0.0125f;
  shallow.sed_held = 0.005f;
  ReachDay all_leaves = base;
  all_leaves.storage = 0.0f;

  const SedimentCase cases[] = {
      {"deposition", base, 0.5f, 0.4f, 8.64, 1.36, 15.0, 0.0, 2.0},
      {"erosion", erosion, 0.5f, 0.4f, 3.8016, 0.5984, 0.0, 1.4, 2.0},
      {"no cover", erosion, 0.5f, 0.0f, 2.592, 0.408, 0.0, 0.0, 2.0},
      {"no erodibility", erosion, 0.0f, 0.4f, 2.592, 0.408, 0.0, 0.0, 2.0},
      {"velocity capped", fast, 0.5f, 0.4f, 36.59963, 5.761053, 0.0, 17.36068, 12.0},
      {"shallow", shallow, 0.5f, 0.4f, 0.00864, 0.00136, 0.005, 0.0, 2.0},
      {"whole volume leaves", all_leaves, 0.5f, 0.4f, 8.64, 0.0, 16.36, 0.0, 2.0},
  };
  for (const SedimentCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = reach_state();
    s->ch_erodibility(1) = c.erodibility;
    s->ch_cover(1) = c.cover;
    run_rtsed(*s, c.day);
    expect_values({{"sediment out", s->rch_sed_out, c.out},
                   {"sediment stored", s->rch_sed_storage(1), c.stored},
                   {"channel peak rate", s->peak_runoff_rate, c.peak_rate}});
    // In + stored before = out + stored after + deposited - degraded.
    const double in = 0.8 * c.day.sed_record;
    EXPECT_NEAR(in + c.day.sed_held,
                s->rch_sed_out + s->rch_sed_storage(1) + c.deposited - c.degraded,
                2e-6 * (1.0 + in + c.day.sed_held + c.degraded));
    // Without degradation the geometry stays as read.
    EXPECT_EQ(s->ch_depth(1), 1.0f);
  }
}

// A day on which nothing can carry the sediment keeps what came in with what was held, for
// the next day with flow; nothing leaves and the channel keeps its shape.
TEST(Rtsed, ADayWithoutOutflowDepthOrWaterStoresTheEnteringSediment) {
  ReachDay no_outflow;
  no_outflow.outflow = 0.0f;
  ReachDay no_depth;
  no_depth.depth = 0.0f;
  ReachDay no_water;
  no_water.outflow = 0.004f;
  no_water.storage = 0.006f;
  for (const ReachDay& day : {no_outflow, no_depth, no_water}) {
    auto s = reach_state();
    s->channel_degradation_code = 1;
    run_rtsed(*s, day);
    EXPECT_EQ(s->rch_sed_out, 0.0f);
    EXPECT_NEAR(s->rch_sed_storage(1), 0.8 * 25 + 5, 1e-5);
    EXPECT_EQ(s->peak_runoff_rate, 0.0f);
    EXPECT_EQ(s->ch_depth(1), 1.0f);
  }

  // Over two days the sediment of the dry day leaves with the next day's flow: 20 t came in
  // on each day, 5 t were held; the flowing day sees M = 20 + 25 = 45 t, of which 35 settle.
  auto s = reach_state();
  run_rtsed(*s, no_outflow);
  ReachDay flowing;
  flowing.sed_held = s->rch_sed_storage(1);
  run_rtsed(*s, flowing);
  expect_values({{"sediment out", s->rch_sed_out, 8.64}, {"stored", s->rch_sed_storage(1), 1.36}});
}

// 1.5 m of flow depth on a slope of 0.001 and erodibility 0.5 cuts 1.5 x 358.6 x 0.001 x 0.5
// = 0.26895 m: the channel is 1.26895 m deep, 8 x that wide, and its slope falls by 0.26895 m
// over 2 km to 0.000865525. The travel-time table follows the new section.
TEST(Rtsed, ALargeFlowCutsTheChannelDownUntilItHasDeepenedByTheFallOfTheReach) {
  struct DowncutCase {
    std::string name;
    real storage;  // m3 beside an outflow of 1e6 m3
    real depth_before, slope_before;
    double depth_after, width_after, slope_after;
  };
  const DowncutCase cases[] = {
      {"large flow", 500000.0f, 1.0f, 0.001f, 1.26895, 10.1516, 0.000865525},
      {"exactly 1400000 m3", 400000.0f, 1.0f, 0.001f, 1.0, 10.0, 0.001},
      // Deepened by the 2 m fall already: no further cut.
      {"fall reached", 500000.0f, 3.0f, 0.001f, 3.0, 10.0, 0.001},
      // Just short of the fall: one more cut, which may go past it.
      {"fall nearly reached", 500000.0f, 2.9f, 0.001f, 3.16895, 25.3516, 0.000865525},
      // From a slope of 0.00011 the cut is 0.0295845 m, which takes 0.0000147923 off the
      // slope and would leave it below 0.0001: it stays at 0.0001.
      {"slope floor", 500000.0f, 1.0f, 0.00011f, 1.0295845, 8.236676, 0.0001},
  };
  for (const DowncutCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = reach_state();
    s->channel_degradation_code = 1;
    s->ch_depth(1) = c.depth_before;
    s->ch_slope(2, 1) = c.slope_before;
    ReachDay day;
    day.outflow = 1000000.0f;
    day.storage = c.storage;
    day.depth = 1.5f;
    run_rtsed(*s, day);
    const testing::ValueCheck relative{2e-6, 1e-12};
    relative({{"depth", s->ch_depth(1), c.depth_after},
              {"width", s->ch_width(2, 1), c.width_after},
              {"slope", s->ch_slope(2, 1), c.slope_after}});
    if (c.depth_after != c.depth_before) {
      // The geometry table holds the new bankfull depth and a section 2:1 sided.
      relative({{"table depth", s->ch_geom_table(7, 1), c.depth_after},
                {"bottom width", s->ch_geom_table(6, 1), c.width_after - 4.0 * c.depth_after}});
    }
  }
}

// The channel cuts down only on a day whose transport step ran, and not without the switch.
TEST(Rtsed, NoDowncutWithoutTheSwitchOrOnADayWithoutFlowDepth) {
  ReachDay large;
  large.outflow = 1000000.0f;
  large.storage = 500000.0f;
  large.depth = 1.5f;
  {
    auto s = reach_state();
    run_rtsed(*s, large);
    EXPECT_EQ(s->ch_depth(1), 1.0f);
  }
  {
    auto s = reach_state();
    s->channel_degradation_code = 1;
    ReachDay dry = large;
    dry.depth = 0.0f;
    run_rtsed(*s, dry);
    EXPECT_EQ(s->ch_depth(1), 1.0f);
    EXPECT_EQ(s->ch_width(2, 1), 10.0f);
  }
}

}  // namespace
}  // namespace vorn
