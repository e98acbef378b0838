// Reach bacteria: the day's and the hours' die-off at the temperature-corrected rate.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/routing/reach_fixture.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn::testing {
namespace {

// 1000 m3 at 100 (persistent) and 50 (less persistent) enter; 1000 m3 held at 20 and 10.
void feed(ModelState& s) {
  s.hyd_day(2, kInflow) = 1000.0f;
  s.hyd_day(18, kInflow) = 100.0f;
  s.hyd_day(19, kInflow) = 50.0f;
  s.rch_storage_start = 1000.0f;
  s.rch_bact_p(kReach) = 20.0f;
  s.rch_bact_lp(kReach) = 10.0f;
  s.bsn_bact_p_die_rch = 1.0f;
  s.bsn_bact_lp_die_rch = 2.0f;
  s.bsn_bact_temp_adj = 1.07f;
}

TEST(Rtbact, DayDiesOffByTheTemperatureCorrectedRate) {
  struct Case {
    const char* what;
    real air, travel_h;
    double water_t, day_share;
  };
  const Case cases[] = {
      {"quarter day at 8 degrees", 4.0f, 6.0f, 8.0, 0.25},
      {"whole day at 20 degrees", 20.0f, 30.0f, 20.0, 1.0},
      {"frozen air: 0.1 degrees", -10.0f, 24.0f, 0.1, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reach_basin();
    feed(*s);
    s->hru_tmean(kReach) = c.air;
    s->rch_travel_time = c.travel_h;
    rtbact(*s);
    const double f = std::pow(1.07, c.water_t - 20.0);
    const double p = (100.0 * 1000 + 20.0 * 1000) * std::exp(-1.0 * f * c.day_share) / 2000.0;
    const double lp = (50.0 * 1000 + 10.0 * 1000) * std::exp(-2.0 * f * c.day_share) / 2000.0;
    EXPECT_NEAR(s->rch_bact_p(kReach), p, 2e-6 * p);
    EXPECT_NEAR(s->rch_bact_lp(kReach), lp, 2e-6 * lp);
  }
}

// Reach after reach in one state, as the day's routing runs them: each dies off at its own
// water temperature and the basin's coefficient of the moment (calibration changes it between
// runs), also after reaches at the same or at another one.
TEST(Rtbact, EachReachDiesOffAtItsOwnTemperatureAndCoefficient) {
  struct Reach {
    real air, coef;
    double water_t;
  };
  const Reach reaches[] = {{4.0f, 1.07f, 8.0}, {4.0f, 1.07f, 8.0}, {20.0f, 1.07f, 20.0},
                           {4.0f, 1.05f, 8.0}, {4.0f, 1.07f, 8.0}, {-10.0f, 1.07f, 0.1}};
  auto s = reach_basin();
  for (const Reach& c : reaches) {
    SCOPED_TRACE(::testing::Message() << c.air << " degrees, " << c.coef);
    feed(*s);
    s->bsn_bact_temp_adj = c.coef;
    s->hru_tmean(kReach) = c.air;
    s->rch_travel_time = 30.0f;
    rtbact(*s);
    const double f = std::pow(static_cast<double>(c.coef), c.water_t - 20.0);
    const double p = (100.0 * 1000 + 20.0 * 1000) * std::exp(-1.0 * f) / 2000.0;
    const double lp = (50.0 * 1000 + 10.0 * 1000) * std::exp(-2.0 * f) / 2000.0;
    EXPECT_NEAR(s->rch_bact_p(kReach), p, 2e-6 * p);
    EXPECT_NEAR(s->rch_bact_lp(kReach), lp, 2e-6 * lp);
  }
}

TEST(Rtbact, LessThanOneCubicMetreCarriesNoBacteria) {
  auto s = reach_basin();
  feed(*s);
  s->hyd_day(2, kInflow) = 0.4f;
  s->rch_storage_start = 0.5f;
  s->rch_travel_time = 24.0f;
  rtbact(*s);
  EXPECT_EQ(s->rch_bact_p(kReach), 0.0f);
  EXPECT_EQ(s->rch_bact_lp(kReach), 0.0f);
}

// The day's count is cut to none below 1e-6 (count x m3) after its die-off: an amount already
// below the cut dies to none, one above it only when the day's die-off takes it below, and a
// regrowing amount below the cut can still grow past it.
TEST(Rtbact, DayCountBelowTheCutIsNone) {
  struct Case {
    const char* what;
    real in_conc, rate;  // inflow count per 100 mL, die-off per day at 20 degrees
    double expected;     // concentration of the 2000 m3 at the day's end
  };
  const Case cases[] = {
      {"below the cut, dying", 1e-10f, 1.0f, 0.0},
      {"below the cut, no change", 1e-10f, 0.0f, 0.0},
      {"above the cut, dies below it", 1.5e-9f, 1.0f, 0.0},
      {"above the cut, stays above", 1.5e-9f, 0.1f, 1.5e-6 * std::exp(-0.1) / 2000.0},
      {"below the cut, regrows past it", 1e-10f, -20.0f, 1e-7 * std::exp(20.0) / 2000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reach_basin();
    feed(*s);
    s->hyd_day(18, kInflow) = c.in_conc;
    s->hyd_day(19, kInflow) = c.in_conc;
    s->rch_bact_p(kReach) = 0.0f;
    s->rch_bact_lp(kReach) = 0.0f;
    s->bsn_bact_p_die_rch = c.rate;
    s->bsn_bact_lp_die_rch = c.rate;
    s->hru_tmean(kReach) = 20.0f;  // water at 20 degrees: no correction
    s->rch_travel_time = 24.0f;
    rtbact(*s);
    EXPECT_NEAR(s->rch_bact_p(kReach), c.expected, 1e-5 * c.expected);
    EXPECT_NEAR(s->rch_bact_lp(kReach), c.expected, 1e-5 * c.expected);
    if (c.expected == 0.0) {
      EXPECT_EQ(s->rch_bact_p(kReach), 0.0f);
      EXPECT_EQ(s->rch_bact_lp(kReach), 0.0f);
    }
  }
}

TEST(Rtbact, HoursDieOffByATwentyFourthOfTheRate) {
  auto s = reach_basin();
  feed(*s);
  s->rain_runoff_route_opt = 3;
  s->hru_tmean(kReach) = 28.0f;  // water at 5 + 0.75 x 28 = 26 degrees
  s->rch_travel_time = 12.0f;
  for (integer h = 1; h <= 24; ++h) {
    s->hyd_hour(2, kInflow, h) = 100.0f;
    s->hyd_hour(18, kInflow, h) = 100.0f;
    s->hyd_hour(19, kInflow, h) = 50.0f;
    s->rch_hr_storage_start(h) = 500.0f;
  }
  s->rch_hr_storage_start(5) = 0.5f;  // 100 m3 come in: still mixed
  s->hyd_hour(2, kInflow, 8) = 0.0f;
  s->rch_hr_storage_start(8) = 0.5f;  // under 1 m3: none
  rtbact(*s);

  const double kp = std::exp(-(1.0 / 24.0) * std::pow(1.07, 6.0));
  double conc = 20.0;
  for (integer h = 1; h <= 24; ++h) {
    const double in = h == 8 ? 0.0 : 100.0;
    const double held = s->rch_hr_storage_start(h);
    const double volume = in + held;
    conc = volume >= 1.0 ? (100.0 * in + conc * held) * kp / volume : 0.0;
    EXPECT_NEAR(s->rch_hr_bact_p(h), conc, 1e-5 * (conc + 1.0)) << "hour " << h;
  }
  EXPECT_EQ(s->rch_hr_bact_p(8), 0.0f);
  // The day is worked from the day's totals, whatever the hours gave.
  const double day = 120000.0 * std::exp(-std::pow(1.07, 6.0) * 0.5) / 2000.0;
  EXPECT_NEAR(s->rch_bact_p(kReach), day, 2e-6 * day);
}

// A temperature factor of 1e-4 on water at 0.1 degrees: 1e-4^-19.9 (about 1e80) is beyond the
// float range, so the corrected rate stops at the largest float: the dying group is gone within
// the day (and each hour), the regrowing one stands at the cap of 1e20 per 100 mL.
TEST(Rtbact, TinyTemperatureFactorOnColdWaterSaturatesTheRate) {
  for (bool hourly : {false, true}) {
    SCOPED_TRACE(hourly ? "hourly" : "daily");
    testing::TrappedFlags flags;
    auto s = reach_basin();
    feed(*s);
    s->rain_runoff_route_opt = hourly ? 3 : 0;
    s->hru_tmean(kReach) = -10.0f;  // frozen air: water at 0.1 degrees
    s->rch_travel_time = 24.0f;
    s->bsn_bact_temp_adj = 0.0001f;
    s->bsn_bact_lp_die_rch = -2.0f;
    for (integer h = 1; h <= 24; ++h) {
      s->hyd_hour(2, kInflow, h) = 1000.0f / 24.0f;
      s->hyd_hour(18, kInflow, h) = 100.0f;
      s->hyd_hour(19, kInflow, h) = 50.0f;
      s->rch_hr_storage_start(h) = 1000.0f;
    }
    rtbact(*s);
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_EQ(s->rch_bact_p(kReach), 0.0f);
    EXPECT_EQ(s->rch_bact_lp(kReach), 1.0e20f);
    if (hourly) {
      EXPECT_EQ(s->rch_hr_bact_p(1), 0.0f);
      EXPECT_EQ(s->rch_hr_bact_lp(24), 1.0e20f);
    }
  }
}

TEST(Rtbact, NegativeRateRegrowsUpToTheCap) {
  // A rate of -2 per day at 20 degrees over a whole day multiplies by e^2; the less persistent
  // group at -40 per day grows by e^40 a day and, fed back its own water, reaches the cap of
  // 1e20 per 100 mL within days, where it stays without overflow.
  for (bool hourly : {false, true}) {
    SCOPED_TRACE(hourly ? "hourly" : "daily");
    testing::TrappedFlags flags;
    auto s = reach_basin();
    feed(*s);
    s->rain_runoff_route_opt = hourly ? 3 : 0;
    s->hru_tmean(kReach) = 20.0f;  // water at 5 + 15 = 20 degrees
    s->rch_travel_time = 24.0f;
    s->bsn_bact_p_die_rch = -2.0f;
    s->bsn_bact_lp_die_rch = -40.0f;
    for (integer h = 1; h <= 24; ++h) {
      s->hyd_hour(2, kInflow, h) = 1000.0f / 24.0f;
      s->hyd_hour(18, kInflow, h) = 100.0f;
      s->rch_hr_storage_start(h) = 1000.0f;
    }
    rtbact(*s);
    const double day_p = 120000.0 * std::exp(2.0) / 2000.0;
    EXPECT_NEAR(s->rch_bact_p(kReach), day_p, 2e-6 * day_p);
    const double day_lp = 60000.0 * std::exp(40.0) / 2000.0;
    EXPECT_NEAR(s->rch_bact_lp(kReach), day_lp, 2e-6 * day_lp);
    if (hourly) {
      // Hour 1: (100 x 1000/24 + 20 x 1000) grown by e^(2/24), in 1000/24 + 1000 m3.
      const double hour1 =
          (100.0 * 1000.0 / 24.0 + 20.0 * 1000.0) * std::exp(2.0 / 24.0) / (1000.0 / 24.0 + 1000.0);
      EXPECT_NEAR(s->rch_hr_bact_p(1), hour1, 2e-6 * hour1);
    }
    for (int day = 2; day <= 30; ++day) {
      s->hyd_day(19, kInflow) = s->rch_bact_lp(kReach);
      for (integer h = 1; h <= 24; ++h) s->hyd_hour(19, kInflow, h) = s->rch_bact_lp(kReach);
      rtbact(*s);
      EXPECT_LE(s->rch_bact_lp(kReach), 1.0e20f) << "day " << day;
    }
    EXPECT_EQ(s->rch_bact_lp(kReach), 1.0e20f);
    if (hourly) EXPECT_EQ(s->rch_hr_bact_lp(24), 1.0e20f);
    EXPECT_STREQ(flags.raised(), "");
  }
}

}  // namespace
}  // namespace vorn::testing
