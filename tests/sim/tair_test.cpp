// Hourly air temperature: the cosine between the minimum remembered at hour 3 and the maximum
// remembered at hour 15, against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "climate/climate.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

std::unique_ptr<ModelState> two_hrus() {
  return testing::sized_state([](Dimensions& d) { d.max_hrus = 2; });
}

// 0.5 (tx + tn) + 0.5 (tx - tn) cos(0.2618 (hour - 15)), in double.
double curve(double tx, double tn, int hour) {
  return 0.5 * (tx + tn) + 0.5 * (tx - tn) * std::cos(0.2618 * (hour - 15));
}

TEST(Tair, FollowsTheDaysMinimumFromHour3AndMaximumFromHour15) {
  auto s = two_hrus();
  // Day 1 of a pass: nothing remembered yet (0 deg C).
  s->hru_tmax(1) = 20.0f;
  s->hru_tmin(1) = 10.0f;
  float day1[25];
  for (integer hour = 1; hour <= 24; ++hour) day1[hour] = tair(*s, hour, 1);
  EXPECT_EQ(day1[1], 0.0f);  // both remembered values still 0
  EXPECT_EQ(day1[2], 0.0f);
  // Hour 3: tn = 10, tx = 0 still: 5 - 5 cos(-pi) = 10.
  EXPECT_NEAR(day1[3], 10.0, 1e-5);
  // Hour 9: the cosine is 0 to within rounding: the mean of 10 and 0.
  EXPECT_NEAR(day1[9], 5.0, 1e-4);
  // From hour 15 the day's maximum: 20 at hour 15, the mean 15 at hour 21.
  EXPECT_NEAR(day1[15], 20.0, 1e-5);
  EXPECT_NEAR(day1[21], 15.0, 1e-4);
  EXPECT_NEAR(day1[24], curve(20, 10, 24), 1e-4);  // 15 - 5 cos(3 pi / 4) = 11.464

  // Day 2, 30 and 14 deg C: hours 1 and 2 still use yesterday's 20 and 10.
  s->hru_tmax(1) = 30.0f;
  s->hru_tmin(1) = 14.0f;
  EXPECT_NEAR(tair(*s, 1, 1), curve(20, 10, 1), 1e-4);  // 15 + 5 cos(-3.6652) = 10.670
  EXPECT_NEAR(tair(*s, 2, 1), curve(20, 10, 2), 1e-4);
  EXPECT_NEAR(tair(*s, 3, 1), 14.0, 1e-5);  // 17 + 3 cos(-pi)
  EXPECT_NEAR(tair(*s, 9, 1), 17.0, 1e-4);  // today's minimum, yesterday's maximum
  EXPECT_NEAR(tair(*s, 15, 1), 30.0, 1e-5);
  EXPECT_NEAR(tair(*s, 21, 1), 22.0, 1e-4);
}

TEST(Tair, OnlyHours3And15ChangeTheRememberedValuesOfTheirOwnHru) {
  auto s = two_hrus();
  s->hru_tmax(1) = 20.0f;
  s->hru_tmin(1) = 10.0f;
  s->hru_tmax(2) = 8.0f;
  s->hru_tmin(2) = -4.0f;
  for (integer hour : {1, 2, 4, 14, 16, 24}) tair(*s, hour, 1);
  EXPECT_EQ(s->hru_tair_tmax_hold(1), 0.0f);
  EXPECT_EQ(s->hru_tair_tmin_hold(1), 0.0f);
  // Hour 15 before hour 3: the day's maximum with a remembered minimum of 0.
  EXPECT_NEAR(tair(*s, 15, 1), 20.0, 1e-5);
  EXPECT_NEAR(tair(*s, 21, 1), 10.0, 1e-4);
  tair(*s, 3, 2);
  tair(*s, 15, 2);
  EXPECT_EQ(s->hru_tair_tmin_hold(1), 0.0f);
  EXPECT_EQ(s->hru_tair_tmax_hold(1), 20.0f);
  EXPECT_EQ(s->hru_tair_tmin_hold(2), -4.0f);
  EXPECT_EQ(s->hru_tair_tmax_hold(2), 8.0f);
  EXPECT_NEAR(tair(*s, 9, 2), 2.0, 1e-4);
}

// A day of 20 and 10 deg C after a day alike: 20 at hour 15, 10 at hour 3, the mean at hours 9
// and 21 (the cosine 0 to within the rounding of 0.2618 for pi / 12), symmetric about hour 15,
// and every hour on the curve.
TEST(Tair, SteadyDaysFollowTheCosineEveryHour) {
  auto s = two_hrus();
  s->hru_tmax(1) = 20.0f;
  s->hru_tmin(1) = 10.0f;
  for (integer hour = 1; hour <= 24; ++hour) tair(*s, hour, 1);  // the day before
  float day[25];
  for (integer hour = 1; hour <= 24; ++hour) day[hour] = tair(*s, hour, 1);
  EXPECT_NEAR(day[15], 20.0, 1e-5);
  EXPECT_NEAR(day[3], 10.0, 1e-5);
  EXPECT_NEAR(day[9], 15.0, 1e-3);
  EXPECT_NEAR(day[21], 15.0, 1e-3);
  for (integer k = 1; k <= 9; ++k) EXPECT_NEAR(day[15 - k], day[15 + k], 1e-5) << k;
  for (integer hour = 1; hour <= 24; ++hour) EXPECT_NEAR(day[hour], curve(20, 10, hour), 1e-4);
}

}  // namespace
}  // namespace vorn
