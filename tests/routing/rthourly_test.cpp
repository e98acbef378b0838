// Hourly variable-storage routing: the section of an hour from the volume spread over the
// reach, its Manning flow, travel time, storage coefficient and losses; a day of 24 hours and
// the days that follow it (storage across midnight, the day's totals and means, water
// balance); an hour whose section carries no flow; the route command's hourly records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>

#include "routing/routing.hpp"
#include "tests/routing/kinetics_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using testing::channel_flow;
using testing::kInflow;
using testing::kOutflow;
using testing::kReach;
using testing::reach_basin;

constexpr testing::ValueCheck expect_close{1e-5, 1.0};

// The same inflow (m3) in each of the 24 hours.
void feed_hours(ModelState& s, double per_hour) {
  for (integer h = 1; h <= 24; ++h) s.hyd_hour(2, kInflow, h) = static_cast<real>(per_hour);
}

// One hour of the fixture's channel (bottom 6 m, sides 2:1, bankfull 1 m and 8 m2, top 10 m;
// floodplain floor 50 m, sides 4:1; n 0.04, slope 0.001) worked out from its section.
struct HourCase {
  const char* about;
  double length_km;
  double volume;                // m3, all entering in hour 1 into an empty reach
  double area;                  // volume / (length x 1000), m2
  double depth;                 // m
  double perimeter, top_width;  // m
};

// Manning flow of a section of `area` and `perimeter`, in double.
double manning(double area, double perimeter) {
  return area * std::pow(area / perimeter, 0.6666) * std::sqrt(0.001) / 0.04;
}

// - bankfull: 40000 m3 over 5 km fill 8 m2, the root of (6 + 2 d) d = 8 is d = 1;
// - half full: 4000 m3 over 1 km, (6 + 2 d) d = 4 gives d = (sqrt(17) - 3) / 2;
// - floodplain: 34000 m3 over 1 km, 34 - 8 = 26 = (50 + 4 e) e gives e = 0.5, d = 1.5, the
//   perimeter 6 + 2 sqrt(5) + 40 + 2 x 0.5 x sqrt(17), the top width 50 + 8 x 0.5.
// A bed of 2 mm/h and 2.4 mm of evaporation a day (0.1 mm/h) lose, over a travel time t1 of
// at most 1 h, 2 x km x perimeter x t1 and 0.1 x km x top width x t1 m3.
TEST(Rthourly, AnHoursSectionFlowTravelTimeAndLossesByHand) {
  const double sqrt5 = std::sqrt(5.0);
  const HourCase cases[] = {
      {"bankfull", 5.0, 40000.0, 8.0, 1.0, 6.0 + 2.0 * sqrt5, 10.0},
      {"half full", 1.0, 4000.0, 4.0, (std::sqrt(17.0) - 3.0) / 2.0,
       6.0 + (std::sqrt(17.0) - 3.0) * sqrt5, 6.0 + 2.0 * (std::sqrt(17.0) - 3.0)},
      {"floodplain", 1.0, 34000.0, 34.0, 1.5, 46.0 + 2.0 * sqrt5 + std::sqrt(17.0), 54.0},
  };
  EXPECT_NEAR(manning(8.0, 6.0 + 2.0 * sqrt5), channel_flow(1.0, 0.04, 0.001), 1e-9);
  for (const HourCase& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = reach_basin(c.length_km);
    s->rain_runoff_route_opt = 3;
    s->ch_hyd_cond(2, kReach) = 2.0f;
    s->sub_pet(kReach) = 2.4f;
    s->hyd_hour(2, kInflow, 1) = static_cast<real>(c.volume);
    testing::route_water_only(*s, rthourly);

    const double rate = manning(c.area, c.perimeter);
    const double travel = c.length_km * c.area / (rate * 3.6);
    const double loss_hours = std::min(travel, 1.0);
    const double coefficient = std::min(1.0, 2.0 / (2.0 * travel + 1.0));
    const double released = coefficient * c.volume;
    const double bed = 2.0 * c.length_km * c.perimeter * loss_hours;
    const double surface = 0.1 * c.length_km * c.top_width * loss_hours;
    expect_close(
        {{"area", s->rch_hr_flow_area(1), c.area},
         {"depth", s->rch_hr_depth(1), c.depth},
         {"flow rate", s->rch_hr_flow_rate(1), rate},
         {"travel time", s->rch_hr_travel_time(1), travel},
         {"outflow", s->rch_hr_outflow(1), released - bed - surface},
         {"storage", s->rch_hr_storage(1), c.volume - released},
         {"storage at the start of hour 2", s->rch_hr_storage_start(2), c.volume - released}});
    // Hour 1's losses, and those of the hours after it that drain what it kept.
    EXPECT_GE(s->rch_trans_loss, bed * (1.0 - 1e-6));
    EXPECT_GE(s->rch_evap_loss, surface * (1.0 - 1e-6));
    EXPECT_EQ(s->rch_velocity(kReach), 0.0f);
  }
}

// A storage coefficient 2 / (2 t + 1) of 1 or more (t of 0.5 h or less) releases all the water
// of the hour; an empty hour computes its section for 0.0001 m3 but releases nothing and
// loses nothing, whatever the bed could take.
TEST(Rthourly, ShortTravelReleasesAllAndAnEmptyHourNothing) {
  {
    // 8000 m3 over 1 km at bankfull: t = 8 / (5.285 x 3.6) = 0.42 h.
    auto s = reach_basin(1.0);
    s->rain_runoff_route_opt = 3;
    s->hyd_hour(2, kInflow, 1) = 8000.0f;
    testing::route_water_only(*s, rthourly);
    EXPECT_LT(s->rch_hr_travel_time(1), 0.5f);
    EXPECT_FLOAT_EQ(s->rch_hr_outflow(1), 8000.0f);
    EXPECT_EQ(s->rch_hr_storage(1), 0.0f);
  }
  {
    auto s = reach_basin(5.0);
    s->rain_runoff_route_opt = 3;
    s->ch_hyd_cond(2, kReach) = 50.0f;
    s->sub_pet(kReach) = 24.0f;
    testing::route_water_only(*s, rthourly);
    for (integer h = 1; h <= 24; ++h) {
      EXPECT_FLOAT_EQ(s->rch_hr_flow_area(h), 0.0001f / 5000.0f) << h;
      EXPECT_GT(s->rch_hr_depth(h), 0.0f) << h;
      EXPECT_GT(s->rch_hr_flow_rate(h), 0.0f) << h;
      EXPECT_EQ(s->rch_hr_outflow(h), 0.0f) << h;
      EXPECT_EQ(s->rch_hr_storage(h), 0.0f) << h;
    }
    EXPECT_EQ(s->rch_trans_loss, 0.0f);
    EXPECT_EQ(s->rch_evap_loss, 0.0f);
    EXPECT_EQ(s->rch_outflow_m3, 0.0f);
    EXPECT_GT(s->rch_flow_depth, 0.0f);
  }
}

// A bed of 1e38 mm/h (or the largest float) over 5 km loses over 5e38 m3 per metre of wetted
// perimeter an hour: beyond single precision, it takes each hour's released water whole,
// without overflow, and what the hours keep stays in the reach.
TEST(Rthourly, BedLossBeyondTheLargestFloatTakesTheReleasedWater) {
  for (const real conductivity : {1e38f, FLT_MAX}) {
    SCOPED_TRACE(conductivity);
    auto s = reach_basin(5.0);
    s->rain_runoff_route_opt = 3;
    s->ch_hyd_cond(2, kReach) = conductivity;
    feed_hours(*s, 3600.0);
    const testing::TrappedFlags flags;
    testing::route_water_only(*s, rthourly);
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    EXPECT_EQ(s->rch_outflow_m3, 0.0f);
    EXPECT_EQ(s->rch_evap_loss, 0.0f);
    EXPECT_NEAR(s->rch_trans_loss + s->rch_storage(kReach), 24.0 * 3600.0, 1e-3);
  }
}

// Water of one reach-day with losses: inflow + storage at the start = outflow + storage at
// the end + transmission losses + evaporation.
double day_imbalance(const ModelState& s, double inflow, double start) {
  return inflow + start -
         (s.rch_outflow_m3 + s.rch_storage(kReach) + s.rch_trans_loss + s.rch_evap_loss);
}

// A reach fed 1 m3/s, hour after hour, for ten days: each hour starts from what the hour
// before kept (hour 1 from the day before), the day's outflow is the sum of its hours, the
// day's section the mean of its hours', its travel time the sum of the hours' capped at 1 h
// each; water closes per hour (no losses) and per day (with losses); and the reach settles
// to passing its inflow.
TEST(Rthourly, ConstantInflowOverDaysCarriesStorageAndClosesTheWaterBalance) {
  for (const bool losses : {false, true}) {
    SCOPED_TRACE(losses ? "with losses" : "without losses");
    auto s = reach_basin(50.0);
    s->rain_runoff_route_opt = 3;
    if (losses) {
      s->ch_hyd_cond(2, kReach) = 0.5f;
      s->sub_pet(kReach) = 6.0f;
    }
    feed_hours(*s, 3600.0);
    double last_day_outflow = 0.0;
    for (int day = 1; day <= 10; ++day) {
      SCOPED_TRACE(day);
      const real start = s->rch_storage(kReach);
      testing::route_water_only(*s, rthourly);

      EXPECT_EQ(s->rch_hr_storage_start(1), start);
      double outflow = 0.0, area = 0.0, depth = 0.0, rate = 0.0, travel = 0.0;
      for (integer h = 1; h <= 24; ++h) {
        if (h > 1) EXPECT_EQ(s->rch_hr_storage_start(h), s->rch_hr_storage(h - 1)) << h;
        if (!losses) {
          EXPECT_NEAR(3600.0 + s->rch_hr_storage_start(h),
                      s->rch_hr_outflow(h) + s->rch_hr_storage(h),
                      1e-6 * (3600.0 + s->rch_hr_storage_start(h)))
              << h;
        }
        EXPECT_GE(s->rch_hr_outflow(h), 0.0f);
        EXPECT_GE(s->rch_hr_storage(h), 0.0f);
        outflow += s->rch_hr_outflow(h);
        area += s->rch_hr_flow_area(h);
        depth += s->rch_hr_depth(h);
        rate += s->rch_hr_flow_rate(h);
        travel += std::min(static_cast<double>(s->rch_hr_travel_time(h)), 1.0);
      }
      expect_close({{"outflow", s->rch_outflow_m3, outflow},
                    {"storage", s->rch_storage(kReach), s->rch_hr_storage(24)},
                    {"area", s->rch_flow_area, area / 24.0},
                    {"depth", s->rch_flow_depth, depth / 24.0},
                    {"rate", s->rch_flow_rate, rate / 24.0},
                    {"travel time", s->rch_travel_time, travel}});
      EXPECT_LE(s->rch_travel_time, 24.0f);
      EXPECT_NEAR(day_imbalance(*s, 86400.0, start), 0.0, 1e-6 * (86400.0 + start));
      EXPECT_EQ(s->rch_trans_loss > 0.0f, losses);
      EXPECT_EQ(s->rch_evap_loss > 0.0f, losses);
      last_day_outflow = s->rch_outflow_m3;
    }
    // A steady reach passes what enters less what it loses.
    if (!losses) EXPECT_NEAR(last_day_outflow, 86400.0, 0.001 * 86400.0);
  }
}

// A storage below 10 m3 after hour 24 leaves with hour 24: 2 m3 entering in hour 24 travel
// for days through a trickle's section (0.002 m2 over 1 km, 4e-6 m2 over 500 km), so the
// hour keeps most of them, and the day's end releases them all.
TEST(Rthourly, ARemainderBelowTenCubicMetresLeavesWithHour24) {
  for (const double length_km : {1.0, 500.0}) {
    SCOPED_TRACE(length_km);
    auto s = reach_basin(length_km);
    s->rain_runoff_route_opt = 3;
    s->hyd_hour(2, kInflow, 24) = 2.0f;
    testing::route_water_only(*s, rthourly);
    EXPECT_FLOAT_EQ(s->rch_hr_outflow(24), 2.0f);
    EXPECT_EQ(s->rch_hr_storage(24), 0.0f);
    EXPECT_EQ(s->rch_storage(kReach), 0.0f);
    EXPECT_FLOAT_EQ(s->rch_outflow_m3, 2.0f);
  }
}

// A channel whose wetted perimeter stays at 0.01 m or less (a 1 mm bottom and a trickle)
// carries no Manning flow: each such hour keeps its water I + S0, with no outflow, no travel
// time and no loss, and the day's end releases what is left below 10 m3. The water entering
// in hour 1 thus leaves in hour 24 instead of vanishing.
TEST(Rthourly, AnHourWithoutManningFlowKeepsItsWater) {
  auto s = reach_basin(5.0);
  s->rain_runoff_route_opt = 3;
  s->ch_geom_table(6, kReach) = 0.001f;
  s->ch_hyd_cond(2, kReach) = 10.0f;
  s->sub_pet(kReach) = 24.0f;
  s->hyd_hour(2, kInflow, 1) = 0.01f;
  testing::route_water_only(*s, rthourly);
  for (integer h = 1; h <= 23; ++h) {
    EXPECT_EQ(s->rch_hr_flow_rate(h), 0.0f) << h;
    EXPECT_FLOAT_EQ(s->rch_hr_storage(h), 0.01f) << h;
    EXPECT_EQ(s->rch_hr_outflow(h), 0.0f) << h;
    EXPECT_EQ(s->rch_hr_travel_time(h), 0.0f) << h;
  }
  EXPECT_FLOAT_EQ(s->rch_hr_outflow(24), 0.01f);
  EXPECT_FLOAT_EQ(s->rch_outflow_m3, 0.01f);
  EXPECT_EQ(s->rch_storage(kReach), 0.0f);
  EXPECT_EQ(s->rch_trans_loss, 0.0f);
  EXPECT_EQ(s->rch_evap_loss, 0.0f);
  EXPECT_EQ(s->rch_travel_time, 0.0f);
}

// An inflow record below zero that outweighs the 200 m3 held (-500 m3 in hour 1) leaves the
// reach empty rather than holding -300 m3: nothing leaves, nothing is lost, and hour 2 starts
// from an empty reach and passes on its own 1000 m3 less what the reach keeps of them, by
// either method.
TEST(Rthourly, ANegativeInflowBeyondTheWaterHeldLeavesAnEmptyReach) {
  for (void (*method)(ModelState&) : {rthourly, rthmusk}) {
    auto s = reach_basin(1.0);
    s->rain_runoff_route_opt = 3;
    s->bsn_msk_co1 = 0.0f;  // Muskingum with K = 0: O = I + I_prev - O_prev
    s->rch_storage(kReach) = 200.0f;
    s->hyd_hour(2, kInflow, 1) = -500.0f;
    s->hyd_hour(2, kInflow, 2) = 1000.0f;
    testing::route_water_only(*s, method);
    EXPECT_EQ(s->rch_hr_outflow(1), 0.0f);
    EXPECT_EQ(s->rch_hr_storage(1), 0.0f);
    EXPECT_EQ(s->rch_hr_storage_start(2), 0.0f);
    EXPECT_EQ(s->rch_trans_loss, 0.0f);
    EXPECT_EQ(s->rch_evap_loss, 0.0f);
    for (integer h = 1; h <= 24; ++h) EXPECT_GE(s->rch_hr_storage(h), 0.0f) << h;
    EXPECT_NEAR(s->rch_outflow_m3 + s->rch_storage(kReach), 1000.0, 1e-3);
  }
}

// The whole route command with hourly routing: the 24 hourly outflow records add up to the
// day's record, the bank's return flow enters every hour by a 24th, and the reach's water
// closes with the bank: inflow + storage before = outflow + storage after + losses, where
// the transmission losses fill the bank and the return flow comes back from it.
TEST(Rthourly, RouteWritesHoursThatAddUpToTheDay) {
  auto s = reach_basin(20.0);
  s->rain_runoff_route_opt = 3;
  s->ch_hyd_cond(2, kReach) = 0.2f;
  s->sub_pet(kReach) = 4.0f;
  s->ch_bank_recession(kReach) = 0.9f;
  s->rch_bank_storage(kReach) = 2400.0f;  // 240 m3 return on the first day: 10 per hour
  s->bsn_trans_loss_deep_frac = 0.0f;
  // A pulse in the morning.
  for (integer h = 1; h <= 24; ++h)
    s->hyd_hour(2, kInflow, h) = h >= 6 && h <= 10 ? 20000.0f : 500.0f;
  double entered = 0.0;
  for (integer h = 1; h <= 24; ++h) entered += s->hyd_hour(2, kInflow, h);
  s->hyd_day(2, kInflow) = static_cast<real>(entered);

  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    const double start = s->rch_storage(kReach);
    const double bank_before = s->rch_bank_storage(kReach);
    route(*s);
    double hours = 0.0;
    for (integer h = 1; h <= 24; ++h) hours += s->hyd_hour(2, kOutflow, h);
    expect_close({{"hours against the day", s->hyd_day(2, kOutflow), hours},
                  {"day record", s->hyd_day(2, kOutflow), s->rch_outflow_m3},
                  {"bank return", s->rch_bank_return, 0.1 * (bank_before + s->rch_trans_loss)}});
    // Reach and bank together: what entered and was held = what left, is held, evaporated.
    const double held_before = start + bank_before;
    const double held_after = s->rch_storage(kReach) + s->rch_bank_storage(kReach);
    EXPECT_NEAR(entered + held_before,
                s->rch_outflow_m3 + held_after + s->rch_evap_loss + s->revap_day,
                1e-6 * (entered + held_before));
  }
  EXPECT_EQ(s->rch_velocity(kReach), 0.0f);
}

// A reach that releases nothing keeps the day's routed water, and its hourly records carry
// only the bank's return flow, by a 24th each hour: the hours still add up to the day.
TEST(Rthourly, NoOutflowReachReleasesOnlyTheBankReturnEveryHour) {
  auto s = reach_basin(5.0);
  s->rain_runoff_route_opt = 3;
  s->ch_no_outflow(kReach) = 1;
  s->ch_bank_recession(kReach) = 0.5f;
  s->rch_bank_storage(kReach) = 480.0f;  // 240 m3 return: 10 m3 an hour
  feed_hours(*s, 1000.0);
  s->hyd_day(2, kInflow) = 24000.0f;
  route(*s);
  double hours = 0.0;
  for (integer h = 1; h <= 24; ++h) {
    EXPECT_FLOAT_EQ(s->hyd_hour(2, kOutflow, h), 10.0f) << h;
    hours += s->hyd_hour(2, kOutflow, h);
  }
  EXPECT_FLOAT_EQ(s->hyd_day(2, kOutflow), 240.0f);
  EXPECT_NEAR(hours, 240.0, 1e-3);
  EXPECT_NEAR(s->rch_storage(kReach), 24000.0, 0.01);
}

// The kinetics at a reach water temperature exist for daily steps only; with hourly routing
// code 2 runs the hourly kinetics of code 1 (the basin reader warns of it) rather than none,
// which would send the reach's nutrients, algae and oxygen nowhere: the two codes give the
// same outflow records, and river water entering a reach leaves it with its loads.
TEST(Rthourly, CodeTwoWithHourlyRoutingRunsTheHourlyKinetics) {
  std::unique_ptr<ModelState> runs[2];
  for (const integer code : {1, 2}) {
    auto s = reach_basin(5.0);
    s->rain_runoff_route_opt = 3;
    s->instream_wq_code = code;
    testing::set_water_quality(*s, 24.0f);
    testing::hold_in_reach(*s, testing::kRiverWater);
    s->rch_storage(kReach) = 5000.0f;
    for (integer h = 1; h <= 24; ++h) testing::hourly_inflow(*s, h, 2000.0f, testing::kRiverWater);
    s->hyd_day(2, kInflow) = 48000.0f;
    route(*s);
    for (const integer slot : {4, 5, 6, 7, 13, 14, 15, 16, 17})
      EXPECT_GT(s->hyd_day(slot, kOutflow), 0.0f) << slot;
    runs[code - 1] = std::move(s);
  }
  for (integer slot = 1; slot <= runs[0]->hyd_var_count; ++slot) {
    EXPECT_EQ(runs[1]->hyd_day(slot, kOutflow), runs[0]->hyd_day(slot, kOutflow)) << slot;
    for (integer h = 1; h <= 24; ++h)
      EXPECT_EQ(runs[1]->hyd_hour(slot, kOutflow, h), runs[0]->hyd_hour(slot, kOutflow, h))
          << slot << " hour " << h;
  }
}

// The hours of a reach that releases nothing hold what they would have released: 10000 m3 at
// 1 mg/L of nitrate and 1000 m3 an hour at 2 mg/L (2 kg) give 10000 + 1000 h m3 at the end of
// hour h, and the day ends with 34000 m3 holding 10 + 48 = 58 kg, 58 / 34 mg/L, once the
// hourly mixing sees those volumes; nothing leaves in any hour.
TEST(Rthourly, NoOutflowReachHoldsEachHoursReleaseForTheMixing) {
  auto s = reach_basin(5.0);
  s->rain_runoff_route_opt = 3;
  s->ch_no_outflow(kReach) = 1;
  s->wq_chla_algae_ratio = 50.0f;
  s->rch_storage(kReach) = 10000.0f;
  s->rch_no3(kReach) = 1.0f;
  feed_hours(*s, 1000.0);
  for (integer h = 1; h <= 24; ++h) s->hyd_hour(6, kInflow, h) = 2.0f;
  s->hyd_day(2, kInflow) = 24000.0f;
  s->hyd_day(6, kInflow) = 48.0f;
  route(*s);
  for (integer h = 1; h <= 24; ++h) {
    SCOPED_TRACE(h);
    EXPECT_FLOAT_EQ(s->rch_hr_storage_start(h), 10000.0f + 1000.0f * static_cast<real>(h - 1));
    EXPECT_FLOAT_EQ(s->rch_hr_storage(h), 10000.0f + 1000.0f * static_cast<real>(h));
    EXPECT_EQ(s->rch_hr_outflow(h), 0.0f);
    EXPECT_EQ(s->hyd_hour(2, kOutflow, h), 0.0f);
    EXPECT_EQ(s->hyd_hour(6, kOutflow, h), 0.0f);
  }
  EXPECT_EQ(s->rch_storage(kReach), s->rch_hr_storage(24));
  expect_close({{"storage", s->rch_storage(kReach), 34000.0},
                {"nitrate held", s->rch_no3(kReach), 58.0 / 34.0}});
}

}  // namespace
}  // namespace vorn
