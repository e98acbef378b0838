// Hourly Muskingum routing: coefficients and outflows of a day's hours by hand, the first
// hour of the simulation, the memory across midnight, a release beyond the water held with
// the losses limited to the water there is, and still hours without losses.
#include <gtest/gtest.h>

#include <cmath>

#include "routing/routing.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kInflow;
using testing::kReach;
using testing::reach_basin;

constexpr testing::ValueCheck expect_close{1e-5, 1.0};

// K = 1 x 1 h + 0 x the 0.1-bankfull constant, X = 0.25, a step of 1 h: D = 2 x 1 x 0.75 + 1
// = 2.5, C1 = (1 - 0.5) / 2.5 = 0.2, C2 = (1 + 0.5) / 2.5 = 0.6, C3 = (1.5 - 1) / 2.5 = 0.2,
// and with a bankfull flow of 2 m3/s over 5 km C4 = 2 x 5 / 2.5 = 4. No losses.
std::unique_ptr<ModelState> hourly_musk_basin() {
  auto s = reach_basin(5.0);
  s->rain_runoff_route_opt = 3;
  s->routing_method = 1;
  s->bsn_msk_co1 = 1.0f;
  s->bsn_msk_co2 = 0.0f;
  s->bsn_msk_x = 0.25f;
  s->ch_geom_table(10, kReach) = 1.0f;
  s->ch_geom_table(5, kReach) = 2.0f;
  for (integer h = 1; h <= 24; ++h) s->hyd_hour(2, kInflow, h) = 1000.0f;
  return s;
}

// 1000 m3 every hour into a reach holding 5000 m3, yesterday's last hour having taken in
// 1000 and released 500: O(h) = 0.2 x 1000 + 0.6 x 1000 + 0.2 x O(h - 1) = 800 + 0.2 O(h - 1),
// so O(h) = 1000 - 500 x 0.2^h: 900, 980, 996, ...; over the day 24000 - 500 x 0.2 (1 -
// 0.2^24) / 0.8 = 23875, leaving 5000 + 24000 - 23875 = 5125 m3 in the reach.
TEST(Rthmusk, HoursOfADayByHand) {
  auto s = hourly_musk_basin();
  s->rch_storage(kReach) = 5000.0f;
  s->rch_musk_prev_in(kReach) = 1000.0f;
  s->rch_musk_prev_out(kReach) = 500.0f;
  testing::route_water_only(*s, rthmusk);

  double stored = 5000.0;
  for (integer h = 1; h <= 24; ++h) {
    SCOPED_TRACE(h);
    const double out = 1000.0 - 500.0 * std::pow(0.2, h);
    stored += 1000.0 - out;
    expect_close({{"outflow", s->rch_hr_outflow(h), out},
                  {"storage", s->rch_hr_storage(h), stored},
                  {"storage at the start", s->rch_hr_storage_start(h), stored - 1000.0 + out}});
  }
  expect_close({{"day outflow", s->rch_outflow_m3, 23875.0},
                {"reach storage", s->rch_storage(kReach), 5125.0},
                {"memory in", s->rch_musk_prev_in(kReach), 1000.0},
                {"memory out", s->rch_musk_prev_out(kReach), s->rch_hr_outflow(24)}});
  EXPECT_EQ(s->rch_trans_loss, 0.0f);
  EXPECT_EQ(s->rch_velocity(kReach), 0.0f);

  // The next day's hour 1 continues from hour 24: 800 + 0.2 x O(24).
  testing::route_water_only(*s, rthmusk);
  expect_close({{"next day's hour 1", s->rch_hr_outflow(1), 1000.0 - 500.0 * std::pow(0.2, 25)},
                {"next day's start", s->rch_hr_storage_start(1), 5125.0}});
}

// The memory holds each hour's Muskingum outflow before the bed and the air take their
// losses, so the releases of the day above are the same with a leaking bed: they add up to
// the 23875 m3 worked out there, of which the hours' outflows and the losses are the parts,
// and hour 24 leaves 1000 - 500 x 0.2^24 m3 in the memory.
TEST(Rthmusk, TheMemoryHoldsTheOutflowBeforeTheLosses) {
  auto s = hourly_musk_basin();
  s->ch_hyd_cond(2, kReach) = 2.0f;
  s->sub_pet(kReach) = 12.0f;
  s->rch_storage(kReach) = 5000.0f;
  s->rch_musk_prev_in(kReach) = 1000.0f;
  s->rch_musk_prev_out(kReach) = 500.0f;
  testing::route_water_only(*s, rthmusk);
  EXPECT_GT(s->rch_trans_loss, 0.0f);
  EXPECT_GT(s->rch_evap_loss, 0.0f);
  expect_close({{"released", s->rch_outflow_m3 + s->rch_trans_loss + s->rch_evap_loss, 23875.0},
                {"memory out", s->rch_musk_prev_out(kReach), 1000.0 - 500.0 * std::pow(0.2, 24)},
                {"memory in", s->rch_musk_prev_in(kReach), 1000.0}});
}

// On the first day of the simulation only hour 1 takes the storage S = 5000 for the previous
// hour and adds C4: 0.2 x 1000 + (0.6 + 0.2) x 5000 + 4 = 4204, leaving 1796; hour 2 uses hour
// 1: 0.2 x 1000 + 0.6 x 1000 + 0.2 x 4204 = 1640.8, leaving 1155.2.
TEST(Rthmusk, OnlyTheFirstHourOfTheSimulationUsesTheStorage) {
  auto s = hourly_musk_basin();
  s->sim_day = s->year_first_day;
  s->rch_storage(kReach) = 5000.0f;
  s->rch_musk_prev_in(kReach) = 77.0f;
  s->rch_musk_prev_out(kReach) = 99.0f;
  testing::route_water_only(*s, rthmusk);
  expect_close({{"hour 1 outflow", s->rch_hr_outflow(1), 4204.0},
                {"hour 1 storage", s->rch_hr_storage(1), 1796.0},
                {"hour 2 outflow", s->rch_hr_outflow(2), 1640.8},
                {"hour 2 storage", s->rch_hr_storage(2), 1155.2}});
}

// With K = 0 (C1 = C2 = 1, C3 = -1) hour 1 releases 0 + 10000 - 0 from a reach holding
// 100 m3 and fed nothing: only the 100 m3 there are leave, the storage ends at 0 and the
// memory keeps the 10000. A bed that could take 10 mm/h x 5 km x its ~6 m of perimeter, far
// more than 100 m3, takes no more than the 100 m3 the hour holds. Hour 2 releases
// 0 + 0 - 10000, clipped to 0.
TEST(Rthmusk, AReleaseBeyondTheWaterHeldTakesOnlyThatWater) {
  for (const double hyd_cond : {0.0, 10.0}) {
    SCOPED_TRACE(hyd_cond);
    auto s = hourly_musk_basin();
    s->bsn_msk_co1 = 0.0f;
    s->ch_hyd_cond(2, kReach) = static_cast<real>(hyd_cond);
    s->sub_pet(kReach) = 24.0f;
    for (integer h = 1; h <= 24; ++h) s->hyd_hour(2, kInflow, h) = 0.0f;
    s->rch_storage(kReach) = 100.0f;
    s->rch_musk_prev_in(kReach) = 10000.0f;
    testing::route_water_only(*s, rthmusk);
    EXPECT_NEAR(s->rch_hr_outflow(1) + s->rch_trans_loss + s->rch_evap_loss, 100.0, 1e-4);
    EXPECT_EQ(s->rch_hr_storage(1), 0.0f);
    EXPECT_EQ(s->rch_hr_outflow(2), 0.0f);
    if (hyd_cond > 0.0) EXPECT_FLOAT_EQ(s->rch_trans_loss, 100.0f);
    EXPECT_NEAR(s->rch_outflow_m3 + s->rch_storage(kReach) + s->rch_trans_loss + s->rch_evap_loss,
                100.0, 1e-4);
    EXPECT_EQ(s->rch_musk_prev_out(kReach), 0.0f);
  }
}

// An hour whose Manning flow is 0.0001 m3/s or less has no travel time and loses nothing: a
// reach holding 0.5 m3 over 5 km (0.0001 m2 of section) with a bed that would drink it.
// Muskingum with K = 0 passes the previous hour's 0.5 m3 on in hour 1.
TEST(Rthmusk, AStillHourHasNoTravelTimeAndNoLosses) {
  auto s = hourly_musk_basin();
  s->bsn_msk_co1 = 0.0f;
  s->ch_hyd_cond(2, kReach) = 100.0f;
  s->sub_pet(kReach) = 24.0f;
  for (integer h = 1; h <= 24; ++h) s->hyd_hour(2, kInflow, h) = 0.0f;
  s->rch_storage(kReach) = 0.5f;
  s->rch_musk_prev_in(kReach) = 0.5f;
  testing::route_water_only(*s, rthmusk);
  EXPECT_LE(s->rch_hr_flow_rate(1), 0.0001f);
  EXPECT_EQ(s->rch_hr_travel_time(1), 0.0f);
  EXPECT_EQ(s->rch_travel_time, 0.0f);
  EXPECT_EQ(s->rch_trans_loss, 0.0f);
  EXPECT_EQ(s->rch_evap_loss, 0.0f);
  EXPECT_FLOAT_EQ(s->rch_outflow_m3, 0.5f);
}

// Days of a constant inflow with losses through Muskingum hours: every hour and the day
// close their water (inflow + storage before = outflow + storage after + losses), the day's
// outflow is the sum of its hours and the storage carries across midnight.
TEST(Rthmusk, WaterClosesEveryDayWithLosses) {
  auto s = hourly_musk_basin();
  s->bsn_msk_co1 = 3.0f;
  s->ch_hyd_cond(2, kReach) = 1.0f;
  s->sub_pet(kReach) = 5.0f;
  for (int day = 1; day <= 5; ++day) {
    SCOPED_TRACE(day);
    const double start = s->rch_storage(kReach);
    testing::route_water_only(*s, rthmusk);
    EXPECT_EQ(s->rch_hr_storage_start(1), static_cast<real>(start));
    double hours = 0.0;
    for (integer h = 1; h <= 24; ++h) {
      EXPECT_GE(s->rch_hr_outflow(h), 0.0f) << h;
      EXPECT_GE(s->rch_hr_storage(h), 0.0f) << h;
      hours += s->rch_hr_outflow(h);
    }
    expect_close({{"hours", s->rch_outflow_m3, hours}});
    EXPECT_GT(s->rch_trans_loss, 0.0f);
    EXPECT_NEAR(24000.0 + start,
                s->rch_outflow_m3 + s->rch_storage(kReach) + s->rch_trans_loss + s->rch_evap_loss,
                1e-6 * (24000.0 + start));
  }
}

}  // namespace
}  // namespace vorn
