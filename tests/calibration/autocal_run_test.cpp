// Observation points in a run of the example basin: a daily point and a period point at the
// basin's last reach. Each period record holds the month's daily means of what the daily records
// show for the same days (flow, and loads as flow times concentration), one record per month,
// and one more on the run's last day when the run ends inside a month.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;

double value(const std::string& line, int k) {
  return std::atof(line.substr(13 + 11 * static_cast<std::size_t>(k - 1), 11).c_str());
}

// Adds two autocal commands at the outflow of reach 4 (location 11) before the end of the
// example's configuration: point 1 daily, point 2 monthly periods.
void add_points(const testing::TempBasinDir& dir) {
  Lines fig = testing::file_lines("basin.fig");
  Lines with;
  for (const std::string& line : fig) {
    if (line.rfind("finish", 0) == 0) {
      with.push_back("autocal       16    11     1     0");
      with.push_back("          obs1.dat");
      with.push_back("autocal       16    11     2     3");
      with.push_back("          obs2.dat");
    }
    with.push_back(line);
  }
  dir.write("basin.fig", testing::join_lines(with));
  dir.write("obs1.dat", " 2002     1  0  0.100E+01\n");
  dir.write("obs2.dat", " 2002     1  0  0.100E+01\n");
}

// Per month (year x 100 + month), the daily means of flow (m3/s) and of the nitrate and
// organic N loads (kg a day: mg/L x m3/s x 86.4) of the daily records.
struct Means {
  double flow = 0, no3 = 0, orgn = 0;
  int days = 0;
};
std::map<int, Means> monthly_means(const Lines& daily, int common_year_month_end[13]) {
  std::map<int, Means> months;
  for (const std::string& line : daily) {
    const int year = std::atoi(line.substr(1, 4).c_str());
    const int day = std::atoi(line.substr(7, 3).c_str());
    int month = 1;
    while (day > common_year_month_end[month]) ++month;
    Means& m = months[year * 100 + month];
    const double flow = value(line, 1);
    m.flow += flow;
    m.no3 += value(line, 5) * flow * 86.4;
    m.orgn += value(line, 3) * flow * 86.4;
    m.days += 1;
  }
  for (auto& [key, m] : months) {
    m.flow /= m.days;
    m.no3 /= m.days;
    m.orgn /= m.days;
  }
  return months;
}

// Half a unit of the third significant digit of v: how far the value a record shows may lie
// from the value computed.
double half_digit(double v) {
  if (v == 0.0) return 0.0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 2.0);
}

// The period value is rounded once; each daily value and flow that the mean from the daily
// records multiplies was rounded too (at most 1 % for a product of two).
void expect_close(double period, double from_daily, const std::string& what) {
  EXPECT_NEAR(period, from_daily, half_digit(period) + 1e-2 * std::fabs(from_daily) + 1e-9) << what;
}

// One period record against the month (year x 100 + month) whose daily means it holds.
void check_period(const std::string& line, int month, const Means& means) {
  SCOPED_TRACE(line.substr(0, 13));
  ASSERT_EQ(line.size(), 189u);
  EXPECT_EQ(line[6], 'm');
  const int key = std::atoi(line.substr(1, 4).c_str()) * 100 + std::atoi(line.substr(8, 2).c_str());
  EXPECT_EQ(key, month);
  expect_close(value(line, 1), means.flow, "flow");
  expect_close(value(line, 3), means.orgn, "organic N");
  expect_close(value(line, 5), means.no3, "nitrate");
  // Total N: Kjeldahl N (organic N + ammonium) with nitrate and nitrite.
  EXPECT_NEAR(value(line, 15), value(line, 14) + value(line, 5) + value(line, 7),
              half_digit(value(line, 15)) + half_digit(value(line, 14)) +
                  half_digit(value(line, 5)) + half_digit(value(line, 7)) + 1e-9);
}

void check_periods(const Lines& daily, const Lines& periods, std::size_t expected_records) {
  // 2002 and 2003 have 365 days.
  int month_end[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  const std::map<int, Means> months = monthly_means(daily, month_end);
  ASSERT_EQ(periods.size(), expected_records);
  ASSERT_EQ(months.size(), expected_records);
  auto m = months.begin();
  for (const std::string& line : periods) {
    check_period(line, m->first, m->second);
    ++m;
  }
}

TEST(AutocalRun, PeriodRecordsAreMonthlyMeansOfTheDailyRecords) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  add_points(dir);
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  // 2001 is the warm-up year: 2002 and 2003 are recorded.
  const Lines daily = testing::file_lines("autocal1.out");
  ASSERT_EQ(daily.size(), 730u);
  EXPECT_EQ(daily.front().substr(0, 13), " 2002    1   ");
  EXPECT_EQ(daily.back().substr(0, 13), " 2003  365   ");
  check_periods(daily, testing::file_lines("autocal2.out"), 24);
}

// A run that ends on day 200 (19 July) of its last year: the last record covers 1 to 19 July.
TEST(AutocalRun, RunEndingInsideAMonthClosesItsLastPeriod) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  add_points(dir);
  testing::set_cio_line(11, 200);
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  const Lines daily = testing::file_lines("autocal1.out");
  ASSERT_EQ(daily.size(), 565u);
  const Lines periods = testing::file_lines("autocal2.out");
  ASSERT_FALSE(periods.empty());
  EXPECT_EQ(periods.back().substr(0, 13), " 2003 m  7   ");
  check_periods(daily, periods, 19);
}

}  // namespace
}  // namespace vorn
