// Green-Ampt infiltration over the rainfall steps of a day: cumulative infiltration solved
// step by step, runoff by step, hour and day, the rate handed on by a wet day, and the limits
// of a wetting front without suction and of an iteration that would run long.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// Green-Ampt solutions converge to 0.001 mm between successive values; the hand values are
// the exact roots of the equation.
constexpr double kMm = 0.003;

// One HRU on a day of `step_minutes` steps with the step rain `steps` (mm): surface layer of
// 0.5 mm/h conductivity and porosity 0.4, curve number 90, profile half full (50 of 100 mm
// at field capacity), wetting-front suction `suction` mm.
//   Ke = 56.82 x 0.5^0.286 / (1 + 0.051 x exp(0.062 x 90)) - 2 = 1.2098176 mm/h.
// On a dry start the deficit is (1 - 50 / 100) x 0.4 x 0.95 = 0.19, psid = 0.19 x suction.
std::unique_ptr<ModelState> storm(integer step_minutes, std::initializer_list<float> steps,
                                  float suction = 100.0f) {
  const integer n = 1440 / step_minutes;
  auto s = testing::sized_state([n](Dimensions& d) { d.max_steps_per_day = n + 1; });
  s->current_hru = 1;
  s->step_minutes = step_minutes;
  s->steps_per_day = n;
  s->rain_runoff_route_opt = 2;
  s->sol_ksat(1, 1) = 0.5f;
  s->sol_porosity(1, 1) = 0.4f;
  s->hru_cn_day(1) = 90.0f;
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_water(1) = 50.0f;
  s->hru_ga_suction(1) = suction;
  integer k = 2;
  for (float rain : steps) s->cur_precip_step(k++) = rain;
  return s;
}

double day_rain(const ModelState& s) {
  double sum = 0.0;
  for (integer k = 1; k <= s.cur_precip_step.extent(); ++k) sum += s.cur_precip_step(k);
  return sum;
}

// Four steps of 6 hours: 10, 40, 30 and 5 mm (1.67, 6.67, 5 and 0.83 mm/h), psid = 19 mm.
//   Step 1: the day starts at 2000 mm/h, all 10 mm infiltrate; F = 10, rate 1.2098 x (19/10 + 1)
//           = 3.5085 mm/h.
//   Step 2: 6.67 mm/h ponds: F = 10 + 7.2589 + 19 ln((F + 19) / 29) gives F = 25.315746;
//           runoff 50 - 25.315746 = 24.684254 mm, ending at minute 720 (hour 12); rate
//           2.1178 mm/h.
//   Step 3: 5 mm/h ponds: F = 25.315746 + 7.2589 + 19 ln((F + 19) / 44.315746) = 37.031587;
//           runoff 80 - 37.031587 - 24.684254 = 18.284159 mm in hour 18; rate 1.8305454 mm/h,
//           the rate at the start of the last step.
//   Step 4: 0.83 mm/h infiltrates: F = 42.031587.
// Rain 85 mm = infiltration 42.031587 + runoff 42.968413.
TEST(SurqGreenampt, StormOfFourSteps) {
  auto s = storm(360, {10.0f, 40.0f, 30.0f, 5.0f});
  surq_greenampt(*s);
  EXPECT_NEAR(s->hru_surq(1), 42.968413, kMm);
  EXPECT_NEAR(day_rain(*s) - s->hru_surq(1), 42.031587, kMm) << "cumulative infiltration";
  for (integer h = 1; h <= 24; ++h) {
    const double expected = h == 12 ? 24.684254 : h == 18 ? 18.284159 : 0.0;
    EXPECT_NEAR(s->surq_hourly(h), expected, kMm) << "hour " << h;
  }
  // More than 12 mm: the day hands on the rate at the start of step 4, not the one after it
  // (1.7567 mm/h).
  EXPECT_EQ(s->hru_ga_wet_flag(1), 1);
  EXPECT_NEAR(s->hru_ga_infil_rate_prev(1), 1.8305454, 1e-4);

  // The next day starts wet: deficit 0.001 x 0.4 x 0.95, psid = 0.038 mm, from 1.8305 mm/h.
  // 12 mm in the first step (2 mm/h) pond at once: F = 7.2589 + 0.038 ln((F + 0.038) / 0.038)
  // = 7.459727, runoff 4.540273 mm in hour 6; the 6 mm of step 2 (1 mm/h, below 1.2147 mm/h)
  // infiltrate. 18 mm is again a wet day.
  for (integer k = 1; k <= s->cur_precip_step.extent(); ++k) s->cur_precip_step(k) = 0.0f;
  s->cur_precip_step(2) = 12.0f;
  s->cur_precip_step(3) = 6.0f;
  s->hru_surq(1) = 0.0f;
  s->surq_hourly.fill(0.0f);
  surq_greenampt(*s);
  EXPECT_NEAR(s->hru_surq(1), 4.540273, kMm);
  EXPECT_NEAR(s->surq_hourly(6), 4.540273, kMm);
  EXPECT_NEAR(day_rain(*s) - s->hru_surq(1), 13.459727, kMm) << "cumulative infiltration";
  EXPECT_EQ(s->hru_ga_wet_flag(1), 1);
  EXPECT_NEAR(s->hru_ga_infil_rate_prev(1), 1.2132332, 1e-4);

  // A third day of 5 mm consumes the flag and the rate and hands nothing on.
  s->cur_precip_step(2) = 5.0f;
  s->cur_precip_step(3) = 0.0f;
  s->hru_surq(1) = 0.0f;
  surq_greenampt(*s);
  EXPECT_EQ(s->hru_surq(1), 0.0f);
  EXPECT_EQ(s->hru_ga_wet_flag(1), 0);
  EXPECT_EQ(s->hru_ga_infil_rate_prev(1), 0.0f);
}

// 90-minute steps: step 2 ends at minute 180 (hour 3), step 3 at minute 270 (hour 5, not 4).
//   Step 1: 30 mm infiltrate, F = 30, rate 1.2098 x (19/30 + 1) = 1.9760 mm/h.
//   Step 2: 20 mm/h ponds, Ke x 1.5 h = 1.8147 mm: F = 32.911354, runoff 60 - F = 27.088646.
//   Step 3: F = 35.731065, runoff 90 - 35.731065 - 27.088646 = 27.180289.
TEST(SurqGreenampt, StepsThatEndInsideAnHourGoToTheHourThatHoldsTheirEnd) {
  auto s = storm(90, {30.0f, 30.0f, 30.0f});
  surq_greenampt(*s);
  EXPECT_NEAR(s->surq_hourly(3), 27.088646, kMm);
  EXPECT_NEAR(s->surq_hourly(5), 27.180289, kMm);
  EXPECT_EQ(s->surq_hourly(4), 0.0f);
  EXPECT_NEAR(s->hru_surq(1), 54.268935, kMm);
  EXPECT_NEAR(90.0 - s->hru_surq(1), 35.731065, kMm) << "cumulative infiltration";
}

// A wetting front without suction (psid 0) that ponds from the start of a wet day: the
// equation's limit, F grows by Ke x 6 h = 7.258906 mm a ponded step.
//   Step 1 (1.67 mm/h above the handed-on 1 mm/h): runoff 10 - 7.258906 = 2.741094 (hour 6).
//   Steps 2 and 3 pond at Ke: runoff 32.741094 (hour 12) and 22.741094 (hour 18).
//   Step 4 infiltrates.
TEST(SurqGreenampt, NoSuctionTakesTheConductivityAlone) {
  auto s = storm(360, {10.0f, 40.0f, 30.0f, 5.0f}, 0.0f);
  s->hru_ga_wet_flag(1) = 1;
  s->hru_ga_infil_rate_prev(1) = 1.0f;
  surq_greenampt(*s);
  EXPECT_NEAR(s->surq_hourly(6), 2.741094, kMm);
  EXPECT_NEAR(s->surq_hourly(12), 32.741094, kMm);
  EXPECT_NEAR(s->surq_hourly(18), 22.741094, kMm);
  EXPECT_NEAR(s->hru_surq(1), 58.223283, kMm);
  // A negative suction from the soil set-up is taken the same way.
  auto negative = storm(360, {10.0f, 40.0f, 30.0f, 5.0f}, -7.0f);
  negative->hru_ga_wet_flag(1) = 1;
  negative->hru_ga_infil_rate_prev(1) = 1.0f;
  surq_greenampt(*negative);
  EXPECT_TRUE(std::isfinite(negative->hru_surq(1)));
  EXPECT_GE(negative->hru_surq(1), 0.0f);
  EXPECT_LE(negative->hru_surq(1), 85.0f);
}

// A suction so large that the fixed point creeps: the iteration stops and the day's runoff
// stays within its rain.
TEST(SurqGreenampt, LongIterationStops) {
  auto s = storm(360, {10.0f, 400.0f, 300.0f, 5.0f}, 1.0e7f);
  s->hru_ga_wet_flag(1) = 1;
  s->hru_ga_infil_rate_prev(1) = 0.5f;
  surq_greenampt(*s);
  EXPECT_TRUE(std::isfinite(s->hru_surq(1)));
  EXPECT_GE(s->hru_surq(1), 0.0f);
  EXPECT_LE(s->hru_surq(1), 715.0f);
  for (integer h = 1; h <= 24; ++h) EXPECT_TRUE(std::isfinite(s->surq_hourly(h))) << h;
}

struct QuietCase {
  const char* name;
  float first_step;
  integer flag_in;
};

// 0.1 mm or less on the day: no runoff, and the carried values are left as they were. A dry
// start never ponds on its first step, whatever its rain below 2000 mm/h.
TEST(SurqGreenampt, DaysWithoutRunoff) {
  const QuietCase cases[] = {
      {"0.1 mm", 0.1f, 1},
      {"nothing", 0.0f, 1},
      {"one wet step on a dry start", 11.0f, 0},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = storm(360, {c.first_step});
    s->hru_ga_wet_flag(1) = c.flag_in;
    s->hru_ga_infil_rate_prev(1) = c.flag_in == 1 ? 0.01f : 0.0f;
    surq_greenampt(*s);
    EXPECT_EQ(s->hru_surq(1), 0.0f);
    EXPECT_EQ(s->hru_ga_wet_flag(1), c.flag_in);
    EXPECT_EQ(s->hru_ga_infil_rate_prev(1), c.flag_in == 1 ? 0.01f : 0.0f);
  }
}

// Ke of 0 or less is taken as 0.001 mm/h: a soil that barely conducts and a wet start at a
// low rate lose nearly all the rain. 56.82 x 0.001^0.286 / (1 + 0.051 e^(0.062 x 98)) - 2 < 0.
// Step 1 (5 mm/h) ponds: with psid = 0.038 mm, F = 0.006 + 0.038 ln((F + 0.038) / 0.038) =
// 0.0255 mm: runoff 29.97 mm.
TEST(SurqGreenampt, NonConductingSoilRunsOffAlmostAll) {
  auto s = storm(360, {30.0f});
  s->sol_ksat(1, 1) = 0.001f;
  s->hru_cn_day(1) = 98.0f;
  s->hru_ga_wet_flag(1) = 1;
  s->hru_ga_infil_rate_prev(1) = 0.01f;
  surq_greenampt(*s);
  EXPECT_NEAR(s->hru_surq(1), 30.0 - 0.025528, kMm);
  EXPECT_NEAR(s->surq_hourly(6), s->hru_surq(1), 1e-6);
}

}  // namespace
}  // namespace vorn
