// The weather forecast file: monthly statistics by region, the wet-day set-up, and the
// guards on region numbers and probabilities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

class ForecastFile : public ::testing::Test {
 protected:
  // Writes text as forecast.fcst, opens it on unit 109 as readfile leaves it, and reads it.
  void read(const std::string& text) {
    dir.write("forecast.fcst", text);
    s->units.open_read(109, "forecast.fcst");
    readfcst(*s);
  }

  TempBasinDir dir;
  // Tables for 3 subbasins hold 4 regions.
  std::unique_ptr<ModelState> s = testing::small_state();
  std::vector<std::string> lines = testing::fixture_lines("forecast.fcst");
};

// One line of twelve equal values in F6.2 fields.
std::string row(double v) {
  std::string line;
  char field[16];
  for (int m = 1; m <= 12; ++m) {
    std::snprintf(field, sizeof field, "%6.2f", v);
    line += field;
  }
  return line;
}

// A region block of plain values: the maximum temperature tells blocks apart.
std::string block(int region, double tmax) {
  char number[16];
  std::snprintf(number, sizeof number, "%6d", region);
  return " region\n" + std::string(number) + "\n" + row(tmax) + "\n" + row(-2.0) + "\n" + row(3.0) +
         "\n" + row(2.0) + "\n" + row(50.0) + "\n" + row(7.0) + "\n" + row(1.0) + "\n" + row(0.2) +
         "\n" + row(0.5) + "\n" + row(8.0) + "\n";
}

std::string header(int regions) {
  char number[16];
  std::snprintf(number, sizeof number, "%6d", regions);
  return " forecast\n" + std::string(number) + "\n";
}

TEST_F(ForecastFile, RegionTwoMonthByMonth) {
  read(testing::join_lines(lines));
  // Months: days of the leap-year calendar; wet-after-dry p1, wet-after-wet p2, wet-day
  // fraction, mean precipitation per wet day (60 mm a month), skew.
  struct Month {
    int m;
    double p1, p2, wet_fraction, per_wet_day, skew;
  };
  const std::vector<Month> months = {
      // p1 0.2, p2 0.5: w = 31 x 0.2 / 0.7 = 8.857 whatever line 12 says (99).
      {1, 0.2, 0.5, 0.2857143, 6.774194, 0.2},
      // February has 29 days: w = 8.285714.
      {2, 0.2, 0.5, 0.2857143, 7.241379, 0.2},
      // p1 0 and 6 wet days in 31: p1 = 0.75 x 6 / 31, p2 = p1 + 0.25.
      {3, 0.1451613, 0.3951613, 0.1935484, 10.0, 1.5},
      // p1 0 and 6 wet days in 30: p1 0.15, p2 0.40, fraction 0.2.
      {4, 0.15, 0.40, 0.2, 10.0, 1.5},
      // p1 0 and 0 wet days: w = 0.1.
      {5, 0.002419355, 0.2524194, 0.003225806, 600.0, 1.5},
      // p1 0.25, p2 0.6: fraction 0.25 / 0.65 whatever the month's length.
      {6, 0.25, 0.6, 0.3846154, 5.2, 1.5},
      {7, 0.25, 0.6, 0.3846154, 5.032258, 1.5},
      {12, 0.25, 0.6, 0.3846154, 5.032258, 1.5},
  };
  for (const Month& c : months) {
    SCOPED_TRACE("month " + std::to_string(c.m));
    testing::expect_values({
        {"fcst_tmax_mean", s->fcst_tmax_mean(c.m, 2), static_cast<double>(c.m)},
        {"fcst_tmin_mean", s->fcst_tmin_mean(c.m, 2), -static_cast<double>(c.m)},
        {"fcst_tmax_sd", s->fcst_tmax_sd(c.m, 2), 3.5},
        {"fcst_tmin_sd", s->fcst_tmin_sd(c.m, 2), 2.5},
        {"fcst_precip_stats 1", s->fcst_precip_stats(c.m, 1, 2), c.per_wet_day},
        {"fcst_precip_stats 2", s->fcst_precip_stats(c.m, 2, 2), 8.0},
        {"fcst_precip_stats 3", s->fcst_precip_stats(c.m, 3, 2), c.skew},
        {"fcst_wet_prob 1", s->fcst_wet_prob(1, c.m, 2), c.p1},
        {"fcst_wet_prob 2", s->fcst_wet_prob(2, c.m, 2), c.p2},
        {"fcst_wet_prob 3", s->fcst_wet_prob(3, c.m, 2), c.wet_fraction},
    });
  }
}

TEST_F(ForecastFile, RegionZeroFillsRegionOneWithImpliedDecimals) {
  read(testing::join_lines(lines));
  // "2500" in F6.2 is 25.00, "30" is 0.30; p1 0.3, p2 0.45 give the fraction 0.3 / 0.85
  // and 90 mm a month over w = d x 0.3 / 0.85 wet days.
  struct Month {
    int m;
    double per_wet_day;
  };
  for (const Month& c : std::vector<Month>{{1, 8.225806}, {2, 8.793103}, {4, 8.5}}) {
    SCOPED_TRACE("month " + std::to_string(c.m));
    testing::expect_values({
        {"fcst_tmax_mean", s->fcst_tmax_mean(c.m, 1), 25.0},
        {"fcst_tmin_mean", s->fcst_tmin_mean(c.m, 1), -5.0},
        {"fcst_tmax_sd", s->fcst_tmax_sd(c.m, 1), 4.0},
        {"fcst_tmin_sd", s->fcst_tmin_sd(c.m, 1), 3.0},
        {"fcst_precip_stats 1", s->fcst_precip_stats(c.m, 1, 1), c.per_wet_day},
        {"fcst_precip_stats 2", s->fcst_precip_stats(c.m, 2, 1), 12.0},
        {"fcst_precip_stats 3", s->fcst_precip_stats(c.m, 3, 1), 0.5},
        {"fcst_wet_prob 1", s->fcst_wet_prob(1, c.m, 1), 0.3},
        {"fcst_wet_prob 2", s->fcst_wet_prob(2, c.m, 1), 0.45},
        {"fcst_wet_prob 3", s->fcst_wet_prob(3, c.m, 1), 0.3529412},
    });
  }
}

TEST_F(ForecastFile, RegionsNotInTheFileKeepZeroAndAreNotMarkedRead) {
  read(testing::join_lines(lines));
  for (integer r = 3; r <= 4; ++r) {
    for (int m = 1; m <= 12; ++m) {
      EXPECT_EQ(s->fcst_tmax_mean(m, r), 0.0f);
      EXPECT_EQ(s->fcst_precip_stats(m, 1, r), 0.0f);
      EXPECT_EQ(s->fcst_wet_prob(3, m, r), 0.0f);
    }
  }
  EXPECT_TRUE(s->forecast_region_read(1));
  EXPECT_TRUE(s->forecast_region_read(2));
  EXPECT_TRUE(s->forecast_region_read(0));  // a subbasin's region 0 means region 1
  EXPECT_FALSE(s->forecast_region_read(3));
  EXPECT_FALSE(s->forecast_region_read(4));
  EXPECT_FALSE(s->forecast_region_read(99));
  EXPECT_FALSE(s->units.is_open(109));
}

TEST_F(ForecastFile, NoForecastFileReadMarksNoRegion) {
  EXPECT_FALSE(s->forecast_region_read(1));
  read(header(0));
  EXPECT_FALSE(s->forecast_region_read(1));
  EXPECT_FALSE(s->units.is_open(109));
}

TEST_F(ForecastFile, LaterBlockOfTheSameRegionReplacesTheEarlier) {
  read(header(2) + block(3, 10.0) + block(3, 20.0));
  EXPECT_FLOAT_EQ(s->fcst_tmax_mean(1, 3), 20.0f);
  EXPECT_FLOAT_EQ(s->fcst_tmax_mean(12, 3), 20.0f);
  EXPECT_EQ(s->fcst_tmax_mean(1, 1), 0.0f);
}

TEST_F(ForecastFile, LastRegionOfTheTablesIsAccepted) {
  read(header(1) + block(4, 15.0));
  EXPECT_FLOAT_EQ(s->fcst_tmax_mean(6, 4), 15.0f);
  EXPECT_TRUE(s->forecast_region_read(4));
}

TEST_F(ForecastFile, ErrorsNameTheFileAndTheLine) {
  struct Case {
    const char* about;
    std::string text;
    std::string message;
  };
  std::vector<std::string> bad_p2 = lines;
  bad_p2[12].replace(0, 6, "  1.20");  // line 13, January's wet-after-wet probability
  std::vector<std::string> bad_p1 = lines;
  bad_p1[23].replace(66, 6, "   101");  // line 24, region 1's December wet-after-dry: 1.01
  std::vector<std::string> bad_field = lines;
  bad_field[5].replace(12, 6, "  x.xx");  // line 6, March
  std::vector<std::string> big_total = lines;
  big_total[8].replace(6, 6, " 2.e6 ");  // line 9, February's mean precipitation
  const std::vector<Case> cases = {
      {"a region beyond the tables", header(2) + block(1, 10.0) + block(5, 10.0),
       "forecast.fcst line 16: forecast region 5 is beyond the 4 regions the forecast tables "
       "hold (the number of subbasins plus 1)"},
      {"a probability above 1", testing::join_lines(bad_p2),
       "forecast.fcst line 13, columns 1-6: the probability of a wet day after a wet day of "
       "month 1 is 1.2, above 1: no probability passes 1"},
      {"a probability above 1 read with implied decimals", testing::join_lines(bad_p1),
       "forecast.fcst line 24, columns 67-72: the probability of a wet day after a dry day of "
       "month 12 is 1.01, above 1: no probability passes 1"},
      {"an unreadable field", testing::join_lines(bad_field),
       "forecast.fcst line 6, columns 13-18: expected the mean daily minimum temperature of "
       "each month, found \"  x.xx\""},
      // The mean precipitation per wet day divides a month's total by its wet days.
      {"a statistic beyond 1000000", testing::join_lines(big_total),
       "forecast.fcst line 9, columns 7-12: the mean precipitation of month 2 (mm) is 2e+06, "
       "outside -1e+06 to 1e+06: the weather generated from it would overflow single precision"},
      {"an unreadable region count", " forecast\n  two\n",
       "forecast.fcst line 2, columns 1-6: expected the number of forecast regions, found "
       "\"  two\""},
      {"the end inside a block", testing::join_lines(lines, 10),
       "forecast.fcst line 11: expected the skew coefficient of daily precipitation of each "
       "month, found the end of the file"},
      {"fewer blocks than regions", header(2) + block(1, 10.0),
       "forecast.fcst line 15: expected the title line of a forecast region, found the end of "
       "the file"},
      {"an empty file", "",
       "forecast.fcst line 1: expected the title line of the forecast file, found the end of "
       "the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    s = testing::small_state();
    EXPECT_EQ(testing::fatal_message([&] { read(c.text); }), c.message);
  }
}

// From the forecast date the generator draws each subbasin's days from its region's
// statistics: they take the weather-generator file's ranges. A mean temperature of 9999 deg C
// or a spread of 9999 overflows the generated days; a tiny wet-after-dry probability leaves a
// month's rain almost no wet day to fall on. In header(1) + block(1, 10): line 5 maximum, 6
// minimum temperature, 7 and 8 their spreads, 9 precipitation (50 mm), 10 its spread, 11 skew,
// 12 and 13 the wet-day probabilities (0.2 after a dry, 0.5 after a wet day).
TEST_F(ForecastFile, StatisticsBeyondTheGeneratorsRangesStop) {
  struct Case {
    int line;
    const char* january;  // columns 1-6
    std::string stop;     // the message up to its range or reason; empty: read
    std::function<double(const ModelState&)> value;
    double expected;
    const char* also = "";  // a later part of the message
  };
  const auto none = [](const ModelState&) { return 0.0; };
  constexpr const char* kWetDayMessage =
      " days with precipitation (from the wet-day probabilities of lines 12 and 13): a wet day of ";
  const Case cases[] = {
      {5, "999999",
       "forecast.fcst line 5, columns 1-6: the mean daily maximum temperature of month 1 (deg C) "
       "is 9999.99, outside -100 to 100: ",
       none, 0},
      {5, "100.01",
       "forecast.fcst line 5, columns 1-6: the mean daily maximum temperature of month 1 (deg C) "
       "is 100.01, outside -100 to 100: ",
       none, 0},
      {5, "100.00", "", [](const ModelState& s) { return s.fcst_tmax_mean(1, 1); }, 100},
      {6, "-100.1",
       "forecast.fcst line 6, columns 1-6: the mean daily minimum temperature of month 1 (deg C) "
       "is -100.1, outside -100 to 100: ",
       none, 0},
      {6, "-100.0", "", [](const ModelState& s) { return s.fcst_tmin_mean(1, 1); }, -100},
      {7, "999999",
       "forecast.fcst line 7, columns 1-6: the standard deviation of the daily maximum "
       "temperature of month 1 (deg C) is 9999.99, outside 0 to 50: ",
       none, 0},
      {8, " -0.01",
       "forecast.fcst line 8, columns 1-6: the standard deviation of the daily minimum "
       "temperature of month 1 (deg C) is -0.01, outside 0 to 50: ",
       none, 0},
      {8, " 50.00", "", [](const ModelState& s) { return s.fcst_tmin_sd(1, 1); }, 50},
      {10, "10001.",
       "forecast.fcst line 10, columns 1-6: the standard deviation of daily precipitation of "
       "month 1 (mm) is 10001, outside 0 to 10000: ",
       none, 0},
      {10, "10000.", "", [](const ModelState& s) { return s.fcst_precip_stats(1, 2, 1); }, 10000},
      {11, "100.01",
       "forecast.fcst line 11, columns 1-6: the skew coefficient of daily precipitation of "
       "month 1 is 100.01, above 100: ",
       none, 0},
      // A skew below 0.2 takes 0.2, however far below.
      {11, "-1.e30", "", [](const ModelState& s) { return s.fcst_precip_stats(1, 3, 1); }, 0.2},
      // January's 31 days x 0.2 / (1 - 0.5 + 0.2) = 8.857143 wet days: 88572 mm is 10000.06
      // mm a wet day, beyond the 10000 any day brings; 88571 mm is 9999.95.
      {9, "88572.",
       "forecast.fcst line 9, columns 1-6: the mean precipitation of month 1, 88572 mm, falls on "
       "8.85714",
       none, 0, kWetDayMessage},
      {9, "88571.", "", [](const ModelState& s) { return s.fcst_precip_stats(1, 1, 1); },
       88571.0 / (31.0 * 0.2 / 0.7)},
      // A wet-after-dry probability of 1e-32 ("1e-30" with two implied decimals) leaves 31 x
      // 1e-32 / 0.5 days for the month's 50 mm.
      {12, " 1e-30",
       "forecast.fcst line 9, columns 1-6: the mean precipitation of month 1, 50 mm, falls on "
       "6.",
       none, 0, kWetDayMessage},
      {13, "  1.01",
       "forecast.fcst line 13, columns 1-6: the probability of a wet day after a wet day of "
       "month 1 is 1.01, above 1: ",
       none, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.january + "\"");
    s = testing::small_state();
    std::vector<std::string> text = testing::text_lines(header(1) + block(1, 10.0));
    text[static_cast<std::size_t>(c.line - 1)].replace(0, 6, c.january);
    if (!c.stop.empty()) {
      const std::string message = testing::fatal_message([&] { read(testing::join_lines(text)); });
      EXPECT_EQ(message.substr(0, c.stop.size()), c.stop) << message;
      EXPECT_NE(message.find(c.also), std::string::npos) << message;
      continue;
    }
    read(testing::join_lines(text));
    EXPECT_NEAR(c.value(*s), c.expected, std::fabs(c.expected) * 2e-6);
  }
}

TEST_F(ForecastFile, MissingFileStopsTheRunNamingIt) {
  s->units.open_read(109, "nosuch.fcst");
  const std::string message = testing::fatal_message([&] { readfcst(*s); });
  EXPECT_EQ(message.rfind("nosuch.fcst: cannot open file", 0), 0u) << message;
}

}  // namespace
}  // namespace vorn
