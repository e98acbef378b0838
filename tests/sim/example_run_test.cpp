// The example basin runs through every year of its master file, one console line a year.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

// The console of a whole run; a stop of the run fails the test with its message.
std::string run_console(ModelState& s) {
  ::testing::internal::CaptureStdout();
  std::string stop;
  try {
    vorn_main(s);
  } catch (const std::exception& e) {
    stop = e.what();
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(stop, "");
  return out;
}

TEST(ExampleRun, ExecutesEveryYearOfTheMasterFile) {
  struct Case {
    integer years, first_day, last_day;  // 0: as the example gives it
    integer month_after;                 // month of the day after the last
  };
  // The example as given (2001-2003, whole years), and 10 April 2001 to 19 July 2002.
  const Case cases[] = {{0, 0, 0, 1}, {2, 100, 200, 7}};
  for (const Case& c : cases) {
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    if (c.years > 0) {
      testing::set_cio_line(8, c.years);
      testing::set_cio_line(10, c.first_day);
      testing::set_cio_line(11, c.last_day);
    }
    ModelState s;
    const std::string out = run_console(s);
    const integer years = c.years > 0 ? c.years : 3;
    std::string lines;
    for (integer y = 1; y <= years; ++y) lines += "  Executing year    " + std::to_string(y) + "\n";
    const std::string expected = std::string(kBanner) + lines + std::string(kClosing);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(s.year_index, years + 1);
    EXPECT_EQ(s.calendar_year, 2001 + years);
    EXPECT_EQ(s.not_leap_year, 1);
    EXPECT_EQ(s.current_month, c.month_after);
  }
}

}  // namespace
}  // namespace vorn
