// The leap-year rule of the simulated years and the days a month of the current year spans.
#include "input/calendar.hpp"

#include <gtest/gtest.h>

#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

TEST(Calendar, GregorianLeapYears) {
  struct Case {
    integer year;
    bool leap;
  };
  const Case cases[] = {{1900, false}, {2000, true},  {2100, false}, {1600, true},
                        {2001, false}, {2004, true},  {1996, true},  {2400, true},
                        {1800, false}, {2003, false}, {0, true},     {4, true}};
  for (const Case& c : cases) EXPECT_EQ(leap_year(c.year), c.leap) << c.year;
}

TEST(Calendar, FirstAndLastDayOfEachMonthInCommonAndLeapYears) {
  auto s = testing::sized_state([](Dimensions&) {});
  // Days of a leap year before each month, and 366 after December.
  const integer leap_starts[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  for (integer m = 1; m <= 13; ++m) s->month_cum_days(m) = leap_starts[m - 1];
  struct Case {
    integer not_leap, month, first, last;
  };
  const Case cases[] = {
      {0, 1, 1, 31},     {1, 1, 1, 31},     // January is the same in both
      {0, 2, 32, 60},    {1, 2, 32, 59},    // 29 February only in a leap year
      {0, 3, 61, 91},    {1, 3, 60, 90},    // from March on one day lower in a common year
      {0, 12, 336, 366}, {1, 12, 335, 365},
  };
  for (const Case& c : cases) {
    s->not_leap_year = c.not_leap;
    EXPECT_EQ(month_first_day(*s, c.month), c.first) << "month " << c.month << " " << c.not_leap;
    EXPECT_EQ(month_last_day(*s, c.month), c.last) << "month " << c.month << " " << c.not_leap;
  }
}

}  // namespace
}  // namespace vorn
