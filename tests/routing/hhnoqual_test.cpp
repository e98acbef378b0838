// Hourly in-stream mixing without kinetics: every hour, slow or not, mixes its inflow with
// the water held, each constituent's mass kept over the day; the reach keeps hour 24.
#include <gtest/gtest.h>

#include "tests/routing/kinetics_fixture.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using namespace testing;

std::unique_ptr<ModelState> hourly_reach(const Conc9& held_conc) {
  auto s = reach_basin();
  s->rain_runoff_route_opt = 3;
  s->wq_chla_algae_ratio = 50.0f;
  hold_in_reach(*s, held_conc);
  return s;
}

constexpr Conc9 kHeld = {1.0f, 0.5f, 0.25f, 5e-7f, 1.0f, 0.1f, 0.05f, 2.0f, 3.5f};

// 2000 m3 held; the hours alternate between 150 m3 leaving (0.042 m3/s) and 30 m3 (slow),
// 100 m3 of river water entering each hour but hours 5 and 6. Over the day each
// constituent's mass held plus entering is what left at each hour's mixture plus what the
// reach holds at the end; the hours without inflow keep the mixture before them, and the
// reach ends the day with hour 24's.
TEST(Hhnoqual, EveryHourMixesAndTheDayKeepsTheMass) {
  auto s = hourly_reach(kHeld);
  real water = 2000.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->rch_hr_storage_start(h) = water;
    const real inflow = (h == 5 || h == 6) ? 0.0f : 100.0f;
    hourly_inflow(*s, h, inflow, kRiverWater);
    s->rch_hr_outflow(h) = h % 2 == 1 ? 150.0f : 30.0f;
    water += inflow - s->rch_hr_outflow(h);
  }
  hhnoqual(*s);

  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(kConstituentNames[i]);
    double before = 2000.0 * static_cast<double>(kHeld[i]);
    double left = 0.0;
    for (integer h = 1; h <= 24; ++h) {
      before += s->hyd_hour(2, kInflow, h) * static_cast<double>(kRiverWater[i]);
      left += s->rch_hr_outflow(h) * static_cast<double>(hour_conc(*s, i, h));
    }
    const double after = left + static_cast<double>(water) * reach_conc(*s, i);
    EXPECT_NEAR(after, before, 2e-6 * before);
    EXPECT_EQ(hour_conc(*s, i, 5), hour_conc(*s, i, 4));
    EXPECT_EQ(hour_conc(*s, i, 6), hour_conc(*s, i, 4));
    EXPECT_EQ(reach_conc(*s, i), hour_conc(*s, i, 24));
  }
  // Hour 1 mixes the day's held water with the first inflow: organic N
  // (2000 x 0.5 + 100 x 1) / 2100 = 0.5238095 mg/L; chlorophyll-a follows the algae.
  testing::expect_values(
      {{"organic N, hour 1", s->rch_hr_orgn(1), 1100.0 / 2100.0},
       {"chlorophyll-a, hour 1", s->rch_hr_chla(1), 50.0 * s->rch_hr_algae(1) / 1000.0},
       {"chlorophyll-a of the reach", s->rch_chla(1), s->rch_hr_chla(24)}});
}

// A trace held in the reach (5e-7 mg/L nitrite) enters the hourly mixing as it is, and an
// hour without inflow or without any water keeps the held concentrations unchanged.
TEST(Hhnoqual, HoursWithoutInflowKeepTheHeldWater) {
  for (real held : {3000.0f, 0.0f}) {
    auto s = hourly_reach(kHeld);
    for (integer h = 1; h <= 24; ++h) {
      s->rch_hr_storage_start(h) = held;
      s->rch_hr_outflow(h) = held > 0.0f ? 100.0f : 0.0f;
    }
    hhnoqual(*s);
    for (integer h : {1, 24})
      for (int i = 0; i < 9; ++i) EXPECT_EQ(hour_conc(*s, i, h), kHeld[i]) << kConstituentNames[i];
    EXPECT_EQ(s->rch_no2(1), 5e-7f);
  }
}

}  // namespace
}  // namespace vorn
