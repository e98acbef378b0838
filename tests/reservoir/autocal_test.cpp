// The observation-point recorder (command code 16): daily, hourly and period records column by
// column from loads chosen so that every concentration is a round number, the days and hours
// that record zeros or nothing, and when the period record of daily mean loads is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "reservoir/reservoir.hpp"
#include "input/readfig_support.hpp"
#include "sim/simulate.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

constexpr integer kLocation = 2;

// Field k (1-based) of the values of a point record: 11 columns from column 14 + 11 (k - 1).
std::string value_field(const std::string& line, int k) {
  const std::size_t at = 13 + 11 * static_cast<std::size_t>(k - 1);
  return at < line.size() ? line.substr(at, 11) : std::string();
}

// Two points with rows for their period sums, on day 45 of 2003, the first simulated year.
class Autocal : public ::testing::Test {
 protected:
  Autocal() {
    s = testing::sized_state([](Dimensions& d) {
      d.max_hyd_storage = 3;
      d.max_autocal_inputs = 2;
    });
    s->calendar_year = 2003;
    s->not_leap_year = 1;
    s->year_index = 1;
    s->skip_years = 0;
    s->sim_years = 2;
    s->year_first_day = 1;
    s->year_last_day = 365;
    s->rain_runoff_route_opt = 0;
    set_day(45);
    for (integer n = 1; n <= 2; ++n)
      s->units.open_write(calibration_point_unit(n), "autocal" + std::to_string(n) + ".out");
  }

  void set_day(integer day) {
    s->sim_day = day;
    s->day_of_year = day;
    xmon(*s);
  }

  void record(integer point, integer mode) {
    s->cmd_code = 16;
    s->cmd_hyd_out = kLocation;
    s->cmd_arg1 = point;
    s->cmd_arg2 = mode;
    autocal(*s);
  }

  std::vector<std::string> lines(const std::string& name) {
    s->units.flush_all();
    return testing::file_lines(dir.path() / name);
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
};

// 172800 m3 in the day (2 m3/s) with loads that give round concentrations.
void fill_day(ModelState& s, integer at) {
  s.hyd_day(1, at) = 12.5f;      // deg C
  s.hyd_day(2, at) = 172800.0f;  // m3
  s.hyd_day(3, at) = 17.28f;     // t: 100 mg/L
  s.hyd_day(4, at) = 172.8f;     // kg organic N: 1 mg/L
  s.hyd_day(5, at) = 34.56f;     // organic P: 0.2
  s.hyd_day(6, at) = 259.2f;     // nitrate: 1.5
  s.hyd_day(7, at) = 51.84f;     // mineral P: 0.3
  s.hyd_day(11, at) = 1728.0f;   // mg soluble pesticide: 1e-5 mg/L
  s.hyd_day(12, at) = 3456.0f;   // sorbed: 2e-5
  s.hyd_day(13, at) = 0.1728f;   // kg chlorophyll-a: 1 ug/L
  s.hyd_day(14, at) = 86.4f;     // ammonium: 0.5
  s.hyd_day(15, at) = 17.28f;    // nitrite: 0.1
  s.hyd_day(16, at) = 345.6f;    // CBOD: 2
  s.hyd_day(17, at) = 1382.4f;   // oxygen: 8
  s.hyd_day(18, at) = 1.728e9f;  // bacteria: 10 and 20 per litre
  s.hyd_day(19, at) = 3.456e9f;
  s.hyd_day(20, at) = 0.1728f;  // metals: 0.001, 0.01, 0.1 mg/L
  s.hyd_day(21, at) = 1.728f;
  s.hyd_day(22, at) = 17.28f;
}

TEST_F(Autocal, DailyRecordColumnByColumn) {
  fill_day(*s, kLocation);
  record(1, 0);
  const auto l = lines("autocal1.out");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].size(), 255u);
  EXPECT_EQ(l[0].substr(0, 13), " 2003   45   ");
  const char* expected[22] = {
      "  0.200E+01", "  0.100E+03", "  0.100E+01", "  0.200E+00", "  0.150E+01",
      "  0.500E+00", "  0.100E+00", "  0.300E+00", "  0.200E+01", "  0.800E+01",
      "  0.100E+01", "  0.100E-04", "  0.200E-04", "  0.100E+02", "  0.200E+02",
      "  0.100E-02", "  0.100E-01", "  0.100E+00", "  0.125E+02",
      "  0.150E+01",  // Kjeldahl N: organic N 1 + ammonium 0.5
      "  0.310E+01",  // total N: 1.5 + nitrate 1.5 + nitrite 0.1
      "  0.500E+00",  // total P: organic P 0.2 + mineral P 0.3
  };
  for (int k = 1; k <= 22; ++k) EXPECT_EQ(value_field(l[0], k), expected[k - 1]) << "column " << k;
}

// The day's volume decides: 0.1 m3 or less records zeros, temperature included; 0.2 m3 is a
// flow of 0.2 / 86400 m3/s.
TEST_F(Autocal, DailyRecordOfLittleWaterIsZeroButWritten) {
  fill_day(*s, kLocation);
  s->hyd_day(2, kLocation) = 0.1f;
  record(1, 0);
  s->hyd_day(2, kLocation) = 0.2f;
  s->hyd_day(6, kLocation) = 0.0002f;  // kg: 1 mg/L in 0.2 m3
  record(1, 0);
  const auto l = lines("autocal1.out");
  ASSERT_EQ(l.size(), 2u);
  for (int k = 1; k <= 22; ++k) EXPECT_EQ(value_field(l[0], k), "  0.000E+00") << "column " << k;
  EXPECT_EQ(value_field(l[1], 1), "  0.231E-05");
  EXPECT_EQ(value_field(l[1], 5), "  0.100E+01");
}

// Hour h holds 3600 h m3 (h m3/s), except hour 5 with 0.01 m3, which records zeros.
TEST_F(Autocal, HourlyRecordsOnlyWithHourlyRouting) {
  for (integer h = 1; h <= 24; ++h) {
    s->hyd_hour(1, kLocation, h) = 10.0f;
    s->hyd_hour(2, kLocation, h) = 3600.0f * static_cast<float>(h);
    s->hyd_hour(6, kLocation, h) = 3.6f * static_cast<float>(h);  // nitrate 1 mg/L
  }
  s->hyd_hour(2, kLocation, 5) = 0.01f;
  record(1, 1);
  EXPECT_TRUE(lines("autocal1.out").empty()) << "daily routing records no hour";

  s->rain_runoff_route_opt = 3;
  record(1, 1);
  const auto l = lines("autocal1.out");
  ASSERT_EQ(l.size(), 24u);
  for (int h = 1; h <= 24; ++h) {
    SCOPED_TRACE("hour " + std::to_string(h));
    const std::string& line = l[static_cast<std::size_t>(h - 1)];
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.substr(0, 13), " 2003   45 " + testing::right(std::to_string(h - 1), 2));
    if (h == 5) {
      EXPECT_EQ(value_field(line, 1), "  0.000E+00");
      EXPECT_EQ(value_field(line, 19), "  0.000E+00");
      continue;
    }
    char flow[16];
    std::snprintf(
        flow, sizeof flow, "%11s",
        (h < 10 ? "0." + std::to_string(h) + "00E+01" : "0." + std::to_string(h) + "0E+02")
            .c_str());
    EXPECT_EQ(value_field(line, 1), flow);
    EXPECT_EQ(value_field(line, 5), "  0.100E+01");
    EXPECT_EQ(value_field(line, 19), "  0.100E+02");
  }
}

TEST_F(Autocal, WhatRecordsNothing) {
  fill_day(*s, kLocation);
  struct Case {
    const char* about;
    integer skip_years, point, mode;
  };
  const Case cases[] = {
      {"a skipped year", 1, 1, 0}, {"point 0", 0, 0, 0},        {"point 101", 0, 101, 0},
      {"print mode 2", 0, 1, 2},   {"print mode -1", 0, 1, -1}, {"a skipped year, mode 3", 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    s->skip_years = c.skip_years;
    record(c.point, c.mode);
    EXPECT_TRUE(lines("autocal1.out").empty());
    EXPECT_EQ(s->cal_point_days(1), 0);
  }
}

// Points 71 to 100 pass the recorder; no file is opened for them by name.
TEST_F(Autocal, PointAboveSeventyWritesTheUnnamedUnit) {
  fill_day(*s, kLocation);
  record(71, 0);
  s->units.flush_all();
  const auto l = testing::file_lines(dir.path() / "fort.8071");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(value_field(l[0], 1), "  0.200E+01");
}

// Day d of days 29 to 33 of 2003 carries d - 28 m3/s and loads of 3 (d - 28) kg nitrate,
// 1 kg organic N, 2 ammonium, 0.5 nitrite, 0.25 organic P, 0.5 mineral P, 0.3 t sediment.
void fill_period_day(ModelState& s, integer day) {
  const float k = static_cast<float>(day - 28);
  for (integer slot = 1; slot <= 22; ++slot) s.hyd_day(slot, kLocation) = 0.0f;
  s.hyd_day(2, kLocation) = 86400.0f * k;
  s.hyd_day(3, kLocation) = 0.3f;
  s.hyd_day(4, kLocation) = 1.0f;
  s.hyd_day(5, kLocation) = 0.25f;
  s.hyd_day(6, kLocation) = 3.0f * k;
  s.hyd_day(7, kLocation) = 0.5f;
  s.hyd_day(14, kLocation) = 2.0f;
  s.hyd_day(15, kLocation) = 0.5f;
  s.hyd_day(17, kLocation) = 40.0f;  // oxygen, kg
  s.hyd_day(18, kLocation) = 99.0f;  // bacteria are no period value
}

// A run of days 29 January to 2 February 2003: the record of January's three days on its
// last day, then that of the two February days on the run's last day.
TEST_F(Autocal, PeriodRecordsOnTheMonthEndAndTheRunEnd) {
  s->sim_years = 1;
  s->year_first_day = 29;
  s->year_last_day = 33;
  std::vector<std::size_t> records_after;
  for (integer day = 29; day <= 33; ++day) {
    set_day(day);
    fill_period_day(*s, day);
    record(1, 3);
    records_after.push_back(lines("autocal1.out").size());
  }
  EXPECT_EQ(records_after, (std::vector<std::size_t>{0, 0, 1, 1, 2}));
  const auto l = lines("autocal1.out");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].size(), 189u);
  EXPECT_EQ(l[0].substr(0, 13), " 2003 m  1   ");
  EXPECT_EQ(l[1].substr(0, 13), " 2003 m  2   ");
  // January: flows 1, 2, 3 m3/s, nitrate 3, 6, 9 kg: means 2 and 6.
  const char* january[16] = {
      "  0.200E+01", "  0.300E+00", "  0.100E+01", "  0.250E+00", "  0.600E+01",
      "  0.200E+01", "  0.500E+00", "  0.500E+00", "  0.000E+00", "  0.400E+02",
      "  0.000E+00", "  0.000E+00", "  0.000E+00",
      "  0.300E+01",  // Kjeldahl N: organic N 1 + ammonium 2
      "  0.950E+01",  // total N: 3 + nitrate 6 + nitrite 0.5
      "  0.750E+00",  // total P: organic P 0.25 + mineral P 0.5
  };
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(value_field(l[0], k), january[k - 1]) << "value " << k;
  // February: flows 4 and 5, nitrate 12 and 15.
  EXPECT_EQ(value_field(l[1], 1), "  0.450E+01");
  EXPECT_EQ(value_field(l[1], 5), "  0.135E+02");
  EXPECT_EQ(value_field(l[1], 15), "  0.170E+02");
  EXPECT_EQ(s->cal_point_days(1), 0);
}

// Whether the day closes a period: the last day of its month in a common or a leap year, or the
// run's last day (the last day of its last year).
TEST_F(Autocal, TheDaysThatClosePeriods) {
  struct Case {
    integer year, day, year_index, last_day;
    bool closes;
  };
  const Case cases[] = {
      {2003, 30, 1, 365, false},  {2003, 31, 1, 365, true},  {2003, 59, 1, 365, true},
      {2004, 59, 1, 366, false},  {2004, 60, 1, 366, true},  {2003, 365, 1, 365, true},
      {2004, 365, 1, 366, false}, {2004, 366, 1, 366, true}, {2003, 100, 2, 100, true},
      {2003, 100, 1, 100, false},  // the same day in a year before the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " day " + std::to_string(c.day) + ", year " +
                 std::to_string(c.year_index));
    TempBasinDir sub;
    s->units.open_write(calibration_point_unit(1), "period.out");
    s->calendar_year = c.year;
    s->not_leap_year = c.year == 2004 ? 0 : 1;
    s->year_index = c.year_index;
    s->sim_years = 2;
    s->year_last_day = c.last_day;
    s->cal_point_days(1) = 0;
    set_day(c.day);
    fill_period_day(*s, 29);
    record(1, 3);
    s->units.close(calibration_point_unit(1));
    EXPECT_EQ(testing::file_lines(sub.path() / "period.out").size(), c.closes ? 1u : 0u);
    EXPECT_EQ(s->cal_point_days(1), c.closes ? 0 : 1);
  }
}

// The sums have a row per autocal command: a period point numbered beyond them stops the run.
TEST_F(Autocal, PeriodPointBeyondTheRowsStops) {
  fill_day(*s, kLocation);
  const std::string message = testing::fatal_message([&] { record(3, 3); });
  EXPECT_NE(message.find("observation point 3 in print mode 3 is beyond the 2 points"),
            std::string::npos)
      << message;
}

}  // namespace
}  // namespace vorn
