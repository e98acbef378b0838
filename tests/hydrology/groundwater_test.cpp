// The aquifers of an HRU (delayed recharge, deep seepage, baseflow, revap) and the 30-day
// water-table depth.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// One HRU: half of the recharge delayed each day, a quarter of it to the deep aquifer, baseflow
// recession 0.9 a day, specific yield 0.05, baseflow above 20 mm and revap (a tenth of PET)
// above 30 mm of shallow storage; 100 mm shallow, 50 mm deep, yesterday's recharge 4 mm and
// baseflow 2 mm, water table 1 m.
std::unique_ptr<ModelState> aquifer_hru() {
  auto s = testing::sized_state([](Dimensions&) {});
  s->current_hru = 1;
  s->hru_gw_delay_exp(1) = 0.5f;
  s->hru_deep_perc_frac(1) = 0.25f;
  s->hru_gw_alpha(1) = 0.1f;
  s->hru_gw_alpha_exp(1) = 0.9f;
  s->hru_gw_spec_yield(1) = 0.05f;
  s->hru_gwq_min(1) = 20.0f;
  s->hru_revap_coef(1) = 0.1f;
  s->hru_revap_min(1) = 30.0f;
  s->hru_shallow_aq(1) = 100.0f;
  s->hru_deep_aq(1) = 50.0f;
  s->hru_gw_recharge(1) = 4.0f;
  s->hru_gwq(1) = 2.0f;
  s->hru_gw_height(1) = 1.0f;
  return s;
}

// What reached the aquifers today leaves them again or is stored: recharge = change of the
// shallow and deep storage + baseflow + revap, where the deep change is the deep seepage.
void expect_aquifer_balance(const ModelState& s, double shallow_before, double deep_before) {
  const double stored = (s.hru_shallow_aq(1) - shallow_before) + (s.hru_deep_aq(1) - deep_before);
  // Within a few roundings of stores of about 100 mm.
  EXPECT_NEAR(stored + s.hru_gwq(1) + s.revap_day, s.hru_gw_recharge(1), 5e-5);
  EXPECT_NEAR(s.hru_deep_aq(1) - deep_before, s.deep_recharge_day, 1e-5);
}

TEST(Gwmod, OneDayByHand) {
  auto s = aquifer_hru();
  s->hru_perc_bottom(1) = 10.0f;
  s->pet_day = 5.0f;
  gwmod(*s);
  // Recharge 0.5 x 10 + 0.5 x 4 = 7 mm: 1.75 deep, 5.25 shallow (105.25 mm). Baseflow
  // 0.9 x 2 + 0.1 x 5.25 = 2.325; revap 0.1 x 5 = 0.5; the shallow aquifer keeps
  // 105.25 - 0.5 - 2.325 = 102.425. Table height 0.9 x 1 + 0.1 x 7 / (800 x 0.05 + 1e-7 + 1e-6).
  expect_values({{"recharge", s->hru_gw_recharge(1), 7.0},
                 {"deep seepage", s->deep_recharge_day, 1.75},
                 {"deep aquifer", s->hru_deep_aq(1), 51.75},
                 {"baseflow", s->hru_gwq(1), 2.325},
                 {"revap", s->revap_day, 0.5},
                 {"shallow aquifer", s->hru_shallow_aq(1), 102.425},
                 {"table height", s->hru_gw_height(1), 0.9 + 0.7 / (40.0 + 1e-7 + 1e-6)}});
  expect_aquifer_balance(*s, 100.0, 50.0);
}

// Thresholds of revap and baseflow. Each case gives the shallow storage before the day; the
// day brings 7 mm of recharge (5.25 shallow), a baseflow of 0.9 x 2 + 0.1 x 5.25 = 2.325 mm
// while the storage is above its threshold, and 0.5 mm of revap demand.
TEST(Gwmod, ThresholdsTable) {
  struct Case {
    const char* name;
    real shallow, revap_min, gwq_min;
    double revap, gwq, shallow_after;
  };
  const Case cases[] = {
      // 24.95 + 5.25 = 30.2, only 0.2 above the revap threshold: revap 0.2 leaves 30, then
      // the baseflow 27.675.
      {"revap cut to the threshold", 24.95f, 30.0f, 20.0f, 0.2, 2.325, 27.675},
      // 24.75 + 5.25 = 30, exactly the revap threshold: revap shrinks to 0.
      {"at the revap threshold", 24.75f, 30.0f, 20.0f, 0.0, 2.325, 27.675},
      // 20 + 5.25 = 25.25, below the revap threshold: no revap.
      {"below the revap threshold", 20.0f, 30.0f, 20.0f, 0.0, 2.325, 25.25 - 2.325},
      // 14.75 + 5.25 = 20, exactly the baseflow threshold: no baseflow.
      {"at the baseflow threshold", 14.75f, 10.0f, 20.0f, 0.5, 0.0, 19.5},
      // 94.75 + 5.25 = 100, less 0.5 revap = 99.5; the baseflow 2.325 would leave 97.175,
      // below 98.5, so it is cut to 1 and the aquifer stays at 98.5.
      {"baseflow cut to the threshold", 94.75f, 30.0f, 98.5f, 0.5, 1.0, 98.5},
      // 14.95 + 5.25 = 20.2 > 20 gives a baseflow of 2.325, but revap takes the aquifer to
      // 19.7, below the baseflow threshold: nothing is left to flow, and nothing is withdrawn.
      {"revap leaves nothing to flow", 14.95f, 10.0f, 20.0f, 0.5, 0.0, 19.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = aquifer_hru();
    s->hru_shallow_aq(1) = c.shallow;
    s->hru_revap_min(1) = c.revap_min;
    s->hru_gwq_min(1) = c.gwq_min;
    s->hru_perc_bottom(1) = 10.0f;
    s->pet_day = 5.0f;
    gwmod(*s);
    EXPECT_NEAR(s->revap_day, c.revap, 2e-6);
    EXPECT_NEAR(s->hru_gwq(1), c.gwq, 2e-6);
    EXPECT_NEAR(s->hru_shallow_aq(1), c.shallow_after, 1e-5);
    expect_aquifer_balance(*s, c.shallow, 50.0);
  }
}

TEST(Gwmod, RechargeDecaysToZeroWithoutPercolation) {
  auto s = aquifer_hru();
  s->hru_gw_recharge(1) = 1.0f;
  // Halved each day: 2^-19 = 1.9e-6 on day 19, 2^-20 = 9.5e-7 on day 20, below 1e-6.
  for (int day = 1; day <= 20; ++day) {
    gwmod(*s);
    if (day == 19) EXPECT_FLOAT_EQ(s->hru_gw_recharge(1), std::ldexp(1.0f, -19));
  }
  EXPECT_EQ(s->hru_gw_recharge(1), 0.0f);
}

TEST(Gwmod, AllRechargeDeepBaseflowRecedes) {
  auto s = aquifer_hru();
  s->hru_deep_perc_frac(1) = 1.0f;
  s->hru_perc_bottom(1) = 10.0f;
  gwmod(*s);
  // The 7 mm all go deep; baseflow 0.9 x 2 with no recharge of its own.
  expect_values({{"deep aquifer", s->hru_deep_aq(1), 57.0},
                 {"baseflow", s->hru_gwq(1), 1.8},
                 {"shallow aquifer", s->hru_shallow_aq(1), 98.2}});
  expect_aquifer_balance(*s, 100.0, 50.0);
}

// Over two months of changing percolation and PET the aquifers' storage changes by what was
// recharged less what left as baseflow and revap, day by day and in total.
TEST(Gwmod, AquiferBalanceClosesOverManyDays) {
  auto s = aquifer_hru();
  s->hru_shallow_aq(1) = 25.0f;
  double recharged = 0.0;
  double left = 0.0;
  const double start = 25.0 + 50.0;
  for (int day = 0; day < 60; ++day) {
    s->hru_perc_bottom(1) = (day % 7 < 2) ? 12.0f * static_cast<real>(day % 3) : 0.0f;
    s->pet_day = 1.0f + static_cast<real>(day % 5) * 1.5f;
    const double shallow = s->hru_shallow_aq(1);
    const double deep = s->hru_deep_aq(1);
    gwmod(*s);
    expect_aquifer_balance(*s, shallow, deep);
    EXPECT_GE(s->hru_gw_height(1), 1e-6f);
    recharged += s->hru_gw_recharge(1);
    left += s->hru_gwq(1) + s->revap_day;
  }
  EXPECT_NEAR(s->hru_shallow_aq(1) + s->hru_deep_aq(1), start + recharged - left, 1e-3);
}

// The water-table height: the divisor is a sum of three terms, so an aquifer without specific
// yield still divides by 1e-6 x (alpha + 1); and the height never falls below 1e-6 m.
TEST(Gwmod, WaterTableHeightTable) {
  struct Case {
    const char* name;
    real spec_yield, height, perc_bottom, previous_recharge;
    double after;
  };
  const Case cases[] = {
      // Recharge 7 mm: 0.9 x 1 + 0.1 x 7 / (0 + 1e-6 x 0.1 + 1e-6).
      {"no specific yield", 0.0f, 1.0f, 10.0f, 4.0f, 0.9 + 0.7 / 1.1e-6},
      // No recharge and no height: 0, raised to 1e-6.
      {"empty", 0.05f, 0.0f, 0.0f, 0.0f, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = aquifer_hru();
    s->hru_gw_spec_yield(1) = c.spec_yield;
    s->hru_gw_height(1) = c.height;
    s->hru_perc_bottom(1) = c.perc_bottom;
    s->hru_gw_recharge(1) = c.previous_recharge;
    gwmod(*s);
    EXPECT_NEAR(s->hru_gw_height(1), c.after, 1e-6 * c.after);
  }
}

// One HRU with PET 4 mm a day; the first 29 slots of the 30-day record hold `net_each` mm of net
// water and 4 mm of PET, and today fills slot 30.
std::unique_ptr<ModelState> table_hru(real depth, real net_each) {
  auto s = testing::sized_state([](Dimensions&) {});
  s->current_hru = 1;
  s->hru_wtab_depth(1) = depth;
  for (integer k = 1; k <= 29; ++k) {
    s->hru_wtab_net_30d(k, 1) = net_each;
    s->hru_wtab_pet_30d(k, 1) = 4.0f;
  }
  s->day30_slot = 30;
  s->pet_day = 4.0f;
  return s;
}

TEST(Wattable, MovesTowardTheTargetOfThe30DayBalance) {
  struct Case {
    const char* name;
    real depth, net_each, precip, runoff;
    double after;
  };
  // Today: precipitation - runoff - 4 mm PET in slot 30; PET over 30 days is 120 mm.
  const Case cases[] = {
      // Net 29 x 24 + (30 - 2 - 4) = 720: ratio 6, step capped at 0.1 toward 0 m.
      {"wet", 1.0f, 24.0f, 30.0f, 2.0f, 0.9},
      // Net 29 x 0 + (10 - 0 - 4) = 6: ratio 0.05, 5 % of the way toward 0 m.
      {"slightly wet", 1.0f, 0.0f, 10.0f, 0.0f, 0.95},
      // Net 29 x -4 + (0 - 0 - 4) = -120: ratio -1, 10 % of the way toward 2.5 m.
      {"dry", 1.0f, -4.0f, 0.0f, 0.0f, 1.15},
      // Net exactly 0: ratio 0, no step.
      {"balanced", 1.0f, 0.0f, 4.0f, 0.0f, 1.0},
      // A depth below 1e-6 m counts as 0 before the step: 0 + 2.5 x 0.1.
      {"from the surface, dry", 5e-7f, -4.0f, 0.0f, 0.0f, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = table_hru(c.depth, c.net_each);
    s->precip_day = c.precip;
    s->runoff_to_channel = c.runoff;
    wattable(*s);
    EXPECT_NEAR(s->hru_wtab_depth(1), c.after, 1e-6);
    EXPECT_FLOAT_EQ(s->hru_wtab_net_30d(30, 1), c.precip - c.runoff - 4.0f);
    EXPECT_EQ(s->hru_wtab_pet_30d(30, 1), 4.0f);
    EXPECT_EQ(s->hru_wtab_min_depth(1), 0.0f);
    EXPECT_EQ(s->hru_wtab_max_depth(1), 2.5f);
  }
}

// Depths that the step leaves exactly where they are, or puts exactly at the surface.
TEST(Wattable, EdgesOfTheRatioAndTheDepth) {
  struct Case {
    const char* name;
    real depth, net_each;
    bool pet_before;  // the first 29 days with 4 mm of PET each, else none
    real pet, precip;
    real after;
  };
  const Case cases[] = {
      // 30 days without PET: the ratio is 0 whatever the net water, and the depth stays.
      {"no PET, no ratio", 1.2f, 50.0f, false, 0.0f, 20.0f, 1.2f},
      // 30 days whose PET adds up to exactly 0.0001 mm (all of it today): not above the
      // threshold, so the wet balance of 29 x 5 mm moves nothing.
      {"PET sum at its threshold", 1.2f, 5.0f, false, 0.0001f, 5.0f, 1.2f},
      // 9e-7 m counts as 0: a wet month moves it 10 % of the way from 0 to 0, leaving exactly 0
      // (rather than 0.9 x 9e-7).
      {"depth below one millionth is the surface", 9e-7f, 24.0f, true, 4.0f, 30.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = table_hru(c.depth, c.net_each);
    if (!c.pet_before)
      for (integer k = 1; k <= 29; ++k) s->hru_wtab_pet_30d(k, 1) = 0.0f;
    s->pet_day = c.pet;
    s->precip_day = c.precip;
    wattable(*s);
    // Exactly: with no step the depth is depth - (depth - target) x 0, and a step from the
    // surface toward it is 0 - (0 - 0) x 0.1.
    EXPECT_EQ(s->hru_wtab_depth(1), c.after);
  }
}

TEST(Wattable, DepthStaysWithinItsBounds) {
  // Two years of seasons from flooded to parched, the ring advancing as the day loop does it:
  // the depth never leaves 0..2.5 m.
  auto s = testing::sized_state([](Dimensions&) {});
  s->current_hru = 1;
  for (int day = 0; day < 730; ++day) {
    s->day30_slot = day % 30 + 1;
    const bool wet = (day / 90) % 2 == 0;
    s->precip_day = wet ? 60.0f : 0.0f;
    s->runoff_to_channel = wet ? 5.0f : 0.0f;
    s->pet_day = wet ? 1.0f : 8.0f;
    wattable(*s);
    ASSERT_GE(s->hru_wtab_depth(1), 0.0f) << day;
    ASSERT_LE(s->hru_wtab_depth(1), 2.5f) << day;
  }
}

}  // namespace
}  // namespace vorn
