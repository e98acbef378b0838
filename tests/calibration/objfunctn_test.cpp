// The objective functions: the nine types on a series worked by hand (a missing value, a load
// pair, ties, dates in one file only, an hourly observation, a record out of order), the edge
// cases of each type, the extremes series of a batch over three runs, the bias record, period
// records, and empty series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/scoring.hpp"
#include "tests/calibration/scoring_fixture.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

using testing::daily;
using testing::kDailyPoint;
using testing::kHourlyPoint;
using testing::kPeriodPoint;
using testing::objective;
using testing::series_record;

class Objectives : public testing::ScoringTest {
 protected:
  // Simulated nitrate 1, 1, 3, 2, 5, 3, 9 at 1 m3/s on days 1-7. Observed at 2 m3/s: nitrate
  // 2, 1, missing, 4, 3 (its flow missing), 1; then day 7 at hour 1 only, and a day-2 record
  // out of order. The nitrate pairs (observed, simulated) are (2, 1), (1, 1), (4, 2), (3, 5),
  // (1, 3); as loads (4, 1), (2, 1), (8, 2), (2, 3).
  void five_pairs() {
    point(kDailyPoint, {daily(1, 1, 1), daily(2, 1, 1), daily(3, 1, 3), daily(4, 1, 2),
                        daily(5, 1, 5), daily(6, 1, 3), daily(7, 1, 9)});
    observed(kDailyPoint,
             {daily(1, 2, 2), daily(2, 2, 1, 0), daily(3, 2, -1, 0), daily(4, 2, 4, 0),
              daily(2, 2, 50, 0), daily(5, -1, 3, 0), daily(6, 2, 1, 0), daily(7, 2, 100, 1)});
  }
};

TEST_F(Objectives, NineTypesOnFivePairsByHand) {
  five_pairs();
  const double ln2 = std::log(2.0), ln3 = std::log(3.0), ln35 = std::log(3.0 / 5.0);
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r5 = std::sqrt(5.0);
  struct Case {
    const char* about;
    ObjectiveEntry entry;
    double expected;
  };
  const Case cases[] = {
      {"1 SSQ: 1 + 0 + 4 + 4 + 4", objective(5, 1, 0, 1), 13.0},
      {"2 SSQ of logarithms", objective(5, 2, 0, 1),
       ln2 * ln2 + ln2 * ln2 + ln35 * ln35 + ln3 * ln3},
      {"3 SSQ of square roots", objective(5, 3, 0, 1),
       (r2 - 1) * (r2 - 1) + (2 - r2) * (2 - r2) + (r3 - r5) * (r3 - r5) + (1 - r3) * (1 - r3)},
      {"4 scaled by the pair mean: 1/1.5 + 0 + 4/3 + 4/4 + 4/2", objective(5, 4, 0, 1), 5.0},
      {"5 ranked: observed 4 3 2 1 1, simulated 5 3 2 1 1", objective(5, 5, 0, 1), 1.0},
      {"6 ranked logarithms", objective(5, 6, 0, 1), std::log(1.25) * std::log(1.25)},
      {"7 ranked square roots", objective(5, 7, 0, 1), (r5 - 2) * (r5 - 2)},
      {"8 percent bias: (12 - 11) 100 / 11", objective(5, 8, 0, 1), 100.0 / 11.0},
      {"9 its absolute value", objective(5, 9, 0, 1), 100.0 / 11.0},
      {"1 on loads: 9 + 1 + 36 + 1", objective(5, 1, 1, 1), 47.0},
      {"8 on loads: (7 - 16) 100 / 16", objective(5, 8, 1, 1), -56.25},
      {"9 on loads", objective(5, 9, 1, 1), 56.25},
      {"1 on flows, a load flag without product: five days at 2 and 1", objective(1, 1, 1, 1), 5.0},
      {"type 0", objective(5, 0, 0, 1), 0.0},
      {"type 10", objective(5, 10, 0, 1), 0.0},
  };
  std::vector<ObjectiveEntry> entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  std::vector<double> values(entries.size(), -1.0);
  objfunctn(*s, values, entries, 3, kObjectivesOnly);
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_NEAR(values[i], cases[i].expected, 1e-12 * (1.0 + std::fabs(cases[i].expected)))
        << cases[i].about;

  // The record: run 3, then every value on one line.
  const auto record = lines("objf.out");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].size(), 5 + 12 * entries.size());
  EXPECT_EQ(record[0].substr(0, 5 + 12 * 2), "    3 0.13000E+02 0.24288E+01");
  EXPECT_TRUE(warnings().empty());

  // The pair counts are those of the observation statistics.
  std::vector<integer> counts(3);
  telobs(*s, std::vector<ObjectiveEntry>{cases[0].entry, cases[9].entry, cases[12].entry}, counts);
  EXPECT_EQ(counts, (std::vector<integer>{5, 4, 5}));
}

// One entry over a few daily pairs (observed, simulated) on days 1, 2, ...
TEST_F(Objectives, EdgeCasesOfTheTypes) {
  struct Case {
    const char* about;
    std::vector<std::pair<double, double>> pairs;
    integer type;
    double expected;
    bool warns;
  };
  const double ln10 = std::log(10.0);
  const Case cases[] = {
      {"2: values at most 0.001 are raised to it",
       {{0.0, 0.0005}, {0.01, 0.1}},
       2,
       ln10 * ln10,
       false},
      {"4: a pair of zeros adds nothing", {{0.0, 0.0}, {1.0, 3.0}}, 4, 2.0, false},
      {"5: (1, 3) and (2, 1)", {{1.0, 3.0}, {2.0, 1.0}}, 5, 1.0, false},
      {"8: (10, 12) and (10, 8)", {{10.0, 12.0}, {10.0, 8.0}}, 8, 0.0, false},
      {"9: (10, 12)", {{10.0, 12.0}}, 9, 20.0, false},
      {"8: the observed values sum to 0", {{0.0, 1.0}, {0.0, 2.0}}, 8, 0.0, true},
      {"1: identical values", {{1.5, 1.5}, {2.5, 2.5}}, 1, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    std::vector<std::string> sim, obs;
    for (std::size_t k = 0; k < c.pairs.size(); ++k) {
      const int day = static_cast<int>(k) + 1;
      obs.push_back(daily(day, 1, c.pairs[k].first, 0));
      sim.push_back(daily(day, 1, c.pairs[k].second));
    }
    point(kDailyPoint, sim);
    observed(kDailyPoint, obs);
    const std::size_t warned = warnings().size();
    std::vector<double> value(1);
    objfunctn(*s, value, std::vector<ObjectiveEntry>{objective(5, c.type, 0, 1, 7)}, 1,
              kObjectivesOnly);
    EXPECT_NEAR(value[0], c.expected, 1e-12 * (1.0 + c.expected));
    EXPECT_FALSE(std::isnan(value[0]));
    const auto w = warnings();
    EXPECT_EQ(w.size(), warned + (c.warns ? 1 : 0));
    if (c.warns && w.size() > warned)
      EXPECT_EQ(w.back(),
                " WARNING: objmet.dat line 7: the observed values of its 2 pairs sum to 0; "
                "the percent bias is taken as 0");
  }
}

// Days 1, 3, 5 observed and days 1-6 simulated give three pairs; a daily record pairs with an
// observed hour 0 or blank only.
TEST_F(Objectives, PairsOnlyOnEqualDates) {
  point(kDailyPoint, {daily(1, 1, 1), daily(2, 1, 1), daily(3, 1, 1), daily(4, 1, 1),
                      daily(5, 1, 1), daily(6, 1, 1)});
  observed(kDailyPoint, {daily(1, 1, 2), daily(3, 1, 2, 0), daily(5, 1, 2, 1)});
  std::vector<integer> counts(1);
  telobs(*s, std::vector<ObjectiveEntry>{objective(5, 1, 0, 1)}, counts);
  EXPECT_EQ(counts[0], 2);
  std::vector<double> value(1);
  objfunctn(*s, value, std::vector<ObjectiveEntry>{objective(5, 1, 0, 1)}, 1, kObjectivesOnly);
  EXPECT_DOUBLE_EQ(value[0], 2.0);
}

// The point file of a run that recorded nothing stops the run, as any objective without a
// pair does; an observed file without records stops the run naming it.
TEST_F(Objectives, EmptySeries) {
  point(kDailyPoint, {});
  observed(kDailyPoint, {daily(1, 1, 1)});
  std::vector<double> value(1, -1.0);
  EXPECT_EQ(testing::fatal_message([&] {
              objfunctn(*s, value, std::vector<ObjectiveEntry>{objective(5, 5, 0, 1, 3)}, 2,
                        kObjectivesOnly);
            }),
            "objmet.dat line 3: objective function 1 finds no pair of an observed and a "
            "simulated value in run 2: the point file autocal1.out holds no record (its autocal "
            "command wrote nothing in the run); expected observations on dates of the simulated "
            "period, as a function without pairs would score 0, a perfect fit");
  EXPECT_TRUE(lines("objf.out").empty());

  point(kDailyPoint, {daily(1, 1, 1)});
  observed(kDailyPoint, {});
  const std::string message = testing::fatal_message([&] {
    objfunctn(*s, value, std::vector<ObjectiveEntry>{objective(5, 1, 0, 1, 3)}, 3, kObjectivesOnly);
  });
  EXPECT_EQ(message.rfind("obs1.dat: the observed file of observation point 1 holds no record; "
                          "objmet.dat line 3 compares",
                          0),
            0u)
      << message;
}

// An objective that pairs nothing would score 0, a perfect fit: the run stops at the first
// run that finds no pair, naming the objmet.dat line and the observed file, and writes no
// record for it. The simulated series holds days 1-3 of 2003 at 2 m3/s, nitrate 1.
TEST_F(Objectives, AnObjectiveWithoutPairsStopsTheRun) {
  point(kDailyPoint, {daily(1, 2, 1), daily(2, 2, 1), daily(3, 2, 1)});
  struct Case {
    const char* about;
    std::vector<std::string> observed;
    ObjectiveEntry entry;
  };
  const Case cases[] = {
      {"observed dates after the simulated ones", {daily(4, 1, 1, 0), daily(9, 1, 1, 0)},
       objective(5, 1, 0, 1, 4)},
      {"an observed year outside the run", {series_record(2004, 2, 0, {{1, 1.0}, {5, 1.0}})},
       objective(1, 5, 0, 1, 4)},
      {"every observation on a common date missing", {daily(1, 1, -1, 0), daily(2, 1, -2, 0)},
       objective(5, 8, 0, 1, 4)},
      {"a load without an observed flow", {daily(2, -1, 3, 0)}, objective(5, 2, 1, 1, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    observed(kDailyPoint, c.observed);
    std::vector<double> values(1);
    EXPECT_EQ(testing::fatal_message([&] {
                objfunctn(*s, values, std::vector<ObjectiveEntry>{c.entry}, 1, kObjectivesOnly);
              }),
              "objmet.dat line 4: objective function 1 finds no pair of an observed and a "
              "simulated value in run 1: the observed file obs1.dat holds no value of 0 or more "
              "on a date on which the point file autocal1.out holds one; expected observations "
              "on dates of the simulated period, as a function without pairs would score 0, a "
              "perfect fit");
  }
  EXPECT_TRUE(lines("objf.out").empty());
}

// Objective 1 the flow, 2 the nitrate load per day at the daily point, 3 the nitrate load per
// hour at the hourly point, over three runs.
TEST_F(Objectives, ExtremesSeriesOverThreeRuns) {
  const std::vector<ObjectiveEntry> entries = {objective(1, 1, 0, kDailyPoint),
                                               objective(5, 1, 1, kDailyPoint),
                                               objective(5, 1, 1, kHourlyPoint)};
  observed(kDailyPoint, {daily(1, 1, 1, 0)});
  observed(kHourlyPoint, {daily(1, 1, 1, 0)});
  struct Run {
    double flow[3], no3[3];
  };
  const Run runs[3] = {{{1, 2, 3}, {1, 1, 1}}, {{2, 1, 4}, {2, 1, 0.5}}, {{0.5, 3, 3}, {1, 1, 1}}};
  for (integer run = 1; run <= 3; ++run) {
    const Run& r = runs[run - 1];
    std::vector<std::string> days, hours;
    for (int k = 0; k < 3; ++k) {
      days.push_back(daily(k + 1, r.flow[k], r.no3[k]));
      hours.push_back(series_record(2003, 1, k, {{1, r.flow[k]}, {5, r.no3[k]}}));
    }
    point(kDailyPoint, days);
    point(kHourlyPoint, hours);
    std::vector<double> values(3);
    objfunctn(*s, values, entries, run, kObjectivesAndExtremes);
    if (run == 1) {
      EXPECT_EQ(testing::file_text("mn01"), testing::file_text("mx01"));
      EXPECT_EQ(testing::file_lines("mn01").at(0), " 2003    1  0  0.100E+01");
    }
  }
  // Loads per day flow x nitrate x 0.0864 t: run 1 0.0864 0.1728 0.2592, run 2 0.3456 0.0864
  // 0.1728, run 3 0.0432 0.2592 0.2592. Per hour at the hourly point: x 0.0036.
  const std::vector<std::string> expected[6] = {
      {" 2003    1  0  0.500E+00", " 2003    2  0  0.100E+01", " 2003    3  0  0.300E+01"},
      {" 2003    1  0  0.200E+01", " 2003    2  0  0.300E+01", " 2003    3  0  0.400E+01"},
      {" 2003    1  0  0.432E-01", " 2003    2  0  0.864E-01", " 2003    3  0  0.173E+00"},
      {" 2003    1  0  0.346E+00", " 2003    2  0  0.259E+00", " 2003    3  0  0.259E+00"},
      {" 2003    1  0  0.180E-02", " 2003    1  1  0.360E-02", " 2003    1  2  0.720E-02"},
      {" 2003    1  0  0.144E-01", " 2003    1  1  0.108E-01", " 2003    1  2  0.108E-01"},
  };
  const char* names[6] = {"mn01", "mx01", "mn02", "mx02", "mn03", "mx03"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(testing::file_lines(names[k]), expected[k]) << names[k];
  EXPECT_TRUE(std::filesystem::exists("helpmin"));
  EXPECT_EQ(testing::file_lines("helpmax").at(0).size(), 150u);
  EXPECT_EQ(lines("objf.out").size(), 3u);
}

// A later run whose point file is longer than the series kept stops naming the copy.
TEST_F(Objectives, ExtremesOfARunLongerThanTheFirstStop) {
  const std::vector<ObjectiveEntry> entries = {objective(1, 1, 0, kDailyPoint)};
  observed(kDailyPoint, {daily(1, 1, 1, 0)});
  std::vector<double> values(1);
  point(kDailyPoint, {daily(1, 1, 1)});
  objfunctn(*s, values, entries, 1, kObjectivesAndExtremes);
  point(kDailyPoint, {daily(1, 1, 1), daily(2, 1, 1)});
  const std::string message =
      testing::fatal_message([&] { objfunctn(*s, values, entries, 2, kObjectivesAndExtremes); });
  EXPECT_NE(message.find("helpmin (the copy of mn01) ends at line 1 before point file "
                         "autocal1.out (line 2)"),
            std::string::npos)
      << message;
}

TEST_F(Objectives, BiasRecordOfModeThree) {
  five_pairs();
  const std::vector<ObjectiveEntry> entries = {objective(5, 1, 0, kDailyPoint),
                                               objective(5, 3, 1, kDailyPoint)};
  std::vector<double> values(2);
  objfunctn(*s, values, entries, 4, kObjectivesAndBias);
  EXPECT_EQ(lines("bias.out"), (std::vector<std::string>{"    4 0.90909E+01-0.56250E+02"}));
  ASSERT_EQ(lines("objf.out").size(), 1u);
  EXPECT_DOUBLE_EQ(values[0], 13.0);
}

// A period point records loads per day with Kjeldahl N, total N and total P as values 14 to 16:
// codes 20 to 22 read them, and a load flag takes the values as they are. The observed
// record carries the month in the day field and hour 0.
TEST_F(Objectives, PeriodRecordsReadTheirOwnColumns) {
  point(kPeriodPoint, {series_record(2003, 1, -1, {{1, 2.0}, {5, 6.0}, {15, 9.5}}, 'm'),
                       series_record(2003, 2, -1, {{1, 4.0}, {5, 3.0}, {15, 7.0}}, 'm')});
  observed(kPeriodPoint, {series_record(2003, 1, 0, {{1, 1.0}, {5, 5.0}, {15, 10.0}}),
                          series_record(2003, 2, 0, {{1, 1.0}, {5, 4.0}, {15, 8.0}})});
  const std::vector<ObjectiveEntry> entries = {objective(21, 1, 0, kPeriodPoint),
                                               objective(5, 1, 1, kPeriodPoint)};
  std::vector<double> values(2);
  objfunctn(*s, values, entries, 1, kObjectivesOnly);
  EXPECT_DOUBLE_EQ(values[0], 0.25 + 1.0);  // total N: (10 - 9.5)^2 + (8 - 7)^2
  EXPECT_DOUBLE_EQ(values[1], 1.0 + 1.0);   // nitrate loads without the flow product
}

TEST_F(Objectives, HundredValuesOnOneRecordAndNoMore) {
  point(kDailyPoint, {daily(1, 1, 1)});
  observed(kDailyPoint, {daily(1, 1, 3, 0)});
  std::vector<ObjectiveEntry> entries(100, objective(5, 1, 0, kDailyPoint));
  std::vector<double> values(100);
  objfunctn(*s, values, entries, 12, kObjectivesOnly);
  const auto record = lines("objf.out");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].size(), 5u + 1200u);
  EXPECT_EQ(testing::record_values(record[0]), std::vector<double>(100, 4.0));

  entries.push_back(entries.front());
  values.push_back(0.0);
  const std::string message =
      testing::fatal_message([&] { objfunctn(*s, values, entries, 13, kObjectivesOnly); });
  EXPECT_EQ(message, "objmet.dat: 101 objective functions; an objective record holds at most 100");
}

TEST(Sorteer, DescendingAndEqualValuesKeepTheirOrder) {
  std::vector<double> v = {1.0, 3.0, -0.0, 2.0, 3.0, 0.0};
  sorteer(v);
  EXPECT_EQ(v, (std::vector<double>{3.0, 3.0, 2.0, 1.0, -0.0, 0.0}));
  EXPECT_TRUE(std::signbit(v[4]));
  EXPECT_FALSE(std::signbit(v[5]));
}

}  // namespace
}  // namespace vorn
