// Phosphorus sorption of a soil column: the solution, active and stable mineral pools moving
// toward their two balances by hand-worked flows, never creating phosphorus, also when the
// solution draws on an active pool smaller than its deficit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/soilchem/transformation_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kColumn;

TEST(Pminrl, OneDayOfTheThreeMineralPools) {
  struct Case {
    const char* what;
    real index;
    real solp, active, stable;  // kg P/ha before
    double solp_after, active_after, stable_after;
    double sol_to_act, act_to_sta;  // the day's flows
  };
  const std::vector<Case> cases = {
      // Index 0.5: solution in balance with an equal active pool; stable = 4 x active.
      {"at both balances", 0.5f, 5.0f, 5.0f, 20.0f, 5.0, 5.0, 20.0, 0.0, 0.0},
      // Index 0.4, rto = 2/3: balance at 4 in solution for 6 active. A surplus of 16 sorbs at
      // a tenth a day.
      {"surplus in solution", 0.4f, 20.0f, 6.0f, 24.0f, 18.4, 7.6, 24.0, 1.6, 0.0},
      // A deficit of 3 is refilled from the active pool in one day.
      {"depleted solution", 0.4f, 1.0f, 6.0f, 24.0f, 4.0, 3.0, 24.0, -3.0, 0.0},
      // Stable pool below 4 x active gains 0.0006 x (24 - 10) a day.
      {"stable pool gains", 0.4f, 4.0f, 6.0f, 10.0f, 4.0, 5.9916, 10.0084, 0.0, 0.0084},
      // ... and above it gives back a tenth of that rate: 0.1 x 0.0006 x (50 - 24).
      {"stable pool gives back", 0.4f, 4.0f, 6.0f, 50.0f, 4.0, 6.00156, 49.99844, 0.0, -0.00156},
      // Index 0.7, rto = 7/3: the solution's deficit of 23.33 is more than the 10 - 0.024 the
      // active pool holds after its flow to the stable pool: it takes that and no more.
      {"deficit beyond the active pool", 0.7f, 0.0f, 10.0f, 0.0f, 9.976, 0.0, 0.024, -9.976, 0.024},
      // Index 1 keeps all P in solution: the active pool empties into it.
      {"index 1", 1.0f, 2.0f, 10.0f, 40.0f, 12.0, 0.0, 40.0, -10.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::soil_column();
    s->hru_layer_count(kColumn) = 1;
    s->bsn_p_avail_index = c.index;
    testing::set_pools(*s, 1, {.solp = c.solp, .minp_active = c.active, .minp_stable = c.stable});
    pminrl(*s);
    testing::expect_values({
        {"solution", s->sol_solp(1, kColumn), c.solp_after},
        {"active", s->sol_minp_active(1, kColumn), c.active_after},
        {"stable", s->sol_minp_stable(1, kColumn), c.stable_after},
        {"p_sol_to_act_day", s->p_sol_to_act_day, c.sol_to_act},
        {"p_act_to_sta_day", s->p_act_to_sta_day, c.act_to_sta},
        {"out_bsn_p_act_to_sol", s->out_bsn_p_act_to_sol, 0.5 * c.sol_to_act},
        {"out_bsn_p_act_to_sta", s->out_bsn_p_act_to_sta, 0.5 * c.act_to_sta},
    });
    EXPECT_NEAR(testing::column_p(*s), static_cast<double>(c.solp) + c.active + c.stable,
                1e-6 * (c.solp + c.active + c.stable));
  }
}

// A deep profile: every layer gets its own flows whatever its place among the others, the day
// sums take every layer once, and a layer below the profile's last is left alone.
TEST(Pminrl, EachLayerOfADeepProfileMovesOnItsOwn) {
  struct Layer {
    const char* what;
    real solp, active, stable;  // kg P/ha before
    double solp_after, active_after, stable_after;
  };
  struct Profile {
    real index;
    std::vector<Layer> layers;
  };
  // The layers of the one-layer cases above, by index (0.4: rto = 2/3; 0.7: rto = 7/3).
  const std::vector<Profile> profiles = {
      {0.4f,
       {{"at both balances", 4.0f, 6.0f, 24.0f, 4.0, 6.0, 24.0},
        {"surplus in solution", 20.0f, 6.0f, 24.0f, 18.4, 7.6, 24.0},
        {"depleted solution", 1.0f, 6.0f, 24.0f, 4.0, 3.0, 24.0},
        {"stable pool gains", 4.0f, 6.0f, 10.0f, 4.0, 5.9916, 10.0084},
        {"stable pool gives back", 4.0f, 6.0f, 50.0f, 4.0, 6.00156, 49.99844}}},
      // A surplus of 10 over the balance 7 for 3 active sorbs a tenth; the deficit of 23.33
      // takes the 9.976 the active pool holds after its flow of 0.024 to the stable pool.
      {0.7f,
       {{"deficit beyond the active pool", 0.0f, 10.0f, 0.0f, 9.976, 0.0, 0.024},
        {"at both balances", 7.0f, 3.0f, 12.0f, 7.0, 3.0, 12.0},
        {"surplus in solution", 17.0f, 3.0f, 12.0f, 16.0, 4.0, 12.0},
        {"at both balances", 7.0f, 3.0f, 12.0f, 7.0, 3.0, 12.0}}},
      {0.4f,
       {{"surplus in solution", 20.0f, 6.0f, 24.0f, 18.4, 7.6, 24.0},
        {"depleted solution", 1.0f, 6.0f, 24.0f, 4.0, 3.0, 24.0},
        {"stable pool gains", 4.0f, 6.0f, 10.0f, 4.0, 5.9916, 10.0084}}},
  };
  for (const Profile& profile : profiles) {
    const integer count = static_cast<integer>(profile.layers.size());
    // Every rotation of the profile puts every layer at every depth once.
    for (integer shift = 0; shift < count; ++shift) {
      SCOPED_TRACE(profile.index);
      SCOPED_TRACE(shift);
      auto s = testing::soil_column();
      s->hru_layer_count(kColumn) = count;
      s->bsn_p_avail_index = profile.index;
      // The rows below the profile (the state holds five) are not the HRU's and stay as set.
      for (integer k = count + 1; k <= 5; ++k)
        testing::set_pools(*s, k, {.solp = 3.0f, .minp_active = 100.0f, .minp_stable = 1.0f});
      double sol_to_act = 0.0;
      double act_to_sta = 0.0;
      for (integer k = 1; k <= count; ++k) {
        const Layer& l = profile.layers[(k - 1 + shift) % count];
        testing::set_pools(*s, k, {.solp = l.solp, .minp_active = l.active, .minp_stable = l.stable});
        sol_to_act += l.solp - l.solp_after;
        act_to_sta += l.stable_after - l.stable;
      }
      pminrl(*s);
      for (integer k = 1; k <= count; ++k) {
        const Layer& l = profile.layers[(k - 1 + shift) % count];
        SCOPED_TRACE(l.what);
        testing::expect_values({
            {"solution", s->sol_solp(k, kColumn), l.solp_after},
            {"active", s->sol_minp_active(k, kColumn), l.active_after},
            {"stable", s->sol_minp_stable(k, kColumn), l.stable_after},
        });
      }
      testing::expect_values({
          {"p_sol_to_act_day", s->p_sol_to_act_day, sol_to_act},
          {"p_act_to_sta_day", s->p_act_to_sta_day, act_to_sta},
          {"out_bsn_p_act_to_sol", s->out_bsn_p_act_to_sol, 0.5 * sol_to_act},
          {"out_bsn_p_act_to_sta", s->out_bsn_p_act_to_sta, 0.5 * act_to_sta},
      });
      // The same day in a skipped year moves the pools alike and adds to no sum.
      auto skipped = testing::soil_column();
      skipped->year_index = 1;
      skipped->hru_layer_count(kColumn) = count;
      skipped->bsn_p_avail_index = profile.index;
      for (integer k = 1; k <= count; ++k) {
        const Layer& l = profile.layers[(k - 1 + shift) % count];
        testing::set_pools(*skipped, k,
                           {.solp = l.solp, .minp_active = l.active, .minp_stable = l.stable});
      }
      pminrl(*skipped);
      EXPECT_EQ(skipped->sol_solp(count, kColumn), s->sol_solp(count, kColumn));
      EXPECT_EQ(skipped->p_sol_to_act_day, 0.0f);
      EXPECT_EQ(skipped->p_act_to_sta_day, 0.0f);
      EXPECT_EQ(skipped->out_bsn_p_act_to_sol, 0.0f);
      EXPECT_EQ(skipped->out_bsn_p_act_to_sta, 0.0f);
      for (integer k = count + 1; k <= 5; ++k) {
        EXPECT_EQ(s->sol_solp(k, kColumn), 3.0f) << k;
        EXPECT_EQ(s->sol_minp_active(k, kColumn), 100.0f) << k;
        EXPECT_EQ(s->sol_minp_stable(k, kColumn), 1.0f) << k;
      }
    }
  }
}

TEST(Pminrl, EveryLayerMovesWhateverItsTemperatureAndSkippedYearsAddNoSums) {
  auto s = testing::soil_column();
  s->year_index = 1;
  for (integer k = 1; k <= 3; ++k) {
    s->sol_temp(k, kColumn) = -10.0f;
    testing::set_pools(*s, k, {.solp = 20.0f, .minp_active = 6.0f, .minp_stable = 24.0f});
  }
  pminrl(*s);
  for (integer k = 1; k <= 3; ++k) EXPECT_NEAR(s->sol_solp(k, kColumn), 18.4, 1e-5) << k;
  EXPECT_EQ(s->p_sol_to_act_day, 0.0f);
  EXPECT_EQ(s->out_bsn_p_act_to_sol, 0.0f);
}

TEST(Pminrl, PoolsApproachBothBalancesWithoutCreatingPhosphorus) {
  struct Start {
    real index, solp, active, stable;
  };
  const std::vector<Start> starts = {
      {0.4f, 60.0f, 5.0f, 10.0f},   // fertilised: surplus in solution, stable pool short
      {0.4f, 0.5f, 30.0f, 200.0f},  // depleted solution, stable pool over 4 x active
      {0.7f, 0.0f, 10.0f, 0.0f},    // deficit beyond the active pool
      {0.9f, 1.0f, 3.0f, 80.0f},    // rto = 9: the active pool empties every day
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.index);
    SCOPED_TRACE(start.solp);
    auto s = testing::soil_column();
    s->hru_layer_count(kColumn) = 1;
    s->bsn_p_avail_index = start.index;
    const double rto = static_cast<double>(start.index) / (1.0 - start.index);
    testing::set_pools(
        *s, 1, {.solp = start.solp, .minp_active = start.active, .minp_stable = start.stable});
    const double total = testing::column_p(*s);
    double sorption_gap = std::abs(start.solp - rto * start.active);
    double stable_gap = std::abs(4.0 * start.active - start.stable);
    for (integer day = 1; day <= 60; ++day) {
      SCOPED_TRACE(day);
      const double stable_before = s->sol_minp_stable(1, kColumn);
      pminrl(*s);
      const double solp = s->sol_solp(1, kColumn);
      const double active = s->sol_minp_active(1, kColumn);
      const double stable = s->sol_minp_stable(1, kColumn);
      EXPECT_GE(solp, 0.0);
      EXPECT_GE(active, 0.0);
      EXPECT_GE(stable, 0.0);
      EXPECT_NEAR(solp + active + stable, total, 1e-6 * total);
      // The solution-active gap never widens by more than the active-stable flow shifts it,
      // while a refill of the solution (rto x the deficit) is smaller than the deficit, rto
      // <= 1; a larger rto overshoots once into a surplus, which then sorbs away.
      const double gap = std::abs(solp - rto * active);
      const double active_stable_flow = std::abs(stable - stable_before);
      if (rto <= 1.0) {
        EXPECT_LE(gap, sorption_gap + rto * active_stable_flow + 1e-6 * total);
      }
      sorption_gap = gap;
      stable_gap = std::abs(4.0 * active - stable);
    }
    // After two months the solution is within a few per cent of its balance, the stable gap
    // still large: it closes at 0.0006 a day.
    EXPECT_LT(sorption_gap, 0.05 * total) << "stable gap " << stable_gap;
  }
}

}  // namespace
}  // namespace vorn
