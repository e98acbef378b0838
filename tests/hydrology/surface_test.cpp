// Surface processes of one HRU-day: the curve number of the day, curve-number runoff with its
// urban blend, and the order in which surface takes canopy, snow, run-on, runoff and cracks.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// One HRU of one subbasin on 10 April, four rainfall steps of 6 hours a day, no plant in its
// crop slot, no elevation bands, a warm day without snow, soil layer 2 at 10 deg C, maximum
// retention 100 mm.
std::unique_ptr<ModelState> surface_hru() {
  auto s = testing::sized_state([](Dimensions& d) { d.max_steps_per_day = 5; });
  s->current_hru = 1;
  s->hru_subbasin(1) = 1;
  s->step_minutes = 360;
  s->steps_per_day = 4;
  s->hru_cn_smax(1) = 100.0f;
  s->bsn_cn_frozen_coef = 0.000862f;
  s->sol_temp(1, 1) = 10.0f;
  s->sol_temp(2, 1) = 10.0f;
  s->hru_tmean(1) = 20.0f;
  s->hru_tmax(1) = 25.0f;
  s->bsn_snowfall_temp = 1.0f;
  s->bsn_snowmelt_temp = 0.5f;
  s->bsn_snowpack_temp_lag = 0.5f;
  s->bsn_melt_factor_max = 4.5f;
  s->bsn_melt_factor_min = 4.5f;
  s->bsn_snow_cover_max = 1.0f;
  s->day_of_year = 100;
  // The wettest half hour of April's rain: the month's mean fraction, without a random draw.
  s->current_month = 4;
  s->halfhour_rain_code = 1;
  s->wgn_halfhr_alpha(4, 1) = 0.3f;
  return s;
}

// Retention curve through 50 mm at a soil water of 50 mm: exp(w1 - w2 x 50) = 50 with
// w2 = 0.01, so S = 100 x (1 - 50 / (50 + 50)) = 50 mm.
constexpr float kW1 = 4.412023f;  // ln 50 + 0.5
constexpr float kW2 = 0.01f;

struct CnCase {
  const char* name;
  integer cn_method;
  float w1, w2, soil_water, retention, layer1_temp, layer2_temp;
  double cn;  // 25400 / (S + 254), S worked out in the comment
};

TEST(Dailycn, CurveNumberFromRetention) {
  const CnCase cases[] = {
      // S = 50 mm.
      {"soil water", 0, kW1, kW2, 50.0f, 0.0f, 10.0f, 10.0f, 25400.0 / 304.0},
      // Empty profile, exp(-20) + 0 not above 0.001: S = 0, floored at 3 mm.
      {"empty profile", 0, -25.0f, 0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 25400.0 / 257.0},
      // Frozen: S = 100 x (1 - exp(-0.000862 x 50)) = 4.2184396 mm.
      {"frozen layer 2 at 0 deg C", 0, kW1, kW2, 50.0f, 0.0f, 10.0f, 0.0f, 98.366329},
      // Only layer 2 decides: a frozen surface layer over a thawed layer 2 is not frozen.
      {"frozen layer 1 only", 0, kW1, kW2, 50.0f, 0.0f, -5.0f, 10.0f, 25400.0 / 304.0},
      // Plant-ET retention of 40 mm, whatever the soil water.
      {"plant ET", 1, kW1, kW2, 50.0f, 40.0f, 10.0f, 10.0f, 25400.0 / 294.0},
      {"plant ET below 3 mm", 1, kW1, kW2, 50.0f, 1.0f, 10.0f, 10.0f, 25400.0 / 257.0},
      // S = 100 x (1 - exp(-0.000862 x 40)) = 3.3892338 mm.
      {"plant ET, frozen", 1, kW1, kW2, 50.0f, 40.0f, 10.0f, -2.0f, 98.683226},
  };
  for (const CnCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = surface_hru();
    s->cn_method = c.cn_method;
    s->hru_cn_shape(1, 1) = c.w1;
    s->hru_cn_shape(2, 1) = c.w2;
    s->hru_soil_water(1) = c.soil_water;
    s->hru_cn_retention(1) = c.retention;
    s->sol_temp(1, 1) = c.layer1_temp;
    s->sol_temp(2, 1) = c.layer2_temp;
    dailycn(*s);
    expect_values({{"curve number", s->hru_cn_day(1), c.cn},
                   {"soil water at the start", s->hru_sw_start(1), c.soil_water}});
  }
}

struct RunoffCase {
  const char* name;
  integer urban_method;
  float precip;
  double runoff;
};

// Curve number 25400 / 304: S = 50 mm, Ia = 10 mm. Impervious surface of curve number 98:
// S = 5.1836735 mm, Ia = 1.0367347 mm. Connected impervious fraction 0.4.
TEST(SurqDaycn, ScsRunoffWithUrbanBlend) {
  const RunoffCase cases[] = {
      // (30 - 10)^2 / (30 + 40)
      {"rain above Ia", 0, 30.0f, 400.0 / 70.0},
      {"rain equal to Ia", 0, 10.0f, 0.0},
      {"rain below Ia", 0, 4.0f, 0.0},
      // 0.6 x 5.7142857 + 0.4 x (28.963265^2 / 34.146939 = 24.566499)
      {"urban", 1, 30.0f, 13.255171},
      // Below the pervious Ia: only the impervious share, 0.4 x 3.9632653^2 / 9.1469388
      {"urban, rain between the two abstractions", 2, 5.0f, 0.68689525},
      {"urban, rain below both", 1, 1.0f, 0.0},
  };
  for (const RunoffCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = surface_hru();
    s->hru_cn_day(1) = 25400.0f / 304.0f;
    s->precip_day = c.precip;
    s->hru_urban_method(1) = c.urban_method;
    s->hru_urban_type(1) = 1;
    s->urb_conn_imp_frac(1) = 0.4f;
    surq_daycn(*s);
    // The impervious retention, 259.18 - 254, keeps about 6 significant digits in floats.
    testing::ValueCheck{1e-5, 1.0}({{"runoff", s->hru_surq(1), c.runoff}});
  }
}

// The whole surface step on the soil-water curve of 50 mm (CN 83.55, S = 50 mm): 18 mm of rain
// and 12 mm of run-on make 30 mm on the surface, of which 5.7142857 mm run off; the run-on is
// spread as 0.5 mm an hour and 3 mm a step.
TEST(Surface, RunOnJoinsTheRainBeforeTheCurveNumberRunoff) {
  auto s = surface_hru();
  s->hru_cn_shape(1, 1) = kW1;
  s->hru_cn_shape(2, 1) = kW2;
  s->hru_soil_water(1) = 50.0f;
  s->precip_day = 18.0f;
  s->hru_runon(1) = 12.0f;
  for (integer h = 1; h <= 24; ++h) s->cur_precip_hour(h) = 0.75f;
  for (integer k = 2; k <= 5; ++k) s->cur_precip_step(k) = 4.5f;
  surface(*s);
  expect_values({{"water on the surface", s->precip_day, 30.0},
                 {"curve number", s->hru_cn_day(1), 25400.0 / 304.0},
                 {"runoff", s->hru_surq(1), 400.0 / 70.0}});
  for (integer h = 1; h <= 24; ++h) EXPECT_FLOAT_EQ(s->cur_precip_hour(h), 1.25f) << h;
  EXPECT_EQ(s->cur_precip_step(1), 0.0f);
  for (integer k = 2; k <= 5; ++k) EXPECT_FLOAT_EQ(s->cur_precip_step(k), 7.5f) << k;
  EXPECT_EQ(s->cur_precip_step(6), 0.0f);
  EXPECT_EQ(s->runoff_to_channel, 0.0f);  // the lag step is still empty here
}

// Without rain or run-on nothing runs off, but the curve number of the day is still set.
TEST(Surface, DryDaySetsTheCurveNumberOnly) {
  auto s = surface_hru();
  s->hru_cn_shape(1, 1) = kW1;
  s->hru_cn_shape(2, 1) = kW2;
  s->hru_soil_water(1) = 50.0f;
  s->hru_surq(1) = 0.0f;
  surface(*s);
  EXPECT_EQ(s->hru_surq(1), 0.0f);
  EXPECT_EQ(s->precip_day, 0.0f);
  EXPECT_NEAR(s->hru_cn_day(1), 25400.0 / 304.0, 1e-4);
}

// Order: the canopy takes its share first, the rest falls as snow on a cold day, and the
// run-on arrives after the snow as water; the surface then has only the run-on, and the cracks
// take their volume off the runoff. Every millimetre of rain and run-on is accounted for.
TEST(Surface, CanopySnowRunOnRunoffAndCracksInOrder) {
  auto s = surface_hru();
  s->sched_plant_code(1, 1, 1) = 1;
  s->crop_max_lai(1) = 4.0f;
  s->hru_canopy_max(1) = 4.0f;
  s->hru_lai(1) = 2.0f;  // capacity 2 mm, empty store
  s->hru_tmean(1) = -5.0f;
  s->hru_tmax(1) = -1.0f;  // no melt
  s->hru_snow_water(1) = 10.0f;
  s->precip_day = 9.0f;
  s->hru_precip(1) = 9.0f;
  s->hru_runon(1) = 60.0f;
  s->cn_method = 1;
  s->hru_cn_retention(1) = 50.0f;  // S = 50 mm, Ia = 10 mm
  s->crack_flow_code = 1;
  s->hru_layer_count(1) = 2;
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_water(1) = 95.0f;  // wetter than 90 % of capacity: cracks take their potential
  s->sol_fc_water(1, 1) = 20.0f;
  s->sol_water(1, 1) = 15.0f;
  s->sol_crack_max(1, 1) = 8.0f;  // 8 x 5 / 20 = 2 mm
  s->sol_fc_water(2, 1) = 80.0f;
  s->sol_water(2, 1) = 80.0f;  // at capacity: no cracks
  s->sol_crack_max(2, 1) = 8.0f;
  surface(*s);
  // Rain 9 mm: 2 mm on the canopy, 7 mm of snow. Run-on 60 mm: (60 - 10)^2 / (60 + 40)
  // = 25 mm of runoff, 2 mm of it into the cracks.
  expect_values({{"canopy", s->hru_canopy_water(1), 2.0},
                 {"snowfall", s->snowfall_day, 7.0},
                 {"snow", s->hru_snow_water(1), 17.0},
                 {"water on the surface", s->precip_day, 60.0},
                 {"crack volume", s->crack_volume, 2.0},
                 {"runoff", s->hru_surq(1), 23.0}});
  // Balance: rain + run-on = canopy gain + snow gain + infiltration + runoff.
  const double infiltration = s->precip_day - s->hru_surq(1);
  expect_values({{"balance", 2.0 + 7.0 + infiltration + s->hru_surq(1), 9.0 + 60.0}});
}

// A route option other than 0 takes Green-Ampt: 30 mm in the first step of the day never pond
// (the day starts at 2000 mm/h), where the curve number (S = 50 mm) would give 5.71 mm; the day
// is wet (more than 12 mm) and hands its rate on. Without a plant the canopy is left alone.
TEST(Surface, NonZeroRouteOptionTakesGreenAmpt) {
  auto s = surface_hru();
  s->rain_runoff_route_opt = 1;
  s->cn_method = 1;
  s->hru_cn_retention(1) = 50.0f;
  s->hru_canopy_water(1) = 0.3f;
  s->sol_ksat(1, 1) = 1.0f;
  s->sol_porosity(1, 1) = 0.4f;
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_water(1) = 50.0f;
  s->hru_ga_suction(1) = 100.0f;
  s->precip_day = 30.0f;
  s->cur_precip_step(2) = 30.0f;
  surface(*s);
  EXPECT_EQ(s->hru_surq(1), 0.0f);
  EXPECT_EQ(s->hru_ga_wet_flag(1), 1);
  EXPECT_EQ(s->hru_canopy_water(1), 0.3f);
  EXPECT_EQ(s->precip_day, 30.0f);
}

// Green-Ampt on daily rain (option 1) under a canopy: the canopy keeps 2 of the 30 mm, and
// the runoff comes from the 28 mm that reach the ground. On a nearly impermeable wet soil
// (Ke = 0.001 mm/h, psid = 0.001 x 0.4 x 0.95 x 100 = 0.038 mm) the ponded step infiltrates
// F = 0.006 + 0.038 ln((F + 0.038) / 0.038) = 0.025528 mm, so 27.974472 mm run off; the
// canopy's 2 mm must not run off as well (30 - 0.025528 mm, more than reached the ground).
TEST(Surface, GreenAmptOnDailyRainRunsOffOnlyWhatPassedTheCanopy) {
  auto s = surface_hru();
  s->rain_runoff_route_opt = 1;
  s->sched_plant_code(1, 1, 1) = 1;
  s->crop_max_lai(1) = 4.0f;
  s->hru_canopy_max(1) = 4.0f;
  s->hru_lai(1) = 2.0f;  // capacity 2 mm, empty store
  s->cn_method = 1;
  s->hru_cn_retention(1) = 25400.0f / 98.0f - 254.0f;  // curve number 98
  s->sol_ksat(1, 1) = 0.001f;
  s->sol_porosity(1, 1) = 0.4f;
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_water(1) = 50.0f;
  s->hru_ga_suction(1) = 100.0f;
  s->hru_ga_wet_flag(1) = 1;
  s->hru_ga_infil_rate_prev(1) = 0.01f;
  s->precip_day = 30.0f;
  s->hru_precip(1) = 30.0f;
  s->cur_precip_step(2) = 30.0f;
  for (integer h = 1; h <= 6; ++h) s->cur_precip_hour(h) = 5.0f;
  surface(*s);
  testing::ValueCheck{1e-4, 1.0}({{"canopy", s->hru_canopy_water(1), 2.0},
                                  {"water on the surface", s->precip_day, 28.0},
                                  {"runoff", s->hru_surq(1), 28.0 - 0.025528}});
  // Rain = canopy gain + runoff + what is left to infiltrate.
  const double infiltration = s->precip_day - s->hru_surq(1);
  EXPECT_GT(infiltration, 0.0);
  expect_values({{"balance", 2.0 + s->hru_surq(1) + infiltration, 30.0}});
}

}  // namespace
}  // namespace vorn
