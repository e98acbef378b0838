// The hourly records of a subbasin: its hourly runoff routed through the unit hydrograph with
// the runoff after hour 24 carried into the following days, and the 24 hourly records, which
// carry the day's yield and loads.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/virtual_sub.hpp"
#include "tests/sim/subbasin_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// The subbasin sums the daily reset clears.
void new_day(ModelState& s) {
  for (Array1<real>* sum :
       {&s.sub_precip,    &s.sub_snomelt,  &s.sub_pet,         &s.sub_et,
        &s.sub_sw,        &s.sub_sw_fc,    &s.sub_perc,        &s.sub_runoff_to_channel,
        &s.sub_gwq,       &s.sub_latq,     &s.sub_wyld,        &s.sub_sed_yield,
        &s.sub_orgn,      &s.sub_orgp,     &s.sub_sedp_active, &s.sub_sedp_stable,
        &s.sub_no3_surq,  &s.sub_no3_latq, &s.sub_no3_gwq,     &s.sub_solp_surq,
        &s.sub_solp_gwq,  &s.sub_solpst,   &s.sub_sorpst,      &s.sub_chla,
        &s.sub_cbod,      &s.sub_do,       &s.sub_bact_p,      &s.sub_bact_lp,
        &s.sub_water_temp})
    sum->fill(0.0f);
  s.sub_surq_hourly.fill(0.0f);
  s.sub_water_temp_hr.fill(0.0f);
}

struct HourlyDay {
  real wyld = 0;         // mm
  real sed = 0;          // t
  real bact_p = 0;       // count/ha
  real runoff[25] = {};  // mm in hours 1-24
};

// The day of subbasin `sub`'s one HRU (HRU number `sub`), written at location sub + 1.
void run_day(ModelState& s, integer sub, const HourlyDay& d) {
  s.cmd_arg1 = sub;
  s.cmd_hyd_out = sub + 1;
  s.current_hru = sub;
  s.hru_pos_in_sub = 1;
  s.hru_wyld(sub) = d.wyld;
  s.hru_sed_yield(sub) = d.sed;
  s.bact_p_surq_day = d.bact_p;
  for (integer hour = 1; hour <= 24; ++hour) s.surq_hourly(hour) = d.runoff[hour];
  virtual_sub(s);
}

// Subbasins of 100 ha each, routed hourly through a unit hydrograph of `ordinates` equal
// ordinates; days of 20 and 10 deg C.
std::unique_ptr<ModelState> hourly_basin(integer subbasins, integer ordinates) {
  testing::SubbasinLayout layout;
  for (integer i = 1; i <= subbasins; ++i) layout.hru_ha.push_back({100.0f});
  auto s = testing::subbasin_basin(layout);
  s->rain_runoff_route_opt = 3;
  for (integer i = 1; i <= subbasins; ++i) {
    s->sub_uh_count(i) = ordinates;
    for (integer k = 1; k <= ordinates; ++k)
      s->sub_uh_ordinates(i, k) = 1.0f / static_cast<real>(ordinates);
    s->hru_tmax(i) = 20.0f;
    s->hru_tmin(i) = 10.0f;
  }
  return s;
}

double hourly_sum(const ModelState& s, integer slot, integer location) {
  double sum = 0;
  for (integer hour = 1; hour <= 24; ++hour) sum += s.hyd_hour(slot, location, hour);
  return sum;
}

// 3 mm of runoff in hour 24 through 30 ordinates of 0.1 mm each: hour 24 gets 0.1 mm, and 2.9
// mm fall over the next 29 hours: 24 on day 2, 5 on day 3, of which positions past 49 of the
// carry-over are never read.
TEST(VirtualHourly, UnitHydrographLongerThanADayCarriesItsRunoffIntoTheNextDays) {
  auto s = hourly_basin(1, 30);
  const integer L = 2;

  HourlyDay day1;
  day1.wyld = 3.1f;
  day1.sed = 24.0f;
  day1.bact_p = 3100.0f;
  day1.runoff[24] = 3.0f;
  new_day(*s);
  run_day(*s, 1, day1);
  // Routed 0.1 mm in hour 24, base flow 3.0 mm spread as 0.125 mm an hour; 100 ha.
  for (integer hour = 1; hour <= 24; ++hour) {
    const double mm = hour == 24 ? 0.225 : 0.125;
    expect_values({{"water", s->hyd_hour(2, L, hour), mm * 1000.0},
                   {"sediment", s->hyd_hour(3, L, hour), 24.0 * mm / 3.1},
                   // 310000 counts in 3100 m3: the day's concentration in every hour.
                   {"bacteria", s->hyd_hour(18, L, hour), 100.0}});
  }
  expect_values({{"day water", s->hyd_day(2, L), 3100.0},
                 {"hours' water", hourly_sum(*s, 2, L), 3100.0},
                 {"hours' sediment", hourly_sum(*s, 3, L), 24.0}});
  // Temperature of hour 24's own runoff: air at 15 - 5 cos(3 pi / 4) = 11.4645 deg C.
  EXPECT_NEAR(s->hyd_hour(1, L, 24), 0.75 * (15.0 + 5.0 * std::cos(0.2618 * 9)) + 5.0, 1e-4);
  EXPECT_EQ(s->hyd_hour(1, L, 23), 0.0f);  // no runoff of its own
  for (integer i = 1; i <= 29; ++i) EXPECT_NEAR(s->uh_flow_carryover(1, i), 0.1, 1e-6) << i;
  EXPECT_EQ(s->uh_flow_carryover(1, 30), 0.0f);

  // Day 2, no rain: 24 hours of 0.1 mm carried, 0.6 mm of base flow.
  HourlyDay day2;
  day2.wyld = 3.0f;
  new_day(*s);
  run_day(*s, 1, day2);
  for (integer hour = 1; hour <= 24; ++hour)
    EXPECT_NEAR(s->hyd_hour(2, L, hour), 125.0, 1e-3) << hour;
  for (integer i = 1; i <= 5; ++i) EXPECT_NEAR(s->uh_flow_carryover(1, i), 0.1, 1e-6) << i;
  for (integer i = 6; i <= 49; ++i) EXPECT_EQ(s->uh_flow_carryover(1, i), 0.0f) << i;

  // Day 3: the last 5 hours, 0.5 mm, scaled to the day's 0.4 mm of yield; the other hours
  // carry nothing at all.
  HourlyDay day3;
  day3.wyld = 0.4f;
  day3.sed = 1.0f;
  new_day(*s);
  run_day(*s, 1, day3);
  for (integer hour = 1; hour <= 5; ++hour) {
    EXPECT_NEAR(s->hyd_hour(2, L, hour), 80.0, 1e-3) << hour;
    EXPECT_NEAR(s->hyd_hour(3, L, hour), 0.2, 1e-6) << hour;
  }
  for (integer hour = 6; hour <= 24; ++hour)
    for (integer slot = 1; slot <= 33; ++slot)
      EXPECT_EQ(s->hyd_hour(slot, L, hour), 0.0f) << hour << " " << slot;
  for (integer i = 1; i <= 49; ++i) EXPECT_EQ(s->uh_flow_carryover(1, i), 0.0f) << i;
}

// Runoff of several days through a 49-hour unit hydrograph: what is routed plus what is still
// carried over equals the runoff that came in.
TEST(VirtualHourly, RoutedAndCarriedRunoffAddUpToTheRunoff) {
  auto s = hourly_basin(1, 49);
  double runoff_in = 0, routed = 0;
  for (integer day = 1; day <= 5; ++day) {
    HourlyDay d;
    d.wyld = 100.0f;  // more than any day's routed runoff
    if (day <= 4)
      for (integer hour = 1; hour <= 24; ++hour) {
        d.runoff[hour] = static_cast<real>((hour * 7 + day * 3) % 11) * 0.5f;
        runoff_in += d.runoff[hour];
      }
    new_day(*s);
    run_day(*s, 1, d);
    for (integer hour = 1; hour <= 24; ++hour) routed += s->sub_surq_hourly(1, hour);
    expect_values({{"hours' water", hourly_sum(*s, 2, 2), s->hyd_day(2, 2)}});
  }
  double carried = 0;
  for (integer i = 1; i <= 49; ++i) carried += s->uh_flow_carryover(1, i);
  EXPECT_NEAR(routed + carried, runoff_in, 1e-5 * runoff_in);
  EXPECT_GT(carried, 0.0);
}

// Routed runoff beyond the day's yield: the hours are scaled down to the yield, so hourly
// routing receives exactly the day's water and loads.
TEST(VirtualHourly, HoursCarryNoMoreThanTheDaysYield) {
  auto s = hourly_basin(1, 30);
  HourlyDay day1;
  day1.wyld = 3.1f;
  day1.runoff[24] = 3.0f;
  new_day(*s);
  run_day(*s, 1, day1);

  HourlyDay day2;  // 2.4 mm routed, 1.2 mm of yield
  day2.wyld = 1.2f;
  day2.sed = 6.0f;
  day2.bact_p = 1200.0f;
  new_day(*s);
  run_day(*s, 1, day2);
  for (integer hour = 1; hour <= 24; ++hour) {
    expect_values({{"water", s->hyd_hour(2, 2, hour), 50.0},
                   {"sediment", s->hyd_hour(3, 2, hour), 0.25},
                   {"bacteria", s->hyd_hour(18, 2, hour), 100.0}});
  }
  expect_values({{"hours' water", hourly_sum(*s, 2, 2), s->hyd_day(2, 2)},
                 {"hours' sediment", hourly_sum(*s, 3, 2), 6.0}});
}

// A day of 0.001 mm of yield or less with carried runoff: its water in the hours, no loads.
TEST(VirtualHourly, TinyYieldCarriesWaterButNoLoads) {
  auto s = hourly_basin(1, 30);
  HourlyDay day1;
  day1.wyld = 3.1f;
  day1.runoff[24] = 3.0f;
  new_day(*s);
  run_day(*s, 1, day1);
  HourlyDay day2;
  day2.wyld = 0.0005f;
  day2.sed = 2.0f;
  new_day(*s);
  run_day(*s, 1, day2);
  expect_values({{"hours' water", hourly_sum(*s, 2, 2), 0.5}});
  for (integer hour = 1; hour <= 24; ++hour) {
    EXPECT_GT(s->hyd_hour(2, 2, hour), 0.0f);
    EXPECT_EQ(s->hyd_hour(3, 2, hour), 0.0f);
    EXPECT_EQ(s->hyd_hour(18, 2, hour), 0.0f);
  }
}

// One ordinate of 1: each hour's routed runoff is its own, nothing is carried; an hour of 0.1
// mm or less has no temperature.
TEST(VirtualHourly, SingleOrdinatePassesTheHoursThrough) {
  auto s = hourly_basin(1, 1);
  HourlyDay d;
  d.wyld = 2.0f;
  d.runoff[5] = 0.05f;
  d.runoff[16] = 1.0f;
  new_day(*s);
  run_day(*s, 1, d);
  expect_values({{"hour 5", s->sub_surq_hourly(1, 5), 0.05},
                 {"hour 16", s->sub_surq_hourly(1, 16), 1.0},
                 // 0.95 mm of base flow, 0.0395833 mm an hour.
                 {"hour 5 water", s->hyd_hour(2, 2, 5), (0.95 / 24 + 0.05) * 1000.0},
                 {"hour 16 temperature", s->hyd_hour(1, 2, 16),
                  0.75 * (15.0 + 5.0 * std::cos(0.2618)) + 5.0}});
  EXPECT_EQ(s->hyd_hour(1, 2, 5), 0.0f);
  for (integer i = 1; i <= 49; ++i) EXPECT_EQ(s->uh_flow_carryover(1, i), 0.0f);
}

// Each subbasin carries its own runoff over.
TEST(VirtualHourly, SubbasinsCarryOverApart) {
  auto s = hourly_basin(2, 30);
  HourlyDay wet;
  wet.wyld = 3.1f;
  wet.runoff[24] = 3.0f;
  HourlyDay dry;
  dry.wyld = 0.24f;
  new_day(*s);
  run_day(*s, 1, wet);
  run_day(*s, 2, dry);
  new_day(*s);
  run_day(*s, 1, dry);
  run_day(*s, 2, dry);
  for (integer hour = 1; hour <= 24; ++hour) {
    EXPECT_NEAR(s->hyd_hour(2, 3, hour), 10.0, 1e-4) << hour;  // 0.01 mm an hour on 100 ha
    EXPECT_EQ(s->sub_surq_hourly(2, hour), 0.0f);
  }
  for (integer i = 1; i <= 49; ++i) EXPECT_EQ(s->uh_flow_carryover(2, i), 0.0f);
  EXPECT_NEAR(s->uh_flow_carryover(1, 1), 0.1, 1e-6);
}

// Without hourly routing nothing hourly is touched.
TEST(VirtualHourly, DailyRoutingLeavesTheHourlyStoreAlone) {
  auto s = hourly_basin(1, 30);
  s->rain_runoff_route_opt = 2;
  s->hyd_hour.fill(5.0f);
  HourlyDay d;
  d.wyld = 3.0f;
  d.runoff[24] = 3.0f;
  new_day(*s);
  run_day(*s, 1, d);
  EXPECT_EQ(s->hyd_hour(2, 2, 24), 5.0f);
  EXPECT_EQ(s->uh_flow_carryover(1, 1), 0.0f);
  EXPECT_EQ(s->hru_tair_tmax_hold(1), 0.0f);
}

}  // namespace
}  // namespace vorn
