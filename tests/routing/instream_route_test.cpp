// The in-stream step as the route command runs it under hourly routing: mixing alone carries
// every constituent through the reach hour by hour and day after day without gaining or
// losing any, and the code for kinetics at the reach water temperature, which has no hourly
// form, runs the hourly kinetics instead of dropping the loads.
#include <gtest/gtest.h>

#include <array>

#include "tests/routing/kinetics_fixture.hpp"

namespace vorn {
namespace {

using namespace testing;

// Reach 1 under hourly routing (20 km, no bed or evaporation losses, no bank storage) that
// holds 30000 m3 at held_conc and is fed river water: 2000 m3 an hour, 20000 m3 in hours 6
// to 9, nothing in hour 14, and only 10 m3 in hours 20 to 24; 12 hours of daylight.
std::unique_ptr<ModelState> hourly_route(integer wq_code) {
  auto s = reach_basin(20.0);
  s->rain_runoff_route_opt = 3;
  s->instream_wq_code = wq_code;
  set_water_quality(*s, 24.0f);
  const Conc9 held_conc = {1.0f, 0.5f, 0.25f, 0.05f, 1.0f, 0.1f, 0.05f, 2.0f, 3.5f};
  hold_in_reach(*s, held_conc);
  s->rch_storage(kReach) = 30000.0f;
  double day_water = 0.0;
  for (integer h = 1; h <= 24; ++h) {
    real water = 2000.0f;
    if (h >= 6 && h <= 9) water = 20000.0f;
    if (h == 14) water = 0.0f;
    if (h >= 20) water = 10.0f;
    hourly_inflow(*s, h, water, kRiverWater);
    day_water += water;
  }
  s->hyd_day(2, kInflow) = static_cast<real>(day_water);
  for (integer h = 1; h <= 24; ++h) s->hru_rad_hour_frac(1, h) = h >= 7 && h <= 18 ? 1.0f / 12 : 0;
  return s;
}

// Mass (g) of each of the nine constituents held by the reach: m3 x mg/L.
std::array<double, 9> held_mass(ModelState& s) {
  std::array<double, 9> m{};
  for (int i = 0; i < 9; ++i)
    m[i] = static_cast<double>(s.rch_storage(kReach)) * static_cast<double>(reach_conc(s, i));
  return m;
}

// Mass (g) of constituent i in a record's slot (kg); algae travel as chlorophyll-a, 50 ug
// per mg.
double record_mass(int i, real load_kg) {
  const double g = 1000.0 * static_cast<double>(load_kg);
  return i == 0 ? g * 1000.0 / 50.0 : g;
}

// Mixing without kinetics over three days: each day what the reach held and what entered is
// what left in the 24 hourly records and what it holds at the end, for every constituent,
// nitrogen and phosphorus among them; the hours add up to the day's record.
TEST(InStreamRoute, HourlyMixingCarriesEveryConstituentThroughTheReach) {
  auto s = hourly_route(0);
  for (int day = 1; day <= 3; ++day) {
    SCOPED_TRACE(day);
    const std::array<double, 9> before = held_mass(*s);
    route(*s);
    const std::array<double, 9> after = held_mass(*s);
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(kConstituentNames[i]);
      const integer slot = kConstituentSlots[i];
      double entered = 0.0, left = 0.0;
      for (integer h = 1; h <= 24; ++h) {
        entered += record_mass(i, s->hyd_hour(slot, kInflow, h));
        left += record_mass(i, s->hyd_hour(slot, kOutflow, h));
      }
      EXPECT_NEAR(left + after[i], before[i] + entered, 1e-5 * (before[i] + entered));
      EXPECT_NEAR(record_mass(i, s->hyd_day(slot, kOutflow)), left, 1e-5 * left);
    }
  }
}

// A reach that releases nothing keeps all its water, hour by hour too: every hour holds
// what the hours before it withheld, so that each hour's inflow mixes into all the water
// there is and the reach ends the day holding every constituent that was held or entered,
// whichever in-stream code runs (without outflow no hour runs kinetics).
TEST(InStreamRoute, ClosedReachUnderHourlyRoutingKeepsWhatEnters) {
  for (integer code : {0, 1, 2}) {
    SCOPED_TRACE(code);
    auto s = hourly_route(code);
    s->ch_no_outflow(kReach) = 1;
    const std::array<double, 9> before = held_mass(*s);
    const double water_before = s->rch_storage(kReach);
    route(*s);
    const double entered_water = s->hyd_day(2, kInflow);
    EXPECT_NEAR(s->rch_storage(kReach), water_before + entered_water,
                1e-6 * (water_before + entered_water));
    EXPECT_EQ(s->hyd_day(2, kOutflow), 0.0f);
    const std::array<double, 9> after = held_mass(*s);
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(kConstituentNames[i]);
      double entered = 0.0;
      for (integer h = 1; h <= 24; ++h)
        entered += record_mass(i, s->hyd_hour(kConstituentSlots[i], kInflow, h));
      EXPECT_NEAR(after[i], before[i] + entered, 1e-5 * (before[i] + entered));
    }
  }
}

// Code 2 asks for kinetics at the reach water temperature, which exist for daily steps only;
// under hourly routing the reach runs the hourly kinetics of code 1 rather than none, which
// would leave every hourly record without algae, nutrients, CBOD or oxygen.
TEST(InStreamRoute, ReachTemperatureKineticsUnderHourlyRoutingRunTheHourlyKinetics) {
  auto kinetics = hourly_route(1);
  auto at_reach_temp = hourly_route(2);
  for (int day = 1; day <= 2; ++day) {
    route(*kinetics);
    route(*at_reach_temp);
  }
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(kConstituentNames[i]);
    const integer slot = kConstituentSlots[i];
    for (integer h = 1; h <= 24; ++h) {
      EXPECT_GT(at_reach_temp->hyd_hour(slot, kOutflow, h), 0.0f) << h;
      EXPECT_EQ(at_reach_temp->hyd_hour(slot, kOutflow, h), kinetics->hyd_hour(slot, kOutflow, h))
          << h;
    }
    EXPECT_EQ(reach_conc(*at_reach_temp, i), reach_conc(*kinetics, i));
  }
  EXPECT_EQ(at_reach_temp->oxygen_saturation, kinetics->oxygen_saturation);
}

}  // namespace
}  // namespace vorn
