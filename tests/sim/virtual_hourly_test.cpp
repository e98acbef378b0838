// The hourly records of a subbasin: its hourly runoff routed through the unit hydrograph with
// the runoff after hour 24 carried into the following days, and the 24 hourly records, which
// carry the day's yield and loads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// The day of HRU j at position pos of subbasin 1 (location 2).
void run_hru(ModelState& s, integer j, integer pos, const HourlyDay& d) {
  s.cmd_arg1 = 1;
  s.cmd_hyd_out = 2;
  s.current_hru = j;
  s.hru_pos_in_sub = pos;
  s.hru_wyld(j) = d.wyld;
  s.hru_sed_yield(j) = d.sed;
  s.bact_p_surq_day = d.bact_p;
  for (integer hour = 1; hour <= 24; ++hour) s.surq_hourly(hour) = d.runoff[hour];
  virtual_sub(s);
}

// Air temperature of an hour on a day like the one before: the cosine between tn at hour 3
// and tx at hour 15.
double air(double tx, double tn, int hour) {
  return 0.5 * (tx + tn) + 0.5 * (tx - tn) * std::cos(0.2618 * (hour - 15));
}

// A subbasin of 400 ha with HRUs of 100 and 300 ha (shares 0.1 and 0.3 of the watershed, 0.25
// and 0.75 of the subbasin), a unit hydrograph of ordinates 0.5, 0.3 and 0.2.
// Hour 10: 2 and 1 mm of runoff, (0.2 + 0.3) / 0.4 = 1.25 mm over the subbasin; hour 23: 4 mm
// on the second HRU, 3 mm. Routed: hours 10-12 get 0.625, 0.375, 0.25 mm, hours 23-24 1.5 and
// 0.9 mm, and 0.6 mm falls in hour 1 of the next day. The yields of 10 and 20 mm make 17.5 mm
// over the land: 3.65 mm routed, 13.85 mm of base flow.
TEST(VirtualHourly, TwoHrusRoutedHourByHourCarryTheDaysRecord) {
  auto s = testing::subbasin_basin({{{100.0f, 300.0f}}});
  s->rain_runoff_route_opt = 3;
  s->sub_uh_count(1) = 3;
  s->sub_uh_ordinates(1, 1) = 0.5f;
  s->sub_uh_ordinates(1, 2) = 0.3f;
  s->sub_uh_ordinates(1, 3) = 0.2f;
  const double tx[] = {0, 20.0, 30.0}, tn[] = {0, 10.0, 10.0};
  for (integer j = 1; j <= 2; ++j) {
    s->hru_tmax(j) = s->hru_tair_tmax_hold(j) = static_cast<real>(tx[j]);
    s->hru_tmin(j) = s->hru_tair_tmin_hold(j) = static_cast<real>(tn[j]);
  }
  HourlyDay first, second;
  first.wyld = 10.0f;
  first.sed = 5.0f;
  first.bact_p = 1000.0f;
  first.runoff[10] = 2.0f;
  second.wyld = 20.0f;
  second.sed = 7.0f;
  second.bact_p = 400.0f;
  second.runoff[10] = 1.0f;
  second.runoff[23] = 4.0f;
  new_day(*s);
  run_hru(*s, 1, 1, first);
  run_hru(*s, 2, 2, second);

  const integer L = 2;
  // Within the rounding of the single-precision chain of shares, routing and base flow.
  const testing::ValueCheck within{3e-6, 1.0};
  double routed[25] = {};
  routed[10] = 0.625;
  routed[11] = 0.375;
  routed[12] = 0.25;
  routed[23] = 1.5;
  routed[24] = 0.9;
  // Runoff temperature of an HRU's hour, weighted within the subbasin by runoff x share.
  auto tw = [&](integer j, int hour) { return 0.75 * air(tx[j], tn[j], hour) + 5.0; };
  double temperature[25] = {};
  temperature[10] = (tw(1, 10) * 2.0 * 0.25 + tw(2, 10) * 1.0 * 0.75) / 1.25;
  temperature[23] = tw(2, 23);
  // 550 count/ha over 400 ha in 70000 m3.
  const double bacteria = 400.0 * (1000.0 * 0.1 + 400.0 * 0.3) / 0.4 / 70000.0;
  for (integer hour = 1; hour <= 24; ++hour) {
    SCOPED_TRACE(hour);
    const double mm = 13.85 / 24.0 + routed[hour];
    within({{"water", s->hyd_hour(2, L, hour), 4000.0 * mm},
            {"temperature", s->hyd_hour(1, L, hour), temperature[hour]},
            {"sediment", s->hyd_hour(3, L, hour), 12.0 * mm / 17.5},
            {"bacteria", s->hyd_hour(18, L, hour), bacteria}});
  }
  // Every amount of the day is in its hours, and nothing in the slots without data.
  for (integer slot : {2, 3, 4, 5, 6, 7, 11, 12, 13, 16, 17})
    within({{"slot " + std::to_string(slot), hourly_sum(*s, slot, L), s->hyd_day(slot, L)}});
  for (integer slot : {8, 9, 10, 14, 15, 20, 21, 22, 23, 33})
    EXPECT_EQ(hourly_sum(*s, slot, L), 0.0) << slot;
  expect_values({{"carried", s->uh_flow_carryover(1, 1), 0.6}});
  EXPECT_EQ(s->uh_flow_carryover(1, 2), 0.0f);

  // Next day, no runoff, 2 and 4 mm of yield: 3.5 mm, of which 0.6 mm arrives in hour 1.
  first = HourlyDay{};
  first.wyld = 2.0f;
  second = HourlyDay{};
  second.wyld = 4.0f;
  new_day(*s);
  run_hru(*s, 1, 1, first);
  run_hru(*s, 2, 2, second);
  for (integer hour = 1; hour <= 24; ++hour)
    within({{"day 2 water", s->hyd_hour(2, L, hour),
             4000.0 * (2.9 / 24.0 + (hour == 1 ? 0.6 : 0.0))}});
  expect_values({{"day 2 hours' water", hourly_sum(*s, 2, L), 14000.0}});
  for (integer i = 1; i <= 49; ++i) EXPECT_EQ(s->uh_flow_carryover(1, i), 0.0f) << i;
}

// The hourly thresholds, on a subbasin that is the whole watershed (shares of 1, so the depths
// are the HRU's exactly): an hour's runoff temperature needs more than 0.1 mm of its own
// runoff; the hours carry loads only with more than 0.001 mm of yield in the day.
TEST(VirtualHourly, ThresholdsOfTheHours) {
  const real tenth = 0.1f, thousandth = 0.001f;
  for (real runoff : {tenth, std::nextafter(tenth, 1.0f)}) {
    auto s = testing::subbasin_basin({{{1000.0f}}});
    s->rain_runoff_route_opt = 3;
    s->sub_uh_count(1) = 1;
    s->sub_uh_ordinates(1, 1) = 1.0f;
    s->hru_tmax(1) = s->hru_tair_tmax_hold(1) = 20.0f;
    s->hru_tmin(1) = s->hru_tair_tmin_hold(1) = 20.0f;  // 20 deg C all day: water at 20
    HourlyDay d;
    d.wyld = 1.0f;
    d.runoff[15] = runoff;
    new_day(*s);
    run_hru(*s, 1, 1, d);
    EXPECT_NEAR(s->hyd_hour(1, 2, 15), runoff > tenth ? 20.0 : 0.0, 1e-5) << runoff;
  }
  for (real yield : {thousandth, std::nextafter(thousandth, 1.0f)}) {
    auto s = testing::subbasin_basin({{{1000.0f}}});
    s->rain_runoff_route_opt = 3;
    s->sub_uh_count(1) = 1;
    s->sub_uh_ordinates(1, 1) = 1.0f;
    HourlyDay d;
    d.wyld = yield;
    d.sed = 2.4f;
    new_day(*s);
    run_hru(*s, 1, 1, d);
    // All base flow: a 24th of the day's water and, above the threshold, of its sediment.
    for (integer hour = 1; hour <= 24; ++hour) {
      EXPECT_GT(s->hyd_hour(2, 2, hour), 0.0f);
      EXPECT_NEAR(s->hyd_hour(3, 2, hour), yield > thousandth ? 0.1 : 0.0, 1e-6) << yield;
    }
  }
}

// A subbasin all of open water routed hourly: no land, no yield, so no water in any hour, even
// with runoff carried from the day before.
TEST(VirtualHourly, SubbasinOfOpenWaterOnlyHasDryHours) {
  auto s = hourly_basin(1, 30);
  HourlyDay wet;
  wet.wyld = 3.1f;
  wet.runoff[24] = 3.0f;
  new_day(*s);
  run_day(*s, 1, wet);
  s->sub_land_frac(1) = 0.0f;
  HourlyDay lake;
  lake.sed = 1.0f;
  new_day(*s);
  run_day(*s, 1, lake);
  for (integer hour = 1; hour <= 24; ++hour)
    for (integer slot = 1; slot <= 33; ++slot)
      EXPECT_EQ(s->hyd_hour(slot, 2, hour), 0.0f) << hour << " " << slot;
}

}  // namespace
}  // namespace vorn
