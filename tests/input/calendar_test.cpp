// The leap-year rule of the simulated years.
#include "input/calendar.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorn
