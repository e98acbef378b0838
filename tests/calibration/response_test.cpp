// The response functions (the mean of a column, the share of records below a threshold) and
// the observation statistics (pairs, mean and variance of the observed values), by hand; and
// the check a method makes of its entries before its first run.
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
using testing::kPeriodPoint;
using testing::objective;
using testing::response_entry;
using testing::series_record;

class Responses : public testing::ScoringTest {};

TEST_F(Responses, MeansAndSharesBelowAThreshold) {
  // Flow 2 m3/s and nitrate 4, 5, 6 mg/L on three days, and one day of -1 mg/L.
  point(kDailyPoint, {daily(1, 2, 4), daily(2, 2, 5), daily(3, 2, 6), daily(4, 2, -1)});
  struct Case {
    const char* about;
    ResponseEntry entry;
    double expected;
  };
  const Case cases[] = {
      {"1: mean flow", response_entry(1, 1, 0, 1), 2.0},
      {"1: mean nitrate, the negative value included", response_entry(5, 1, 0, 1), 14.0 / 4.0},
      {"1: mean nitrate load, t a day: flow x mg/L x 0.0864", response_entry(5, 1, 1, 1),
       (8.0 + 10.0 + 12.0 - 2.0) * 0.0864 / 4.0},
      {"2: below 5: 4 and -1", response_entry(5, 2, 0, 1, 5.0), 50.0},
      {"2: a threshold below 0.000001 is 0: -1 only", response_entry(5, 2, 0, 1, 0.0000005), 25.0},
      {"3: no such type", response_entry(5, 3, 0, 1), 0.0},
  };
  std::vector<ResponseEntry> entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  response(*s, entries, 7);
  const auto record = lines("respons.out");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].substr(0, 5), "    7");
  const std::vector<double> values = testing::record_values(record[0]);
  ASSERT_EQ(values.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_NEAR(values[i], cases[i].expected, 1e-5 * (1.0 + cases[i].expected)) << cases[i].about;
  EXPECT_EQ(entries[4].threshold, 0.0);
  EXPECT_EQ(entries[3].threshold, 5.0);
}

// Type 2 with threshold 5 on 4, 5 and 6: one record below, 100/3.
TEST_F(Responses, ShareOfOneInThree) {
  point(kDailyPoint, {daily(1, 2, 4), daily(2, 2, 5), daily(3, 2, 6)});
  std::vector<ResponseEntry> entries = {response_entry(5, 2, 0, 1, 5.0)};
  response(*s, entries, 1);
  EXPECT_EQ(lines("respons.out"), (std::vector<std::string>{"    1 0.33333E+02"}));
}

// The share below a threshold compares in single precision: the recorder's 0.100E+00 reads as
// the double 0.1, below the threshold 0.1 as a real (0.100000001490116...), so that every
// record counts (in double precision none would).
TEST_F(Responses, ThresholdComparedInSinglePrecision) {
  std::vector<std::string> records;
  for (int day = 1; day <= 3; ++day)
    records.push_back(series_record(2003, day, -1, {}) + "  0.200E+01" + std::string(33, ' ') +
                      "  0.100E+00");
  point(kDailyPoint, records);
  std::vector<ResponseEntry> entries = {response_entry(5, 2, 0, 1, 0.1)};
  response(*s, entries, 1);
  EXPECT_EQ(lines("respons.out"), (std::vector<std::string>{"    1 0.10000E+03"}));
}

// Period records hold loads per day: a load entry takes them without the flow product, and
// code 21 reads total N, value 15.
TEST_F(Responses, PeriodRecordsAreLoadsAlready) {
  point(kPeriodPoint, {series_record(2003, 1, -1, {{1, 2.0}, {5, 6.0}, {15, 9.0}}, 'm'),
                       series_record(2003, 2, -1, {{1, 4.0}, {5, 3.0}, {15, 7.0}}, 'm')});
  std::vector<ResponseEntry> entries = {response_entry(5, 1, 1, kPeriodPoint),
                                        response_entry(21, 1, 0, kPeriodPoint)};
  response(*s, entries, 1);
  EXPECT_EQ(testing::record_values(lines("respons.out").at(0)), (std::vector<double>{4.5, 8.0}));
}

TEST_F(Responses, EmptyPointFileGivesZeroAndAWarning) {
  point(kDailyPoint, {});
  std::vector<ResponseEntry> entries = {response_entry(1, 1, 0, 1, 0.0, 4)};
  response(*s, entries, 2);
  EXPECT_EQ(lines("respons.out"), (std::vector<std::string>{"    2 0.00000E+00"}));
  EXPECT_EQ(warnings(), (std::vector<std::string>{
                            " WARNING: autocal1.out: the point file holds no record (its autocal "
                            "command wrote nothing in this run); responsmet.dat line 4 is 0"}));
}

// More than 40 responses stay on their record's line.
TEST_F(Responses, FortyFiveResponsesOnOneLine) {
  point(kDailyPoint, {daily(1, 2, 4)});
  std::vector<ResponseEntry> entries(45, response_entry(1, 1, 0, 1));
  response(*s, entries, 1);
  const auto record = lines("respons.out");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(testing::record_values(record[0]), std::vector<double>(45, 2.0));
}

class Statistics : public testing::ScoringTest {};

TEST_F(Statistics, CountMeanAndVarianceOfTheObservedValues) {
  // Observed nitrate 1, 2, 3 at 2 m3/s on days 1-3, a missing value on day 4; simulated every
  // day. As loads: 2, 4, 6.
  point(kDailyPoint, {daily(1, 1, 1), daily(2, 1, 1), daily(3, 1, 1), daily(4, 1, 1)});
  observed(kDailyPoint,
           {daily(1, 2, 1, 0), daily(2, 2, 2, 0), daily(3, 2, 3, 0), daily(4, 2, -5, 0)});
  const std::vector<ObjectiveEntry> entries = {objective(5, 1, 0, 1), objective(5, 5, 1, 1)};
  std::vector<integer> counts(2, -1);
  std::vector<double> means(2, -1.0), variances(2, -1.0);
  countobs(*s, entries, counts, means, variances);
  EXPECT_EQ(counts, (std::vector<integer>{3, 3}));
  EXPECT_DOUBLE_EQ(means[0], 2.0);
  EXPECT_NEAR(variances[0], 2.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(means[1], 4.0);
  EXPECT_NEAR(variances[1], 8.0 / 3.0, 1e-12);
  // "help" keeps the observed values of the last entry.
  EXPECT_EQ(testing::file_lines("help"),
            (std::vector<std::string>{" 0.20000E+01", " 0.40000E+01", " 0.60000E+01"}));
}

// The variance is taken from "help" as written, five significant digits, around the mean of
// the pairs' values: two loads of 1.111 m3/s x 1.111 mg/L = 1.234321, written 1.2343.
TEST_F(Statistics, VarianceOfTheValuesAsWritten) {
  point(kDailyPoint, {daily(1, 1, 1), daily(2, 1, 1)});
  observed(kDailyPoint, {daily(1, 1.111, 1.111, 0), daily(2, 1.111, 1.111, 0)});
  std::vector<integer> counts(1);
  std::vector<double> means(1), variances(1);
  countobs(*s, std::vector<ObjectiveEntry>{objective(5, 1, 1, 1)}, counts, means, variances);
  EXPECT_NEAR(means[0], 1.234321, 1e-12);
  EXPECT_NEAR(variances[0], 0.000021 * 0.000021, 1e-16);
  EXPECT_EQ(testing::file_lines("help"),
            (std::vector<std::string>{" 0.12343E+01", " 0.12343E+01"}));
  EXPECT_NEAR(vrval(*s, 2, 1.0), 0.2343 * 0.2343, 1e-12);
}

TEST_F(Statistics, NoPairAndNoRecord) {
  // No common date: 0 pairs, mean and variance 0.
  point(kDailyPoint, {daily(1, 1, 1)});
  observed(kDailyPoint, {daily(2, 1, 1, 0)});
  std::vector<integer> counts(1, -1);
  std::vector<double> means(1, -1.0), variances(1, -1.0);
  const std::vector<ObjectiveEntry> entries = {objective(5, 1, 0, 1, 2)};
  countobs(*s, entries, counts, means, variances);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(means[0], 0.0);
  EXPECT_EQ(variances[0], 0.0);
  EXPECT_TRUE(warnings().empty());

  point(kDailyPoint, {});
  countobs(*s, entries, counts, means, variances);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(variances[0], 0.0);
  EXPECT_EQ(warnings().size(), 1u);
}

class EntryCheck : public testing::ScoringTest {};

TEST_F(EntryCheck, PeriodPointsTakeOnlyTheValuesTheyHold) {
  struct Case {
    const char* about;
    std::vector<ObjectiveEntry> objectives;
    std::vector<ResponseEntry> responses;
    const char* message;  // "" when the entries pass
  };
  const Case cases[] = {
      {"codes 1-13 and 20-22 on a period point, 14-19 elsewhere",
       {objective(13, 1, 0, kPeriodPoint), objective(20, 1, 0, kPeriodPoint),
        objective(17, 1, 0, kDailyPoint)},
       {response_entry(22, 1, 0, kPeriodPoint), response_entry(19, 1, 0, 2)},
       ""},
      {"bacteria at a period point, read from objmet.dat",
       {objective(1, 1, 0, 1), objective(14, 1, 0, kPeriodPoint, 5)},
       {},
       "objmet.dat line 5: variable code 14 on observation point 3, whose autocal command writes "
       "monthly period records (print mode 3)"},
      {"temperature at a period point, an entry not read from a file",
       {},
       {response_entry(1, 1, 0, 1), response_entry(19, 1, 0, kPeriodPoint)},
       "response function 2 (responsmet.dat): variable code 19 on observation point 3"},
      {"a code beyond the columns",
       {objective(23, 1, 0, 1, 2)},
       {},
       "objmet.dat line 2: variable code 23 names no column of a point file; the codes are 1 to "
       "22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    if (*c.message == '\0') {
      check_scoring_entries(*s, c.objectives, c.responses);
      continue;
    }
    const std::string message =
        testing::fatal_message([&] { check_scoring_entries(*s, c.objectives, c.responses); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  const std::vector<ResponseEntry> many(101, response_entry(1, 1, 0, 1));
  EXPECT_EQ(testing::fatal_message([&] { check_scoring_entries(*s, {}, many); }),
            "responsmet.dat: 101 response functions; a response record holds at most 100");
}

}  // namespace
}  // namespace vorn
