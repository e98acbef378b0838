// The year and day loop: the calendar it keeps, the warm-up years, the forecast switch and
// the year end of every HRU.
#include "sim/simulate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"
#include "hydrology/hydrology.hpp"
#include "output/output.hpp"
#include "plants/crop_daily.hpp"
#include "plants/plants.hpp"
#include "plants/schedule_due.hpp"
#include "sim/command.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

TEST(Xmon, MonthOfTheDayInCommonAndLeapYears) {
  auto s = testing::sized_state([](Dimensions&) {});
  struct Case {
    integer not_leap, day, month;
  };
  // clang-format off
  const Case cases[] = {
      // Common year: February ends on day 59, December on 365; 366 is past the year.
      {1, 1, 1}, {1, 31, 1}, {1, 32, 2}, {1, 59, 2}, {1, 60, 3}, {1, 90, 3}, {1, 91, 4},
      {1, 120, 4}, {1, 121, 5}, {1, 181, 6}, {1, 182, 7}, {1, 243, 8}, {1, 244, 9},
      {1, 304, 10}, {1, 305, 11}, {1, 334, 11}, {1, 335, 12}, {1, 365, 12}, {1, 366, 1},
      // Leap year: 29 February is day 60, December ends on 366; 367 is past the year.
      {0, 31, 1}, {0, 59, 2}, {0, 60, 2}, {0, 61, 3}, {0, 91, 3}, {0, 92, 4}, {0, 182, 6},
      {0, 183, 7}, {0, 335, 11}, {0, 336, 12}, {0, 366, 12}, {0, 367, 1}};
  // clang-format on
  for (const Case& c : cases) {
    s->not_leap_year = c.not_leap;
    s->day_of_year = c.day;
    s->current_month = 0;
    xmon(*s);
    EXPECT_EQ(s->current_month, c.month) << "day " << c.day << " not_leap_year " << c.not_leap;
  }
}

// A basin with nothing in its command table, ready for a pass: one HRU and one subbasin, or
// as many as `adjust` sizes it for, every HRU in subbasin 1 with a one-year rotation.
std::unique_ptr<ModelState> pass_state(integer first_year, integer years, integer start_day,
                                       integer end_day, integer skip_years = 0,
                                       const std::function<void(Dimensions&)>& adjust = {}) {
  auto s = testing::sized_state([&](Dimensions& d) {
    if (adjust) adjust(d);
  });
  s->hru_count = s->max_hrus;
  s->subbasin_count = s->max_subbasins;
  for (integer j = 1; j <= s->hru_count; ++j) {
    s->hru_subbasin(j) = 1;
    s->hru_rotation_years(j) = 1;
  }
  s->current_run = 1;
  s->calendar_year = first_year;
  s->sim_years = years;
  s->sim_start_day = start_day;
  s->sim_end_day = end_day;
  s->skip_years = skip_years;
  return s;
}

// The model's routines of a pass without the yearly heading and the day's and month's output:
// a test's state has no output file open, and they would write to default files.
PassRoutines without_output() {
  PassRoutines r = pass_routines();
  r.std3 = r.writed = r.writem = [](ModelState&) {};
  return r;
}

// A pass with its console lines kept off the test's output.
void quiet_pass(ModelState& s) {
  ::testing::internal::CaptureStdout();
  run_pass(s, without_output());
  (void)::testing::internal::GetCapturedStdout();
}

using Months = std::array<integer, 12>;

Months month_counts(const ModelState& s) {
  Months m{};
  for (integer i = 1; i <= 12; ++i) m[static_cast<std::size_t>(i - 1)] = s.calmon_day_count(i);
  return m;
}

// Days counted per calendar month show the month that every day of the run was simulated in;
// the state after the pass is that of the day after the last.
TEST(Simulate, CalendarOfARun) {
  struct Case {
    const char* what;
    integer first_year, years, start_day, end_day;
    Months days_per_month;
    integer sim_day, day_of_year, current_month, not_leap_year, year_first_day, year_last_day,
        day30_slot;
  };
  const Months common = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const Months leap = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // clang-format off
  const Case cases[] = {
      // 365 days: the slot of the 30-day window after 12 rounds of 30 is 5.
      {"1900, not a leap year", 1900, 1, 0, 0, common, 366, 366, 1, 1, 1, 365, 5},
      {"2000, a leap year", 2000, 1, 0, 0, leap, 367, 367, 1, 0, 1, 366, 6},
      {"2100, not a leap year", 2100, 1, 0, 0, common, 366, 366, 1, 1, 1, 365, 5},
      {"2004, a leap year", 2004, 1, 0, 0, leap, 367, 367, 1, 0, 1, 366, 6},
      // 10 April 2003 to 18 July 2004: 266 + 200 = 466 days.
      {"mid-year to mid-year", 2003, 2, 100, 200,
       {31, 29, 31, 21 + 30, 31 + 31, 30 + 30, 31 + 18, 31, 30, 31, 30, 31}, 201, 201, 7, 0, 1,
       200, 16},
      // Days 100-200: 10 April to 19 July in a common year, 9 April to 18 July in a leap year.
      {"days 100-200 of 2001", 2001, 1, 100, 200, {0, 0, 0, 21, 31, 30, 19, 0, 0, 0, 0, 0}, 201,
       201, 7, 1, 100, 200, 11},
      {"days 100-200 of 2000", 2000, 1, 100, 200, {0, 0, 0, 22, 31, 30, 18, 0, 0, 0, 0, 0}, 201,
       201, 7, 0, 100, 200, 11},
      // Two whole years, 731 days: each year's last day moves the month to January.
      {"1999 and 2000", 1999, 2, 0, 0,
       {62, 57, 62, 60, 62, 60, 62, 62, 60, 62, 60, 62}, 367, 367, 1, 0, 1, 366, 11},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = pass_state(c.first_year, c.years, c.start_day, c.end_day);
    quiet_pass(*s);
    EXPECT_EQ(month_counts(*s), c.days_per_month);
    EXPECT_EQ(s->year_index, c.years + 1);
    EXPECT_EQ(s->calendar_year, c.first_year + c.years);
    EXPECT_EQ(s->sim_day, c.sim_day);
    EXPECT_EQ(s->day_of_year, c.day_of_year);
    EXPECT_EQ(s->current_month, c.current_month);
    EXPECT_EQ(s->not_leap_year, c.not_leap_year);
    EXPECT_EQ(s->year_first_day, c.year_first_day);
    EXPECT_EQ(s->year_last_day, c.year_last_day);
    EXPECT_EQ(s->day30_slot, c.day30_slot);
    // The month of the last simulated day stays for the month-end writers.
    EXPECT_NE(s->previous_day_month, 0);
  }
}

TEST(Simulate, OneConsoleLinePerYear) {
  auto s = pass_state(2001, 3, 0, 0);
  ::testing::internal::CaptureStdout();
  run_pass(*s, without_output());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "  Executing year    1\n  Executing year    2\n  Executing year    3\n");
}

TEST(Simulate, NoYearToSimulate) {
  auto s = pass_state(2001, 0, 0, 0);
  ::testing::internal::CaptureStdout();
  simulate(*s);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s->year_index, 1);
  EXPECT_EQ(s->calendar_year, 2001);
  EXPECT_EQ(month_counts(*s), Months{});
}

// Warm-up years run everything but the output: no month count, no cleared output sums
// until the first year that counts, and the yearly resets in every year.
TEST(Simulate, WarmUpYears) {
  struct Case {
    integer years, skip_years;
    bool output_starts;
  };
  const Case cases[] = {{3, 2, true}, {3, 3, false}, {2, 5, false}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.skip_years) + " of " + std::to_string(c.years) + " years");
    auto s = pass_state(2001, c.years, 0, 0, c.skip_years);
    s->out_hru_mon.fill(5.0f);
    s->hru_fert_index.fill(4);
    quiet_pass(*s);
    // 2001 to 2003 are common years; only the last counts its days.
    const Months counted =
        c.output_starts ? Months{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31} : Months{};
    EXPECT_EQ(month_counts(*s), counted);
    EXPECT_EQ(s->summaries_started, c.output_starts ? 1 : 0);
    EXPECT_EQ(s->out_hru_mon(1, 1), c.output_starts ? 0.0f : 5.0f);
    EXPECT_EQ(s->hru_fert_index(1), 1);
  }
}

// The forecast statistics of a region replace the generator's of each subbasin in it.
void fill_forecast(ModelState& s) {
  for (integer r = 1; r <= 2; ++r)
    for (integer m = 1; m <= 12; ++m) {
      const real base = static_cast<real>(100 * r + m);
      s.fcst_tmax_mean(m, r) = base + 0.1f;
      s.fcst_tmin_mean(m, r) = base + 0.2f;
      s.fcst_tmax_sd(m, r) = base + 0.3f;
      s.fcst_tmin_sd(m, r) = base + 0.4f;
      for (integer k = 1; k <= 3; ++k) {
        s.fcst_precip_stats(m, k, r) = base + 0.5f + static_cast<real>(k);
        s.fcst_wet_prob(k, m, r) = base + 0.6f + static_cast<real>(k);
      }
    }
  s.wgn_tmax_mean.fill(-1.0f);
  s.wgn_tmin_mean.fill(-1.0f);
  s.wgn_tmax_sd.fill(-1.0f);
  s.wgn_tmin_sd.fill(-1.0f);
  s.wgn_precip_stats.fill(-1.0f);
  s.wgn_wet_prob.fill(-1.0f);
  // Statistics the forecast file does not give.
  s.wgn_solar_mean.fill(-2.0f);
  s.wgn_dewpoint.fill(-2.0f);
  s.wgn_wind_mean.fill(-2.0f);
  s.wgn_halfhr_alpha.fill(-2.0f);
  s.wgn_precip_adj.fill(-2.0f);
}

std::unique_ptr<ModelState> forecast_state(integer forecast_year, integer forecast_day) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = 2;
    d.max_hrus = 2;
  });
  s->hru_count = 2;
  s->subbasin_count = 2;
  for (integer j = 1; j <= 2; ++j) {
    s->hru_subbasin(j) = j;
    s->hru_rotation_years(j) = 1;
  }
  s->sub_fcst_region(1) = 0;  // region 1
  s->sub_fcst_region(2) = 2;
  s->current_run = 2;
  s->rand_cycle_count = 3;
  s->calendar_year = 2001;
  s->sim_years = 1;
  s->sim_start_day = 50;
  s->sim_end_day = 52;
  s->forecast_start_year = forecast_year;
  s->forecast_start_day = forecast_day;
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = s->wind_source = 2;
  fill_forecast(*s);
  gcycl(*s);  // the streams as the master-file reader leaves them: the weather draws from them
  return s;
}

TEST(Simulate, ForecastStartOnTheFirstDay) {
  auto s = forecast_state(2001, 50);
  s->precip_source = s->temp_source = 1;
  s->solar_source = s->humidity_source = s->wind_source = 1;
  quiet_pass(*s);
  EXPECT_EQ(s->forecast_active, 1);
  for (integer source :
       {s->precip_source, s->temp_source, s->solar_source, s->humidity_source, s->wind_source})
    EXPECT_EQ(source, 2);
  // The streams are cycled by the pass number added to the cycle count.
  EXPECT_EQ(s->rand_cycle_count, 5);
  auto reference = testing::sized_state([](Dimensions& d) { d.max_hrus = 2; });
  reference->rand_cycle_count = 5;
  gcycl(*reference);
  for (integer k = 1; k <= 9; ++k)
    EXPECT_EQ(s->rand_stream_index(k), reference->rand_stream_index(k)) << k;

  for (integer sub = 1; sub <= 2; ++sub)
    for (integer m = 1; m <= 12; ++m) {
      const real base = static_cast<real>(100 * sub + m);  // subbasin 1 takes region 1
      SCOPED_TRACE("subbasin " + std::to_string(sub) + " month " + std::to_string(m));
      EXPECT_EQ(s->wgn_tmax_mean(m, sub), base + 0.1f);
      EXPECT_EQ(s->wgn_tmin_mean(m, sub), base + 0.2f);
      EXPECT_EQ(s->wgn_tmax_sd(m, sub), base + 0.3f);
      EXPECT_EQ(s->wgn_tmin_sd(m, sub), base + 0.4f);
      for (integer k = 1; k <= 3; ++k)
        EXPECT_EQ(s->wgn_precip_stats(m, k, sub), base + 0.5f + static_cast<real>(k));
      EXPECT_EQ(s->wgn_wet_prob(1, m, sub), base + 0.6f + 1.0f);
      EXPECT_EQ(s->wgn_wet_prob(2, m, sub), base + 0.6f + 2.0f);
      // The share of wet days stays the subbasin's own, and so do the statistics of
      // radiation, dew point, wind and storm intensity and the rain adjustment.
      EXPECT_EQ(s->wgn_wet_prob(3, m, sub), -1.0f);
      EXPECT_EQ(s->wgn_solar_mean(m, sub), -2.0f);
      EXPECT_EQ(s->wgn_dewpoint(m, sub), -2.0f);
      EXPECT_EQ(s->wgn_wind_mean(m, sub), -2.0f);
      EXPECT_EQ(s->wgn_halfhr_alpha(m, sub), -2.0f);
      EXPECT_EQ(s->wgn_precip_adj(m, sub), -2.0f);
    }
}

// A forecast start in the middle of the run: the days before it keep their sources, the day
// itself is the first generated one, and the switch happens once.
TEST(Simulate, ForecastStartInTheMiddleOfTheRun) {
  auto s = forecast_state(2001, 51);
  s->precip_source = s->temp_source = s->solar_source = s->humidity_source = s->wind_source = 1;
  std::vector<integer> seen;  // precipitation source and forecast flag on each day's weather
  static std::vector<integer>* record = nullptr;
  record = &seen;
  PassRoutines r = pass_routines();
  r.clicon = [](ModelState& m) {
    record->push_back(m.sim_day);
    record->push_back(m.precip_source);
    record->push_back(m.forecast_active);
  };
  r.command = [](ModelState&) {};
  r.writed = r.writem = [](ModelState&) {};
  r.std3 = [](ModelState&) {};
  ::testing::internal::CaptureStdout();
  run_pass(*s, r);
  (void)::testing::internal::GetCapturedStdout();
  EXPECT_EQ(seen, (std::vector<integer>{50, 1, 0, 51, 2, 1, 52, 2, 1}));
  // Cycled once, by the pass number 2.
  EXPECT_EQ(s->rand_cycle_count, 5);
}

TEST(Simulate, ForecastDateOutsideTheRun) {
  struct Case {
    integer year, day, calendar_year;
  };
  // A forecast year of 0 is no forecast (its statistics were never read), even in a run
  // that starts in year 0.
  const Case cases[] = {{2001, 53, 2001}, {2001, 49, 2001}, {2002, 50, 2001}, {0, 0, 2001},
                        {0, 50, 0},       {-1, 50, 2001}};
  for (const Case& c : cases) {
    auto s = forecast_state(c.year, c.day);
    s->calendar_year = c.calendar_year;
    quiet_pass(*s);
    EXPECT_EQ(s->forecast_active, 0) << c.year << " " << c.day;
    EXPECT_EQ(s->rand_cycle_count, 3);
    EXPECT_EQ(s->wgn_tmax_mean(1, 1), -1.0f);
    EXPECT_EQ(s->wgn_wet_prob(1, 1, 2), -1.0f);
  }
}

// A plant in slot `slot` of rotation year `year` of HRU `hru`'s schedule: its number in the
// plant table, its heat units to maturity, its target harvest index and the harvests counted
// so far.
struct PlantSlot {
  integer hru, year, slot, plant;
  real phu;
  real hi_target = 0.0f;
  integer harvests = 0;
};

void schedule_plant(ModelState& s, const PlantSlot& p) {
  s.sched_plant_code(p.year, p.slot, p.hru) = p.plant;
  s.sched_phu(p.year, p.slot, p.hru) = p.phu;
  s.sched_hi_target(p.year, p.slot, p.hru) = p.hi_target;
  s.sched_harvest_count(p.year, p.slot, p.hru) = p.harvests;
}

// HRU j in year `rot_year` of its rotation, its plant of slot `crop_index` growing with
// `phu_frac` of its heat units reached; trees on it are `tree_age` years old.
void growing_plant(ModelState& s, integer j, integer rot_year, integer crop_index, integer tree_age,
                   real phu_frac) {
  s.hru_rot_year(j) = rot_year;
  s.hru_crop_index(j) = crop_index;
  s.hru_tree_age(j) = tree_age;
  s.hru_plant_growing(j) = 1;
  s.hru_phu_frac(j) = phu_frac;
}

// Year end: tree age, the rotation year and its indices, the plant carried into the new year
// (its heat units restarted north of the equator only), and the running mean of the expected
// N removal of the rotation year entered. Two years of one day each: 31 December 2001 and
// 1 January 2002.
TEST(Simulate, YearEndOfEveryHru) {
  auto s = pass_state(2001, 2, 365, 1, 0, [](Dimensions& d) {
    d.max_subbasins = 2;
    d.max_hrus = 3;
    d.max_crop_db = 2;
    d.max_rotation_years = 3;
    d.max_crops_per_year = 2;
  });
  s->sub_latitude(1) = 40.0f;
  s->sub_latitude(2) = -30.0f;
  s->crop_class(1) = 7;  // trees, full grown after 3 years
  s->crop_years_to_maturity(1) = 3;
  s->crop_class(2) = 4;
  s->crop_years_to_maturity(2) = 0;

  // HRU 1, north: a two-year rotation in year 2, slot 2 growing trees aged 1.
  s->hru_subbasin(1) = 1;
  s->hru_rotation_years(1) = 2;
  growing_plant(*s, 1, 2, 2, 1, 0.8f);
  s->hru_harv_index(1) = 2;
  s->hru_till_index(1) = 3;
  s->hru_biomix_eff(1) = 0.5f;
  s->hru_lai_dev_frac(1) = 0.5f;
  s->hru_harvest_index(1) = 0.3f;
  // HRU 1, year 2, slot 2: the trees, 1700 heat units, harvest index 0.45, 4 harvests.
  schedule_plant(*s, {1, 2, 2, 1, 1700.0f, 0.45f, 4});
  for (integer c = 1; c <= 2; ++c) {
    s->sched_n_target(1, c, 1) = 60.0f;
    s->sched_n_target_last(1, c, 1) = 90.0f;
    s->sched_n_target(2, c, 1) = 10.0f;
    s->sched_n_target_last(2, c, 1) = 40.0f;
  }

  // HRU 2, south: a one-year rotation of grown trees (age 3 of 3), growing on.
  s->hru_subbasin(2) = 2;
  s->hru_rotation_years(2) = 1;
  s->hru_tree_age(2) = 3;
  s->hru_plant_growing(2) = 1;
  s->hru_phu_frac(2) = 0.8f;
  schedule_plant(*s, {2, 1, 1, 1, 1200.0f});  // HRU 2, year 1, slot 1: the trees
  s->sched_n_target(1, 1, 2) = 40.0f;
  s->sched_n_target_last(1, 1, 2) = 10.0f;

  // HRU 3, north: a three-year rotation with no plant in its slots (plant code 0).
  s->hru_subbasin(3) = 1;
  s->hru_rotation_years(3) = 3;
  s->hru_crop_index(3) = 2;
  s->hru_tree_age(3) = 5;
  s->sched_n_target(2, 1, 3) = 30.0f;
  s->sched_n_target(3, 1, 3) = 12.0f;
  s->sched_n_target_last(3, 1, 3) = 6.0f;

  quiet_pass(*s);

  // HRU 1: year 2 -> 1 (trees 1 -> 2, carried into slot 1 of year 1), then 1 -> 2 (trees
  // 2 -> 3, carried into slot 1 of year 2).
  EXPECT_EQ(s->hru_rot_year(1), 2);
  EXPECT_EQ(s->hru_tree_age(1), 3);
  EXPECT_EQ(s->hru_crop_index(1), 1);
  EXPECT_EQ(s->hru_harv_index(1), 1);
  EXPECT_EQ(s->hru_till_index(1), 1);
  EXPECT_EQ(s->hru_phu_frac(1), 0.0f);
  EXPECT_EQ(s->hru_lai_dev_frac(1), 0.0f);
  EXPECT_EQ(s->hru_harvest_index(1), 0.0f);
  for (integer y = 1; y <= 2; ++y) {
    EXPECT_EQ(s->sched_plant_code(y, 1, 1), 1) << y;
    EXPECT_EQ(s->sched_phu(y, 1, 1), 1700.0f) << y;
    EXPECT_EQ(s->sched_hi_target(y, 1, 1), 0.45f) << y;
  }
  EXPECT_EQ(s->sched_harvest_count(2, 2, 1), 5);
  EXPECT_EQ(s->sched_harvest_count(1, 1, 1), 1);
  // Entering year 1 after run year 1: (1 x 60 + 90) / 2; year 2 after run year 2:
  // (2 x 10 + 40) / 3.
  for (integer c = 1; c <= 2; ++c) {
    EXPECT_EQ(s->sched_n_target(1, c, 1), 75.0f) << c;
    EXPECT_EQ(s->sched_n_target(2, c, 1), 20.0f) << c;
  }

  // HRU 2: grown trees stay at their years to maturity; south of the equator the heat
  // units run on. (1 x 40 + 10) / 2 = 25, then (2 x 25 + 10) / 3 = 20.
  EXPECT_EQ(s->hru_rot_year(2), 1);
  EXPECT_EQ(s->hru_tree_age(2), 3);
  EXPECT_EQ(s->hru_phu_frac(2), 0.8f);
  EXPECT_EQ(s->sched_phu(1, 1, 2), 1200.0f);
  EXPECT_EQ(s->sched_harvest_count(1, 1, 2), 2);
  EXPECT_EQ(s->sched_n_target(1, 1, 2), 20.0f);

  // HRU 3: no plant, no trees; the rotation and the means go on: (1 x 30 + 0) / 2 on entering
  // year 2, (2 x 12 + 6) / 3 on entering year 3.
  EXPECT_EQ(s->hru_rot_year(3), 3);
  EXPECT_EQ(s->hru_tree_age(3), 5);
  EXPECT_EQ(s->hru_crop_index(3), 1);
  EXPECT_EQ(s->sched_n_target(2, 1, 3), 15.0f);
  EXPECT_EQ(s->sched_n_target(3, 1, 3), 10.0f);
  EXPECT_EQ(s->sched_plant_code(2, 1, 3), 0);
}

// A one-year rotation enters its own year again: a plant carried from slot 2 becomes slot 1
// of the same year. The tree age is taken from the slot the plant grew in (a field crop),
// before the copy overwrites slot 1 (trees). One year of one day, 31 December 2001.
TEST(Simulate, YearEndOfAOneYearRotation) {
  auto s = pass_state(2001, 1, 365, 0, 0, [](Dimensions& d) {
    d.max_crop_db = 2;
    d.max_rotation_years = 2;
    d.max_crops_per_year = 3;
  });
  s->sub_latitude(1) = 10.0f;
  s->crop_class(1) = 7;
  s->crop_years_to_maturity(1) = 20;
  s->crop_class(2) = 5;
  growing_plant(*s, 1, 1, 2, 4, 0.6f);  // slot 2 growing, trees of 4 years
  // Slot 1 the trees, slot 2 the field crop that grows: heat units, harvest index, harvests.
  schedule_plant(*s, {1, 1, 1, 1, 900.0f, 0.1f, 1});
  schedule_plant(*s, {1, 1, 2, 2, 1500.0f, 0.5f, 2});
  const real targets[] = {30.0f, 50.0f, 0.0f};
  const real last[] = {10.0f, 70.0f, 8.0f};
  for (integer c = 1; c <= 3; ++c) {
    s->sched_n_target(1, c, 1) = targets[c - 1];
    s->sched_n_target_last(1, c, 1) = last[c - 1];
  }

  quiet_pass(*s);

  EXPECT_EQ(s->hru_rot_year(1), 1);
  EXPECT_EQ(s->hru_crop_index(1), 1);
  EXPECT_EQ(s->hru_tree_age(1), 4);  // the plant of slot 2 is no tree
  EXPECT_EQ(s->hru_phu_frac(1), 0.0f);
  EXPECT_EQ(s->sched_plant_code(1, 1, 1), 2);
  EXPECT_EQ(s->sched_phu(1, 1, 1), 1500.0f);
  EXPECT_EQ(s->sched_hi_target(1, 1, 1), 0.5f);
  EXPECT_EQ(s->sched_plant_code(1, 2, 1), 2);
  EXPECT_EQ(s->sched_harvest_count(1, 1, 1), 1);
  EXPECT_EQ(s->sched_harvest_count(1, 2, 1), 3);
  // (1 x target + last) / 2 for every slot of the year entered.
  EXPECT_EQ(s->sched_n_target(1, 1, 1), 20.0f);
  EXPECT_EQ(s->sched_n_target(1, 2, 1), 60.0f);
  EXPECT_EQ(s->sched_n_target(1, 3, 1), 4.0f);
  // Rotation year 2 exists in the tables but is not the one entered.
  EXPECT_EQ(s->sched_plant_code(2, 1, 1), 0);
}

// What HRU 1's day sees of its input through the values the day loop keeps: the fertiliser
// date and trigger of its slot 1, the open-water test, the pond after the month's water use
// from 100000 m3, and its plant's maximum leaf area index.
struct KeptInputSeen {
  integer fert_day = 0;
  real fert_hu = 0.0f;
  bool water = false;
  real pond_after_use = 0.0f;
  real max_lai = 0.0f;
};
KeptInputSeen kept_input_seen;

void see_kept_input(ModelState& s) {
  const DueSlot fert = due_fert(s, s.hru_rot_year(1), 1, 1);
  kept_input_seen.fert_day = fert.day;
  kept_input_seen.fert_hu = fert.hu_frac;
  kept_input_seen.water = kept_water_cover(s, 1);
  s.current_hru = 1;
  s.pnd_volume(1) = 100000.0f;
  watuse(s);
  kept_input_seen.pond_after_use = s.pnd_volume(1);
  kept_input_seen.max_lai = crop_daily(s, 1).max_lai;
}

// A calibration rerun re-reads the input into the same state, with parameters changed, and runs
// a pass from the same rotation year, year, pass number and month as the last: the pass sees
// the input as it now stands, not what the last run kept of it.
TEST(Simulate, APassOverReReadInputSeesTheNewValues) {
  auto s = pass_state(2001, 1, 1, 1);  // 1 January 2001 only
  s->sched_plant_code(1, 1, 1) = 1;
  PassRoutines r = without_output();
  r.sim_inityr = r.sim_initday = r.clicon = [](ModelState&) {};
  r.command = see_kept_input;

  struct Input {
    integer fert_day;
    real fert_hu;
    real rue;       // 0: the HRU's plant is open water
    real wuse_pond; // 10^4 m3 a day
    real max_lai;
    KeptInputSeen expected;
  };
  // 100000 - 2 x 10^4 and 100000 - 5 x 10^4 m3.
  const Input runs[] = {{120, 0.2f, 0.0f, 2.0f, 3.0f, {120, 0.2f, true, 80000.0f, 3.0f}},
                        {150, 0.4f, 30.0f, 5.0f, 5.0f, {150, 0.4f, false, 50000.0f, 5.0f}}};
  for (const Input& in : runs) {
    SCOPED_TRACE("fertiliser day " + std::to_string(in.fert_day));
    // What the readers and the parameter change leave in the state before the pass.
    s->sched_fert_day(1, 1, 1) = in.fert_day;
    s->sched_fert_hu_frac(1, 1, 1) = in.fert_hu;
    s->crop_rue(1) = in.rue;
    s->hru_wuse_pond(1, 1) = in.wuse_pond;
    s->crop_max_lai(1) = in.max_lai;
    s->hru_rot_year(1) = 1;
    s->calendar_year = 2001;
    kept_input_seen = {};
    ::testing::internal::CaptureStdout();
    run_pass(*s, r);
    (void)::testing::internal::GetCapturedStdout();
    EXPECT_EQ(kept_input_seen.fert_day, in.expected.fert_day);
    EXPECT_EQ(kept_input_seen.fert_hu, in.expected.fert_hu);
    EXPECT_EQ(kept_input_seen.water, in.expected.water);
    EXPECT_EQ(kept_input_seen.pond_after_use, in.expected.pond_after_use);
    EXPECT_EQ(kept_input_seen.max_lai, in.expected.max_lai);
  }
}

// A year whose first day lies after its last runs no day, but its yearly steps all run: the
// console line, the resets, and the year end of every HRU.
TEST(Simulate, AYearWithoutDays) {
  auto s = pass_state(2001, 1, 200, 100);
  s->hru_fert_index(1) = 6;
  s->sched_n_target(1, 1, 1) = 30.0f;
  s->sched_n_target_last(1, 1, 1) = 10.0f;
  ::testing::internal::CaptureStdout();
  run_pass(*s, without_output());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  Executing year    1\n");
  EXPECT_EQ(month_counts(*s), Months{});
  EXPECT_EQ(s->year_first_day, 200);
  EXPECT_EQ(s->year_last_day, 100);
  EXPECT_EQ(s->sim_day, 200);
  EXPECT_EQ(s->day_of_year, 200);
  EXPECT_EQ(s->current_month, 7);  // day 200 of 2001: 19 July
  EXPECT_EQ(s->day30_slot, 0);
  EXPECT_EQ(s->previous_day_month, 0);  // no daily reset ran
  EXPECT_EQ(s->hru_fert_index(1), 1);
  EXPECT_EQ(s->summaries_started, 1);
  EXPECT_EQ(s->sched_n_target(1, 1, 1), 20.0f);
  EXPECT_EQ(s->year_index, 2);
  EXPECT_EQ(s->calendar_year, 2002);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// What a routine of the pass saw of the time state when it was called.
struct Event {
  std::string routine;
  integer year_index, sim_day, day_of_year, current_month, previous_day_month, forecast_active;
  integer hru = 0;
  real efficiency = 0.0f;
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.routine << " year " << e.year_index << " sim_day " << e.sim_day << " day_of_year "
            << e.day_of_year << " month " << e.current_month << " previous " << e.previous_day_month
            << " forecast " << e.forecast_active << " hru " << e.hru << " efficiency "
            << e.efficiency;
}

std::vector<Event>& events() {
  static std::vector<Event> seen;
  return seen;
}

void note(const char* routine, const ModelState& s) {
  events().push_back({routine, s.year_index, s.sim_day, s.day_of_year, s.current_month,
                      s.previous_day_month, s.forecast_active});
}

// Each records its call, then does what the model's routine does where the pass reads it.
const PassRoutines kRecorders = {
    [](ModelState& s) {
      note("sim_inityr", s);
      sim_inityr(s);
    },
    [](ModelState& s) { note("std3", s); },
    [](ModelState& s) {
      note("sim_initday", s);
      sim_initday(s);
    },
    [](ModelState& s) { note("clicon", s); },
    [](ModelState& s) { note("command", s); },
    [](ModelState& s) { note("writed", s); },
    [](ModelState& s) { note("writem", s); },
    [](ModelState& s, integer j, real efficiency) {
      note("tillmix", s);
      events().back().hru = j;
      events().back().efficiency = efficiency;
    },
};

// 30 and 31 December 2001, a warm-up year, then 1 and 2 January 2002; the forecast starts on
// 31 December. Only HRU 1 mixes its soil (HRU 2 at the threshold of 0.001 does not).
TEST(Simulate, OrderOfTheCallsOfAPass) {
  auto s = pass_state(2001, 2, 364, 2, 1, [](Dimensions& d) { d.max_hrus = 2; });
  s->hru_biomix_eff(1) = 0.5f;
  s->hru_biomix_eff(2) = 0.001f;
  s->forecast_start_year = 2001;
  s->forecast_start_day = 365;
  events().clear();
  ::testing::internal::CaptureStdout();
  run_pass(*s, kRecorders);
  (void)::testing::internal::GetCapturedStdout();

  // routine, year, sim_day, day_of_year, month, previous month, forecast
  const std::vector<Event> expected = {
      {"sim_inityr", 1, 0, 0, 0, 0, 0},
      {"std3", 1, 0, 0, 0, 0, 0},
      // Warm-up: no output.
      {"sim_initday", 1, 364, 364, 12, 0, 0},
      {"clicon", 1, 364, 364, 12, 12, 0},
      {"command", 1, 364, 364, 12, 12, 0},
      // The forecast switch comes after the day's reset, before its weather.
      {"sim_initday", 1, 365, 365, 12, 12, 0},
      {"clicon", 1, 365, 365, 12, 12, 1},
      {"command", 1, 365, 365, 12, 12, 1},
      // Year end: the day after the last is past the year, month 1.
      {"tillmix", 1, 366, 366, 1, 12, 1, 1, 0.5f},
      {"sim_inityr", 2, 366, 366, 1, 12, 1},
      {"std3", 2, 366, 366, 1, 12, 1},
      {"sim_initday", 2, 1, 1, 1, 12, 1},
      {"clicon", 2, 1, 1, 1, 1, 1},
      {"command", 2, 1, 1, 1, 1, 1},
      // The day's output on the simulated day, the month-end test on the next.
      {"writed", 2, 1, 1, 1, 1, 1},
      {"writem", 2, 1, 2, 1, 1, 1},
      {"sim_initday", 2, 2, 2, 1, 1, 1},
      {"clicon", 2, 2, 2, 1, 1, 1},
      {"command", 2, 2, 2, 1, 1, 1},
      {"writed", 2, 2, 2, 1, 1, 1},
      {"writem", 2, 2, 3, 1, 1, 1},
      {"tillmix", 2, 3, 3, 1, 1, 1, 1, 0.5f},
  };
  ASSERT_EQ(events().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(events()[i], expected[i]) << i;
}

// Calls per routine over a run of three common years (2001-2003) of one HRU that mixes its
// soil each year end: the yearly steps run every year, the day's output only past the warm-up.
TEST(Simulate, CallsOfEachRoutineOverWarmUpYears) {
  struct Case {
    integer skip_years, output_days;
  };
  const Case cases[] = {{0, 3 * 365}, {2, 365}, {3, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("skip years " + std::to_string(c.skip_years));
    auto s = pass_state(2001, 3, 0, 0, c.skip_years);
    s->hru_biomix_eff(1) = 0.2f;
    events().clear();
    ::testing::internal::CaptureStdout();
    run_pass(*s, kRecorders);
    (void)::testing::internal::GetCapturedStdout();
    auto calls = [](const char* routine) {
      return std::count_if(events().begin(), events().end(),
                           [&](const Event& e) { return e.routine == routine; });
    };
    EXPECT_EQ(calls("sim_inityr"), 3);
    EXPECT_EQ(calls("std3"), 3);
    EXPECT_EQ(calls("tillmix"), 3);
    EXPECT_EQ(calls("sim_initday"), 3 * 365);
    EXPECT_EQ(calls("clicon"), 3 * 365);
    EXPECT_EQ(calls("command"), 3 * 365);
    EXPECT_EQ(calls("writed"), c.output_days);
    EXPECT_EQ(calls("writem"), c.output_days);
  }
}

TEST(Simulate, RunsTheModelsRoutines) {
  const PassRoutines& r = pass_routines();
  EXPECT_EQ(r.sim_inityr, &sim_inityr);
  EXPECT_EQ(r.std3, &std3);
  EXPECT_EQ(r.sim_initday, &sim_initday);
  EXPECT_EQ(r.clicon, &clicon);
  EXPECT_EQ(r.command, &command);
  EXPECT_EQ(r.writed, &writed);
  EXPECT_EQ(r.writem, &writem);
  EXPECT_EQ(r.tillmix, &tillmix);
}

}  // namespace
}  // namespace vorn
