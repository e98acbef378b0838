// Fertiliser on the soil: the error-function approximation and the ground cover it gives,
// scheduled fertiliser split between the top 10 mm and the layer below, continuous
// fertilisation over its days, the manure bacteria, and the N and P of every application found
// again in the soil pools.
#include <gtest/gtest.h>

#include <vector>

#include "plants/ground_cover.hpp"
#include "tests/plants/soil_operations_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kHru;

// Ground cover at a leaf area index of 1.5: (1.99532 - erfc(0)) / 2.1 with erfc(1.333 * 1.5
// - 2) = erfc(-0.0005), worked out from the polynomial.
constexpr double kCover15 = 0.47369677;

TEST(Erfc, FourCoefficientPolynomialAtHandValues) {
  struct Case {
    real x;
    double expected;
  };
  // a = |1.4142 x|, P = 1 + 0.19684 a + 0.115194 a^2 + 0.00034 a^3 + 0.019527 a^4, 1 - (1 - P^-4)
  // for x >= 0 and 1 + (1 - P^-4) below: at x = 1, a = 1.4142, P = 1.587820, P^-4 = 0.157323.
  const std::vector<Case> cases = {
      {0.0f, 1.0},          {1.0f, 0.15732345},  {-1.0f, 1.84267655}, {0.5f, 0.47939715},
      {-2.0f, 1.99486506},  {2.0f, 0.00513494},  {3.0f, 9.0206e-5},   {40.0f, 0.0},
      {-40.0f, 2.0},        {1.0e30f, 0.0},      {-1.0e30f, 2.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(erfc(c.x), c.expected, 2e-6) << "x = " << c.x;
}

TEST(GroundCover, RisesWithLeafAreaToItsCeilingAndNeverBelowZero) {
  struct Case {
    real lai;
    double expected;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.00021664},  // erfc(-2) = 1.99486506
      {1.5f, kCover15},
      {5.0f, 1.99532 / 2.1},
      {-2.0f, 0.0},  // erfc(-4.666) is just below 2, above 1.99532
  };
  for (const Case& c : cases) EXPECT_NEAR(ground_cover(c.lai), c.expected, 1e-6) << c.lai;
}

// 100 kg/ha of 30 % mineral N (half ammonium), 4 % organic N, 10 % mineral P and 2 % organic P.
testing::Fertiliser mixed_fertiliser() {
  return {.min_n = 0.3f, .nh4 = 0.5f, .org_n = 0.04f, .min_p = 0.1f, .org_p = 0.02f};
}

void schedule_fertiliser(ModelState& s, integer k, real mass, real surface) {
  s.sched_fert_id(1, k, kHru) = 1;
  s.sched_fert_amount(1, k, kHru) = mass;
  s.sched_fert_surf_frac(1, k, kHru) = surface;
}

TEST(Fert, SplitsBetweenTheTopTenMillimetresAndTheLayerBelowConservingNAndP) {
  struct Case {
    real surface;
    // Gains of layer 1 and 2: nitrate, ammonium, fresh org N, active org N, soluble P, fresh
    // org P, humus org P.
    std::vector<double> layer1, layer2;
  };
  const std::vector<Case> cases = {
      {0.2f, {3, 3, 0.4, 0.4, 2, 0.2, 0.2}, {12, 12, 1.6, 1.6, 8, 0.8, 0.8}},
      {1.0f, {15, 15, 2, 2, 10, 1, 1}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    auto s = testing::soil_operations_state();
    testing::set_fertiliser(*s, 1, mixed_fertiliser());
    schedule_fertiliser(*s, 1, 100.0f, c.surface);
    for (integer l = 1; l <= 3; ++l) {
      s->sol_no3(l, kHru) = 5.0f;
      s->sol_orgp(l, kHru) = 7.0f;
    }
    const double n0 = testing::soil_n(*s);
    const double p0 = testing::soil_p(*s);
    fert(*s);
    for (integer l = 1; l <= 2; ++l) {
      const auto& g = l == 1 ? c.layer1 : c.layer2;
      testing::expect_values({
          {"no3", s->sol_no3(l, kHru), 5.0 + g[0]},
          {"nh4", s->sol_nh4(l, kHru), g[1]},
          {"orgn_fresh", s->sol_orgn_fresh(l, kHru), g[2]},
          {"orgn_active", s->sol_orgn_active(l, kHru), g[3]},
          {"solp", s->sol_solp(l, kHru), g[4]},
          {"orgp_fresh", s->sol_orgp_fresh(l, kHru), g[5]},
          {"orgp", s->sol_orgp(l, kHru), 7.0 + g[6]},
      });
    }
    EXPECT_EQ(s->sol_no3(3, kHru), 5.0f);
    // What the bag held is what the day values show and what the soil gained.
    EXPECT_NEAR(s->fert_n_day, 34.0, 1e-5);
    EXPECT_NEAR(s->fert_p_day, 12.0, 1e-5);
    EXPECT_NEAR(testing::soil_n(*s) - n0, 34.0, 1e-4);
    EXPECT_NEAR(testing::soil_p(*s) - p0, 12.0, 1e-4);
    EXPECT_EQ(s->hru_fert_index(kHru), 2);
  }
}

// A profile of one layer keeps the whole application in that layer: nothing is written to a
// layer the HRU does not simulate.
TEST(Fert, OneLayerProfileTakesTheWholeApplication) {
  auto s = testing::soil_operations_state();
  s->hru_layer_count(kHru) = 1;
  testing::set_fertiliser(*s, 1, mixed_fertiliser());
  schedule_fertiliser(*s, 1, 100.0f, 0.2f);
  fert(*s);
  // The two shares of the first case above, 0.2 and 0.8 of the bag, both in layer 1.
  testing::expect_values({
      {"no3", s->sol_no3(1, kHru), 15},
      {"nh4", s->sol_nh4(1, kHru), 15},
      {"orgn_fresh", s->sol_orgn_fresh(1, kHru), 2},
      {"solp", s->sol_solp(1, kHru), 10},
      {"orgp", s->sol_orgp(1, kHru), 1},
      {"layer 2 no3 untouched", s->sol_no3(2, kHru), 0},
      {"layer 2 solp untouched", s->sol_solp(2, kHru), 0},
  });
  EXPECT_NEAR(testing::soil_n(*s), 34.0, 1e-4);
  EXPECT_NEAR(testing::soil_p(*s), 12.0, 1e-4);
}

TEST(Fert, TwoOperationsAddUpAndMoveThePointerTwice) {
  auto s = testing::soil_operations_state();
  testing::set_fertiliser(*s, 1, mixed_fertiliser());
  schedule_fertiliser(*s, 1, 100.0f, 0.2f);
  schedule_fertiliser(*s, 2, 50.0f, 0.2f);
  fert(*s);
  fert(*s);
  EXPECT_EQ(s->hru_fert_index(kHru), 3);
  EXPECT_NEAR(s->fert_n_day, 34.0 + 17.0, 1e-5);
  EXPECT_NEAR(s->fert_p_day, 12.0 + 6.0, 1e-5);
}

// Basin totals weighted by the HRU's 0.25 of the watershed, outside the warm-up years only.
TEST(Fert, BasinTotalsCountOnlyAfterTheSkippedYears) {
  for (integer year : {1, 2}) {
    auto s = testing::soil_operations_state();
    s->year_index = year;
    testing::set_fertiliser(*s, 1, mixed_fertiliser());
    schedule_fertiliser(*s, 1, 100.0f, 0.2f);
    fert(*s);
    const double w = year > s->skip_years ? 0.25 : 0.0;
    testing::expect_values({
        {"bsn_fert_n", s->bsn_fert_n, 34.0 * w},
        {"bsn_fert_orgn", s->bsn_fert_orgn, 4.0 * w},
        {"bsn_fert_no3", s->bsn_fert_no3, 15.0 * w},
        {"bsn_fert_nh4", s->bsn_fert_nh4, 15.0 * w},
        {"bsn_fert_p", s->bsn_fert_p, 12.0 * w},
        {"bsn_fert_minp", s->bsn_fert_minp, 10.0 * w},
        {"bsn_fert_orgp", s->bsn_fert_orgp, 2.0 * w},
    });
    // The pools and day values change in every year.
    EXPECT_NEAR(s->fert_n_day, 34.0, 1e-5);
  }
}

// The manure's active bacteria split between the foliage and the soil; each soil pool takes
// the whole soil share and is then scaled as a whole, the solution pools by the partition
// fraction f, the sorbed pools by 1 - f. 100 kg/ha, active share 0.15: 1000 x 0.015 x 100 =
// 1500 persistent and 750 less-persistent per m2. Under the canopy (leaf area 1.5, soil share
// 0.52630323) with f = 0.4: persistent solution 0.4 (1000 + 789.45485) = 715.78194, sorbed
// 0.6 (2000 + 789.45485) = 1673.6729; foliage 50 + 710.54516.
TEST(ManureBacteria, ScalesTheWholeSoilPoolsByThePartition) {
  struct Case {
    const char* name;
    real lai, bact_p, bact_lp, sol_frac;
    double cover;
  };
  const std::vector<Case> cases = {
      {"manure under a canopy", 1.5f, 1000.0f, 500.0f, 0.4f, kCover15},
      {"bare soil", 0.0f, 1000.0f, 500.0f, 0.4f, 0.00021664},
      // No bacteria and fraction 0: foliage and sorbed pools as they were, solution pools 0.
      {"no bacteria, fraction 0", 1.5f, 0.0f, 0.0f, 0.0f, kCover15},
      // Fraction 1: the sorbed pools emptied, the soil share all in solution.
      {"fraction 1", 1.5f, 1000.0f, 500.0f, 1.0f, kCover15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    testing::Fertiliser m = mixed_fertiliser();
    m.bact_p = c.bact_p;
    m.bact_lp = c.bact_lp;
    m.sol_frac = c.sol_frac;
    testing::set_fertiliser(*s, 1, m);
    schedule_fertiliser(*s, 1, 100.0f, 0.2f);
    s->hru_lai(kHru) = c.lai;
    s->hru_bact_p_foliage(kHru) = 50.0f;
    s->hru_bact_lp_foliage(kHru) = 60.0f;
    s->hru_bact_p_sol(kHru) = 1000.0f;
    s->hru_bact_p_sorbed(kHru) = 2000.0f;
    s->hru_bact_lp_sol(kHru) = 300.0f;
    s->hru_bact_lp_sorbed(kHru) = 400.0f;
    fert(*s);
    const double p = 0.015 * c.bact_p * 100.0;
    const double lp = 0.015 * c.bact_lp * 100.0;
    const double g = 1.0 - c.cover;
    const double f = c.sol_frac;
    testing::ValueCheck{2e-6, 1.0}({
        {"p foliage", s->hru_bact_p_foliage(kHru), 50.0 + c.cover * p},
        {"lp foliage", s->hru_bact_lp_foliage(kHru), 60.0 + c.cover * lp},
        {"p sol", s->hru_bact_p_sol(kHru), f * (1000.0 + g * p)},
        {"p sorbed", s->hru_bact_p_sorbed(kHru), (1.0 - f) * (2000.0 + g * p)},
        {"lp sol", s->hru_bact_lp_sol(kHru), f * (300.0 + g * lp)},
        {"lp sorbed", s->hru_bact_lp_sorbed(kHru), (1.0 - f) * (400.0 + g * lp)},
    });
    // The manure's bacteria are all found on the foliage or in the soil; of those the soil
    // held, the solution pools lost 1 - f and the sorbed pools f.
    const double gained = s->hru_bact_p_foliage(kHru) + s->hru_bact_p_sol(kHru) +
                          s->hru_bact_p_sorbed(kHru) - 3050.0;
    EXPECT_NEAR(gained, p - (1.0 - f) * 1000.0 - f * 2000.0, 1e-3);
  }
  // The first case by hand.
  auto s = testing::soil_operations_state();
  testing::Fertiliser m = mixed_fertiliser();
  m.bact_p = 1000.0f;
  m.bact_lp = 500.0f;
  m.sol_frac = 0.4f;
  testing::set_fertiliser(*s, 1, m);
  schedule_fertiliser(*s, 1, 100.0f, 0.2f);
  s->hru_lai(kHru) = 1.5f;
  s->hru_bact_p_foliage(kHru) = 50.0f;
  s->hru_bact_p_sol(kHru) = 1000.0f;
  s->hru_bact_p_sorbed(kHru) = 2000.0f;
  fert(*s);
  testing::ValueCheck{2e-6, 1.0}({{"p foliage", s->hru_bact_p_foliage(kHru), 760.54516},
                                  {"p sol", s->hru_bact_p_sol(kHru), 715.78194},
                                  {"p sorbed", s->hru_bact_p_sorbed(kHru), 1673.6729}});
}

// --- Continuous fertilisation ---------------------------------------------------------------

void schedule_continuous(ModelState& s, integer y, integer k, integer day, integer duration,
                         integer freq, integer f, real mass) {
  s.sched_cfrt_day(y, k, kHru) = day;
  s.sched_cfrt_days(y, k, kHru) = duration;
  s.sched_cfrt_freq(y, k, kHru) = freq;
  s.sched_cfrt_id(y, k, kHru) = f;
  s.sched_cfrt_amount(y, k, kHru) = mass;
}

// The days of year on which nitrogen was applied, and the day the operation ended (0 if not).
struct ConfertDays {
  std::vector<integer> applied;
  integer ended = 0;
};
ConfertDays run_confert(ModelState& s, integer first, integer last) {
  ConfertDays r;
  testing::run_days(s, first, last, confert, [&](integer day) {
    if (s.cfrt_n_day > 0.0f) r.applied.push_back(day);
    if (r.ended == 0 && s.hru_cfrt_index(kHru) == 2) r.ended = day;
  });
  return r;
}

TEST(Confert, AppliesEveryFewDaysAndEndsOnItsDuration) {
  struct Case {
    const char* name;
    integer start_day, duration, freq, first_day;
    std::vector<integer> applied;
    integer ended;
  };
  const std::vector<Case> cases = {
      {"every third day of ten", 100, 10, 3, 95, {100, 103, 106, 109}, 109},
      {"every day", 100, 3, 1, 95, {100, 101, 102}, 102},
      {"one day", 100, 1, 1, 95, {100}, 100},
      // A duration below one counts as one day, not as an application without end.
      {"no days", 100, 0, 1, 95, {100}, 100},
      {"negative days", 100, -4, 2, 95, {100}, 100},
      {"start day before the first day run", 100, 3, 1, 120, {120, 121, 122}, 122},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    testing::set_fertiliser(*s, 1, mixed_fertiliser());
    schedule_continuous(*s, 1, 1, c.start_day, c.duration, c.freq, 1, 50.0f);
    const ConfertDays r = run_confert(*s, c.first_day, 140);
    EXPECT_EQ(r.applied, c.applied);
    EXPECT_EQ(r.ended, c.ended);
    EXPECT_EQ(s->hru_cfrt_active(kHru), 0);
    EXPECT_EQ(s->hru_cfrt_days(kHru), 0);
  }
}

TEST(Confert, PutsAllOnTheSurfaceLayerAsFreshResidueConservingNAndP) {
  auto s = testing::soil_operations_state();
  testing::set_fertiliser(*s, 1, mixed_fertiliser());
  schedule_continuous(*s, 1, 1, 100, 1, 1, 1, 50.0f);
  s->day_of_year = 100;
  const double n0 = testing::soil_n(*s);
  const double p0 = testing::soil_p(*s);
  confert(*s);
  // 50 kg/ha: 15 mineral N (7.5 nitrate, 7.5 ammonium), 2 organic N, 5 mineral P, 1 organic P.
  testing::expect_values({
      {"no3", s->sol_no3(1, kHru), 7.5},
      {"nh4", s->sol_nh4(1, kHru), 7.5},
      {"orgn_fresh", s->sol_orgn_fresh(1, kHru), 2.0},
      {"orgn_active", s->sol_orgn_active(1, kHru), 0.0},
      {"solp", s->sol_solp(1, kHru), 5.0},
      {"orgp_fresh", s->sol_orgp_fresh(1, kHru), 1.0},
      {"orgp", s->sol_orgp(1, kHru), 0.0},
      {"layer 2 no3", s->sol_no3(2, kHru), 0.0},
      {"cfrt_n_day", s->cfrt_n_day, 17.0},
      {"cfrt_p_day", s->cfrt_p_day, 6.0},
      {"bsn_fert_n", s->bsn_fert_n, 17.0 * 0.25},
  });
  EXPECT_NEAR(testing::soil_n(*s) - n0, s->cfrt_n_day, 1e-5);
  EXPECT_NEAR(testing::soil_p(*s) - p0, s->cfrt_p_day, 1e-5);
}

TEST(Confert, AmountZeroChangesNoPoolButKeepsItsRhythm) {
  auto s = testing::soil_operations_state();
  testing::Fertiliser m = mixed_fertiliser();
  m.bact_p = 1000.0f;
  testing::set_fertiliser(*s, 1, m);
  schedule_continuous(*s, 1, 1, 100, 5, 2, 1, 0.0f);
  s->day_of_year = 100;
  confert(*s);
  EXPECT_EQ(testing::soil_n(*s), 0.0);
  EXPECT_EQ(s->hru_bact_p_sol(kHru) + s->hru_bact_p_foliage(kHru), 0.0f);
  EXPECT_EQ(s->hru_cfrt_days_since(kHru), 1);
  EXPECT_EQ(s->cfrt_n_day, 0.0f);
}

// An operation running at the year end goes on with its own slot's material, amount and
// duration; the new year's first slot starts only after it ended.
TEST(Confert, RunningOperationKeepsItsSlotAcrossTheYearEnd) {
  auto s = testing::soil_operations_state();
  s->year_index = 1;
  s->skip_years = 0;
  testing::set_fertiliser(*s, 1, mixed_fertiliser());            // 17 kg N per 50 kg
  testing::set_fertiliser(*s, 2, {.min_n = 0.2f, .nh4 = 0.0f});  // 1.4 kg N per 7 kg
  schedule_continuous(*s, 1, 1, 360, 10, 1, 1, 50.0f);
  schedule_continuous(*s, 2, 1, 1, 3, 1, 2, 7.0f);

  std::vector<double> n_applied;
  const auto record = [&](integer) { n_applied.push_back(s->cfrt_n_day); };
  testing::run_days(*s, 360, 365, confert, record);
  EXPECT_EQ(s->hru_cfrt_active(kHru), 1);
  testing::next_year(*s);
  EXPECT_EQ(s->hru_rot_year(kHru), 2);
  testing::run_days(*s, 1, 4, confert, record);
  // Its tenth day was day 4 of the new year: it ended, leaving the new year at slot 1.
  EXPECT_EQ(s->hru_cfrt_active(kHru), 0);
  EXPECT_EQ(s->hru_cfrt_index(kHru), 1);
  testing::run_days(*s, 5, 9, confert, record);
  EXPECT_EQ(s->hru_cfrt_index(kHru), 2);

  const std::vector<double> expected = {17, 17, 17, 17, 17, 17, 17, 17, 17, 17,  // days 360-4
                                        1.4, 1.4, 1.4, 0, 0};                   // days 5-9
  ASSERT_EQ(n_applied.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(n_applied[i], expected[i], 1e-5) << "day " << i;
  EXPECT_NEAR(s->sol_no3(1, kHru), 10 * 7.5 + 3 * 1.4, 1e-3);
}

}  // namespace
}  // namespace vorn
