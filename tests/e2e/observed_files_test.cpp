// A monthly observation point (print mode 3) of a run as a user sets one up: its records pair
// with observed records by the month in their day field, so a daily observed series over it
// stops the method naming the observed file and its first day above 12, where it would pair
// days 1 to 12 of the year with the months and score them; a monthly series is scored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

const char* const kChangepar =
    "Twin basin parameters\n"
    "   0.01000   1.00000    1    1 9999ALPHA_BF\n";

// The outlet's point, as add_observation_point writes it, made monthly.
void make_point_monthly() {
  std::string fig = testing::file_text("basin.fig");
  const std::string daily_point = testing::command_line("autocal", 16, 11, 1, 0);
  const std::size_t at = fig.find(daily_point);
  ASSERT_NE(at, std::string::npos);
  fig.replace(at, daily_point.size(), testing::command_line("autocal", 16, 11, 1, 3));
  std::FILE* f = std::fopen("basin.fig", "wb");
  std::fputs(fig.c_str(), f);
  std::fclose(f);
}

// Observed nitrate 1 mg/L (flow 2 m3/s) on days or months 1 to `count` of 2001.
std::string observed(int count) {
  std::string text;
  char line[128];
  for (int d = 1; d <= count; ++d) {
    std::snprintf(line, sizeof line, " 2001  %3d  0  0.200E+01%33s  0.100E+01\n", d, "");
    text += line;
  }
  return text;
}

TEST(MonthlyPoint, ADailyObservedSeriesStopsTheMethodAndAMonthlyOneIsScored) {
  struct Case {
    int records;
    bool stops;
  };
  for (const Case c : {Case{30, true}, Case{6, false}}) {
    SCOPED_TRACE(c.records);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, 4, kChangepar, "  5  1  0  1   1.000\n");
    make_point_monthly();
    dir.write("obs1.dat", observed(c.records));
    dir.write("bestpar.out", testing::set_line(1, {0.3}));
    const testing::RunResult r = testing::run_program();
    if (c.stops) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err.rfind("vorn2003: obs1.dat line 13, columns 8-10", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(": day 13, expected a month, 1 to 12: the autocal command of "
                           "observation point 1 writes monthly records (print mode 3)"),
                std::string::npos)
          << r.err;
    } else {
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<testing::RunRecord> objf = testing::run_records("objf.out");
      ASSERT_EQ(objf.size(), 1u);
      EXPECT_EQ(objf[0].values.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace vorn
