// Grazing: eaten and trampled biomass down to the grazing floor, the trampled mass with the N
// and P the plant gave up found again in the surface layer, the manure's N and P in the soil,
// and grazing that ends on its number of days, also across the year end with its own slot.
#include <gtest/gtest.h>

#include <vector>

#include "tests/plants/soil_operations_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kHru;

// A pasture of `biomass` kg/ha on the floor of 3000 kg/ha, at 2 % N and 0.3 % P optimal, holding
// `plant_n` and `plant_p`; grazing slot 1 of rotation year 1 from day 120 for `days` days,
// eating 30 and trampling 10 kg/ha a day and leaving `manure` kg/ha of fertiliser 1
// (4 % mineral N as nitrate, 1 % organic N, 1 % mineral P).
std::unique_ptr<ModelState> pasture(real biomass, real plant_n, real plant_p, integer days,
                                    real manure) {
  auto s = testing::soil_operations_state();
  testing::set_fertiliser(*s, 1, {.min_n = 0.04f, .org_n = 0.01f, .min_p = 0.01f});
  s->hru_graze_min_bio(kHru) = 3000.0f;
  s->hru_biomass(kHru) = biomass;
  s->hru_plant_n(kHru) = plant_n;
  s->hru_plant_p(kHru) = plant_p;
  s->hru_plant_n_opt(kHru) = 0.02f;
  s->hru_plant_p_opt(kHru) = 0.003f;
  s->hru_lai(kHru) = 2.0f;
  s->hru_phu_frac(kHru) = 0.5f;
  s->sol_residue(1, kHru) = 100.0f;
  s->sched_graze_day(1, 1, kHru) = 120;
  s->sched_graze_days(1, 1, kHru) = days;
  s->sched_graze_eat(1, 1, kHru) = 30.0f;
  s->sched_graze_trample(1, 1, kHru) = 10.0f;
  s->sched_manure_id(1, 1, kHru) = 1;
  s->sched_manure_amount(1, 1, kHru) = manure;
  return s;
}

// One grazing day: what leaves the plant, what the surface layer gains. With enough plant N and
// P the trampled 10 kg/ha carry 0.2 kg N and 0.03 kg P; short of them, only what the plant held
// after the animals ate.
TEST(Graze, EatsAndTramplesDownToTheFloorAndBooksTheTrampledNutrients) {
  struct Case {
    const char* name;
    real biomass, plant_n, plant_p;
    double biomass_after, residue_gain, n_eaten, n_trampled, p_eaten, p_trampled;
  };
  const std::vector<Case> cases = {
      {"plenty", 5000, 100, 15, 4960, 10, 0.6, 0.2, 0.09, 0.03},
      {"eating stops at the floor", 3020, 100, 15, 3000, 0, 0.4, 0, 0.06, 0},
      {"trampling stops at the floor", 3035, 100, 15, 3000, 5, 0.6, 0.1, 0.09, 0.015},
      // The plant holds less than the optimal content: the soil gets what the plant gave.
      {"plant short of N and P", 5000, 0.7f, 0.1f, 4960, 10, 0.6, 0.1, 0.09, 0.01},
      {"plant without N and P", 5000, 0.0f, 0.0f, 4960, 10, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pasture(c.biomass, c.plant_n, c.plant_p, 5, 0.0f);
    s->day_of_year = 120;
    graze(*s);
    const double ratio = c.biomass_after / c.biomass;
    testing::expect_values({
        {"biomass", s->hru_biomass(kHru), c.biomass_after},
        {"residue", s->sol_residue(1, kHru), 100.0 + c.residue_gain},
        {"plant N", s->hru_plant_n(kHru), c.plant_n - c.n_eaten - c.n_trampled},
        {"plant P", s->hru_plant_p(kHru), c.plant_p - c.p_eaten - c.p_trampled},
        {"fresh org N", s->sol_orgn_fresh(1, kHru), c.n_trampled},
        {"fresh org P", s->sol_orgp_fresh(1, kHru), c.p_trampled},
        {"lai", s->hru_lai(kHru), 2.0 * ratio},
        {"phu", s->hru_phu_frac(kHru), 0.5 * ratio},
        {"yield of slot 1", s->sched_yield_sum(1, 1, kHru), c.biomass - c.biomass_after},
    });
  }
}

TEST(Graze, NoGrazingAtTheFloorButTheDayCounts) {
  auto s = pasture(3000.0f, 100.0f, 15.0f, 5, 28.5f);
  s->day_of_year = 120;
  graze(*s);
  EXPECT_EQ(s->hru_biomass(kHru), 3000.0f);
  EXPECT_EQ(s->hru_lai(kHru), 2.0f);
  EXPECT_EQ(s->sol_no3(1, kHru), 0.0f);
  EXPECT_EQ(s->graze_n_day, 0.0f);
  EXPECT_EQ(s->hru_graze_days(kHru), 1);
  EXPECT_EQ(s->hru_graze_active(kHru), 1);
}

// The manure's N and P arrive in the surface layer and in the day values; without manure
// (amount 0 or manure number 0) nothing is added.
TEST(Graze, ManureNutrientsArriveInTheSurfaceLayer) {
  struct Case {
    const char* name;
    real manure;
    integer manure_id;
    double n, p;  // N and P of the manure, kg/ha
  };
  const std::vector<Case> cases = {
      {"28.5 kg/ha", 28.5f, 1, 28.5 * 0.05, 28.5 * 0.01},
      {"amount 0", 0.0f, 1, 0, 0},
      {"no manure number", 28.5f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pasture(5000.0f, 100.0f, 15.0f, 5, c.manure);
    s->sched_manure_id(1, 1, kHru) = c.manure_id;
    s->fert_bact_p(1) = 1000.0f;
    s->day_of_year = 120;
    const double n0 = testing::soil_n(*s) + s->hru_plant_n(kHru);
    const double p0 = testing::soil_p(*s) + s->hru_plant_p(kHru);
    graze(*s);
    // Soil and plant together lost only the eaten N and P (0.6 and 0.09) and gained the manure's.
    EXPECT_NEAR(testing::soil_n(*s) + s->hru_plant_n(kHru) - n0, c.n - 0.6, 1e-4);
    EXPECT_NEAR(testing::soil_p(*s) + s->hru_plant_p(kHru) - p0, c.p - 0.09, 1e-5);
    EXPECT_NEAR(s->graze_n_day, c.n, 1e-5);
    EXPECT_NEAR(s->graze_p_day, c.p, 1e-6);
    EXPECT_NEAR(s->sol_no3(1, kHru), c.n * 0.8, 1e-5);
    EXPECT_NEAR(s->bsn_fert_n, c.n * 0.25, 1e-5);
    EXPECT_EQ(s->hru_bact_p_sol(kHru) + s->hru_bact_p_foliage(kHru) > 0.0f, c.n > 0.0);
  }
}

// The eaten and trampled mass of each grazing day, as the biomass shows it.
std::vector<double> graze_days(ModelState& s, integer first, integer last) {
  std::vector<double> removed;
  testing::run_days(s, first, last, graze, [&](integer) {
    removed.push_back(5000.0 - s.hru_biomass(kHru));
    s.hru_biomass(kHru) = 5000.0f;  // regrown overnight, to see each day's grazing alone
  });
  return removed;
}

TEST(Graze, EndsOnItsNumberOfDays) {
  struct Case {
    const char* name;
    integer days;
    std::vector<double> removed;  // days 119 to 126
    integer ended;
  };
  const std::vector<Case> cases = {
      {"five days", 5, {0, 40, 40, 40, 40, 40, 0, 0}, 124},
      // Fewer than one day counts as one (such a grazing never ended).
      {"no days", 0, {0, 40, 0, 0, 0, 0, 0, 0}, 120},
      {"negative days", -3, {0, 40, 0, 0, 0, 0, 0, 0}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pasture(5000.0f, 1000.0f, 150.0f, c.days, 0.0f);
    integer ended = 0;
    std::vector<double> removed;
    testing::run_days(*s, 119, 126, graze, [&](integer day) {
      removed.push_back(5000.0 - s->hru_biomass(kHru));
      s->hru_biomass(kHru) = 5000.0f;
      if (ended == 0 && s->hru_graze_index(kHru) == 2) ended = day;
    });
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(s->hru_graze_active(kHru), 0);
  }
}

// Grazing running at the year end eats as its own slot says until its days are over; the new
// year's first grazing follows it.
TEST(Graze, RunningOperationKeepsItsSlotAcrossTheYearEnd) {
  auto s = pasture(5000.0f, 1000.0f, 150.0f, 4, 0.0f);
  s->year_index = 1;
  s->skip_years = 0;
  s->sched_graze_day(1, 1, kHru) = 364;
  s->sched_graze_day(2, 1, kHru) = 1;
  s->sched_graze_days(2, 1, kHru) = 2;
  s->sched_graze_eat(2, 1, kHru) = 100.0f;
  s->sched_graze_trample(2, 1, kHru) = 0.0f;
  std::vector<double> removed = graze_days(*s, 364, 365);
  testing::next_year(*s);
  const std::vector<double> next = graze_days(*s, 1, 5);
  removed.insert(removed.end(), next.begin(), next.end());
  EXPECT_EQ(removed, (std::vector<double>{40, 40, 40, 40, 100, 100, 0}));
  EXPECT_EQ(s->hru_graze_index(kHru), 2);
  // The grazed mass counts as yield of the first crop slot of the year it was grazed in.
  EXPECT_NEAR(s->sched_yield_sum(1, 1, kHru), 80.0, 1e-3);
  EXPECT_NEAR(s->sched_yield_sum(2, 1, kHru), 280.0, 1e-3);
}

}  // namespace
}  // namespace vorn
