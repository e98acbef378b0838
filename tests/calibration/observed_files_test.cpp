// The observed files checked before a method writes anything, and the pairing rule of a
// monthly point that the scoring functions share with that check: a point of monthly period
// records (print mode 3) pairs with observed records by the month in their day field, so a day
// above 12 stops the run naming the file and its first such line; records out of date order,
// which never pair, are warned of once per file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/readfig_support.hpp"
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

class ObservedFiles : public testing::ScoringTest {
 protected:
  // Days 1 to 15 of 2003, one record a day (hour 0), flow 1 and nitrate 2.
  static std::vector<std::string> fifteen_days() {
    std::vector<std::string> records;
    for (int day = 1; day <= 15; ++day) records.push_back(daily(day, 1.0, 2.0, 0));
    return records;
  }
  // Monthly records of 2003, January to December, flow 1 and nitrate 2 (loads of a period).
  static std::vector<std::string> twelve_months() {
    std::vector<std::string> records;
    for (int month = 1; month <= 12; ++month)
      records.push_back(series_record(2003, month, 0, {{1, 1.0}, {5, 2.0}}));
    return records;
  }
};

const std::string kDayOnMonthlyPoint =
    "obs3.dat line 13, columns 8-10: day 13, expected a month, 1 to 12: the autocal command of "
    "observation point 3 writes monthly records (print mode 3), which pair with the observed "
    "records that carry their month in the day field; a daily series would pair its days 1 to "
    "12 with the months";

// A daily series over the monthly point stops the check and every scoring function that pairs
// with it, at its first day above 12; the monthly series and the daily point's daily series
// pass.
TEST_F(ObservedFiles, AMonthlyPointOverDailyRecordsStops) {
  point(kPeriodPoint, {series_record(2003, 1, -1, {{1, 2.0}, {5, 6.0}}, 'm')});
  point(kDailyPoint, {daily(1, 1.0, 2.0)});
  observed(kDailyPoint, fifteen_days());
  observed(kHourlyPoint, {});
  observed(kPeriodPoint, fifteen_days());
  const std::vector<ObjectiveEntry> monthly = {objective(5, 1, 0, kPeriodPoint)};
  std::vector<double> value(1);
  std::vector<integer> counts(1);
  std::vector<double> means(1), variances(1);

  EXPECT_EQ(testing::fatal_message([&] { check_observed_files(*s); }), kDayOnMonthlyPoint);
  EXPECT_EQ(testing::fatal_message([&] { objfunctn(*s, value, monthly, 1, kObjectivesOnly); }),
            kDayOnMonthlyPoint);
  EXPECT_EQ(testing::fatal_message([&] { countobs(*s, monthly, counts, means, variances); }),
            kDayOnMonthlyPoint);
  EXPECT_EQ(testing::fatal_message([&] { telobs(*s, monthly, counts); }), kDayOnMonthlyPoint);

  observed(kPeriodPoint, twelve_months());
  check_observed_files(*s);
  objfunctn(*s, value, monthly, 1, kObjectivesOnly);
  EXPECT_DOUBLE_EQ(value[0], 16.0);  // January: observed 2, simulated 6
  EXPECT_TRUE(warnings().empty());
}

// Records out of date order (and a repeated date) never pair: the first of a file is warned of,
// once, also when the file serves two points; a file in order gives no warning.
TEST_F(ObservedFiles, RecordsOutOfDateOrderAreWarnedOfOncePerFile) {
  observed(kDailyPoint, {daily(1, 1, 1, 0), daily(2, 1, 1, 0), daily(5, 1, 1, 0), daily(3, 1, 1, 0),
                         daily(4, 1, 1, 0), daily(4, 1, 1, 0)});
  s->units.open_read(observed_series_unit(kHourlyPoint), "obs1.dat");
  observed(kPeriodPoint, twelve_months());
  check_observed_files(*s);
  const std::vector<std::string> w = warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0],
            " WARNING: obs1.dat line 4: the observed record of year 2003, day 3, hour 0 does not "
            "follow that of line 3 (year 2003, day 5, hour 0): the records pair with the "
            "simulated series in ascending date order, so a record out of order is never paired "
            "(the first such record of the file)");
}

// A record that its layout cannot read stops the check naming the file, the line and the
// columns, whichever column it is (a column no objective reads included).
TEST_F(ObservedFiles, UnreadableRecordsStop) {
  struct Case {
    std::string record;
    std::string message;
  };
  const std::string good = daily(1, 1.0, 2.0, 0);
  const Case cases[] = {
      {good.substr(0, 13) + std::string(22, ' ') + "    abc    ",
       "obs1.dat line 2, columns 36-46: expected the value of column 3 (a number in E11.3), "
       "found \"    abc    \""},
      {" 2003    x  0  0.100E+01",
       "obs1.dat line 2, columns 8-10: expected the day of year (I3), found \"  x\""},
  };
  observed(kHourlyPoint, {});
  observed(kPeriodPoint, twelve_months());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    observed(kDailyPoint, {good, c.record});
    EXPECT_EQ(testing::fatal_message([&] { check_observed_files(*s); }), c.message);
  }
}

}  // namespace
}  // namespace vorn
