// Sediment of a reach hour by hour: the transport step of each hour by hand, the sediment
// stored from hour to hour and across midnight, hours without flow that keep what enters,
// the channel cutting down on the day's totals, the pass-through of a reach fed by its own
// location, and the sediment balance of whole routed days.
#include <gtest/gtest.h>

#include <cmath>

#include "routing/routing.hpp"
#include "tests/routing/reach_fixture.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::kInflow;
using testing::kReach;
using testing::reach_basin;

// Reach 1 of the fixture, 2 km long, with a fifth of the inflow diverted; peak rate twice the
// mean; capacity 1e-4 v^1.5 t/m3; erodibility 0.5 and cover 0.4. Every hour dry unless a test
// gives it water.
std::unique_ptr<ModelState> sediment_reach() {
  auto s = reach_basin(2.0);
  s->rain_runoff_route_opt = 3;
  s->cmd_real_arg = 0.2f;
  s->bsn_ch_peak_rate_adj = 2.0f;
  s->bsn_sed_transport_coef = 0.0001f;
  s->bsn_sed_transport_exp = 1.5f;
  s->channel_degradation_code = 0;
  s->ch_erodibility(kReach) = 0.5f;
  s->ch_cover(kReach) = 0.4f;
  s->ch_depth_init(kReach) = s->ch_depth(kReach);
  s->ch_width_init(kReach) = s->ch_width(2, kReach);
  s->ch_slope_init(kReach) = s->ch_slope(2, kReach);
  s->ch_length_init(kReach) = s->ch_length(kReach);
  s->ch_width_depth_ratio(kReach) = 8.0f;
  rchinit(*s);
  return s;
}

// Hour h after routing: outflow 3600 m3 and storage 6400 m3 (V = 10000 m3) at 1 m3/s through
// 2 m2, 0.5 m deep; sediment entering the inflow record, t.
void flowing_hour(ModelState& s, integer h, real sed_record, real area = 2.0f) {
  s.rch_hr_outflow(h) = 3600.0f;
  s.rch_hr_storage(h) = 6400.0f;
  s.rch_hr_flow_rate(h) = 1.0f;
  s.rch_hr_flow_area(h) = area;
  s.rch_hr_depth(h) = 0.5f;
  s.hyd_hour(3, kInflow, h) = sed_record;
}

// Peak 2 m3/s over 2 m2 is 1 m/s: capacity 1e-4 t/m3, 1 t in the hour's 10000 m3.
//  - hour 1: E = 0.8 x 2.5 = 2 t, B = 1 t held: M = 3 t, 2 t settle, 1 t stays in the water,
//    of which 3600/10000 leave: 0.36 t out, 0.64 t stored;
//  - hour 2: nothing enters, M = 0.64 t, spare capacity 0.36 t erodes 0.36 x 0.5 x 0.4 =
//    0.072 t: 0.712 t, of which 0.25632 t leave and 0.45568 t stay;
//  - hours 3 to 23 are dry: they keep 0.45568 t plus what enters, 0.8 x 0.05 t in hour 10;
//  - hour 24: a 0.005 m2 section moves sediment as at 0.01 m/s: capacity 1e-4 x 0.001 =
//    1e-7 t/m3, 0.001 t in the hour's water against M = 0.49568 t: 0.49468 t settle, 0.00036 t
//    leave and 0.00064 t stay.
TEST(Rthsed, HoursOfADayByHandWithDryHoursKeepingTheirSediment) {
  auto s = sediment_reach();
  s->rch_sed_storage(kReach) = 1.0f;
  flowing_hour(*s, 1, 2.5f);
  flowing_hour(*s, 2, 0.0f);
  s->hyd_hour(3, kInflow, 10) = 0.05f;
  flowing_hour(*s, 24, 0.0f, 0.005f);
  rthsed(*s);

  expect_values({{"hour 1 out", s->rch_hr_sed_out(1), 0.36},
                 {"hour 1 stored", s->rch_hr_sed_storage(1), 0.64},
                 {"hour 2 out", s->rch_hr_sed_out(2), 0.25632},
                 {"hour 2 stored", s->rch_hr_sed_storage(2), 0.45568},
                 {"hour 9 stored", s->rch_hr_sed_storage(9), 0.45568},
                 {"hour 10 stored", s->rch_hr_sed_storage(10), 0.49568},
                 {"hour 23 stored", s->rch_hr_sed_storage(23), 0.49568},
                 {"hour 24 out", s->rch_hr_sed_out(24), 0.00036},
                 {"hour 24 stored", s->rch_hr_sed_storage(24), 0.00064},
                 {"day out", s->rch_sed_out, 0.36 + 0.25632 + 0.00036},
                 {"reach stored", s->rch_sed_storage(kReach), 0.00064},
                 {"channel peak rate", s->peak_runoff_rate, 2.0}});
  for (integer h = 3; h <= 23; ++h) EXPECT_EQ(s->rch_hr_sed_out(h), 0.0f) << h;
  // In + held = out + stored + settled - eroded: 2 + 0.04 + 1 against 0.61668 + 0.00064 +
  // (2 + 0.49468) - 0.072.
  EXPECT_NEAR(2.04 + 1.0, 0.61668 + 0.00064 + 2.49468 - 0.072, 1e-9);
}

// An hour without outflow, without depth, or with 0.01 m3 of water or less moves nothing:
// the sediment entering joins what the reach held and is carried to the next hour and, from
// hour 24, to the next day. The next day's first flowing hour takes it all: M = 3 t as in
// hour 1 above.
TEST(Rthsed, AnHourThatCarriesNothingStoresTheEnteringSedimentForTheNextHour) {
  struct Case {
    const char* about;
    real outflow, storage, depth;
  };
  const Case cases[] = {{"no outflow", 0.0f, 6400.0f, 0.5f},
                        {"no depth", 3600.0f, 6400.0f, 0.0f},
                        {"0.01 m3 of water", 0.004f, 0.006f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    auto s = sediment_reach();
    s->channel_degradation_code = 1;
    s->rch_sed_storage(kReach) = 1.0f;
    s->rch_hr_outflow(1) = c.outflow;
    s->rch_hr_storage(1) = c.storage;
    s->rch_hr_depth(1) = c.depth;
    s->rch_hr_flow_area(1) = 2.0f;
    s->rch_hr_flow_rate(1) = 1.0f;
    s->hyd_hour(3, kInflow, 1) = 1.25f;
    s->hyd_hour(3, kInflow, 2) = 1.25f;
    rthsed(*s);
    EXPECT_EQ(s->rch_sed_out, 0.0f);
    EXPECT_EQ(s->peak_runoff_rate, 0.0f);
    expect_values({{"hour 1", s->rch_hr_sed_storage(1), 2.0},
                   {"hour 2", s->rch_hr_sed_storage(2), 3.0},
                   {"hour 24", s->rch_hr_sed_storage(24), 3.0},
                   {"reach", s->rch_sed_storage(kReach), 3.0}});
    EXPECT_EQ(s->ch_depth(kReach), 1.0f);

    rchinit(*s);
    for (integer h = 1; h <= 24; ++h) s->hyd_hour(3, kInflow, h) = 0.0f;
    flowing_hour(*s, 1, 0.0f);
    rthsed(*s);
    expect_values({{"next day out", s->rch_sed_out, 0.36},
                   {"next day stored", s->rch_sed_storage(kReach), 0.64}});
  }
}

// The channel cuts down on the day's totals, whether or not an hour moved sediment: a mean
// depth of 1.5 m, slope 0.001 and erodibility 0.5 cut 0.26895 m when the day's outflow and
// storage pass 1400000 m3, and nothing at exactly 1400000 m3.
TEST(Rthsed, TheChannelCutsDownOnTheDaysTotals) {
  for (const real storage : {500000.0f, 400000.0f}) {
    SCOPED_TRACE(storage);
    auto s = sediment_reach();
    s->channel_degradation_code = 1;
    s->rch_outflow_m3 = 1000000.0f;
    s->rch_storage(kReach) = storage;
    s->rch_flow_depth = 1.5f;
    rthsed(*s);
    const bool cuts = storage > 400000.0f;
    const testing::ValueCheck relative{2e-6, 1e-12};
    relative({{"depth", s->ch_depth(kReach), cuts ? 1.26895 : 1.0},
              {"width", s->ch_width(2, kReach), cuts ? 8.0 * 1.26895 : 10.0},
              {"slope", s->ch_slope(2, kReach), cuts ? 0.001 - 0.26895 / 2000.0 : 0.001}});
  }
}

// A reach fed by its own location passes the hour's sediment of each hour with outflow and
// depth on unchanged (less the diverted fifth); an hour without keeps it in the reach.
// Hours 1 to 6 bring sediment but no water into an empty reach; hours 7 to 24 bring both.
TEST(Rthsed, AReachFedByItsOwnLocationPassesFlowingHoursAndKeepsDryOnes) {
  auto s = sediment_reach();
  s->cmd_arg2 = kReach;
  s->rch_sed_storage(kReach) = 3.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->hyd_hour(2, kReach, h) = h >= 7 ? 5000.0f : 0.0f;
    s->hyd_hour(3, kReach, h) = 0.5f;
  }
  route(*s);
  for (integer h = 1; h <= 6; ++h) EXPECT_EQ(s->rch_hr_sed_out(h), 0.0f) << h;
  for (integer h = 7; h <= 24; ++h) EXPECT_FLOAT_EQ(s->rch_hr_sed_out(h), 0.4f) << h;
  expect_values(
      {{"out", s->rch_sed_out, 18 * 0.4}, {"stored", s->rch_sed_storage(kReach), 3.0 + 6 * 0.4}});
}

// Whole routed days with hourly routing and sediment that neither settles nor erodes (a
// capacity far above any load, a channel that does not erode): every ton that enters leaves
// or stays in the reach, hour by hour and day by day, through dry hours (the first half of
// day 1, whatever of the even days the reach has drained) and across midnight.
TEST(Rthsed, SedimentOfRoutedDaysIsConservedWithoutSettlingOrErosion) {
  auto s = sediment_reach();
  s->cmd_real_arg = 0.0f;
  s->bsn_sed_transport_coef = 1000000.0f;
  s->bsn_sed_transport_exp = 1.0f;
  s->ch_erodibility(kReach) = 0.0f;
  s->rch_sed_storage(kReach) = 2.0f;
  double held = 2.0;
  for (int day = 1; day <= 4; ++day) {
    SCOPED_TRACE(day);
    double entered = 0.0;
    for (integer h = 1; h <= 24; ++h) {
      // Water in the second half of odd days only; sediment every hour.
      const bool wet = day % 2 == 1 && h > 12;
      s->hyd_hour(2, kInflow, h) = wet ? 3000.0f : 0.0f;
      s->hyd_hour(3, kInflow, h) = 0.25f * static_cast<real>(1 + h % 3);
      entered += s->hyd_hour(3, kInflow, h);
    }
    route(*s);
    double hours_out = 0.0;
    double hour_held = held;
    for (integer h = 1; h <= 24; ++h) {
      const double in = s->hyd_hour(3, kInflow, h);
      EXPECT_NEAR(hour_held + in, s->rch_hr_sed_out(h) + s->rch_hr_sed_storage(h),
                  1e-6 * (hour_held + in))
          << h;
      if (day == 1 && h <= 12) EXPECT_EQ(s->rch_hr_sed_out(h), 0.0f) << h;
      if (day == 1 && h > 12) EXPECT_GT(s->rch_hr_sed_out(h), 0.0f) << h;
      hour_held = s->rch_hr_sed_storage(h);
      hours_out += s->rch_hr_sed_out(h);
    }
    EXPECT_NEAR(held + entered, s->rch_sed_out + s->rch_sed_storage(kReach),
                1e-6 * (held + entered));
    EXPECT_NEAR(s->rch_sed_out, hours_out, 1e-6 * (1.0 + hours_out));
    held = s->rch_sed_storage(kReach);
  }
}

}  // namespace
}  // namespace vorn
