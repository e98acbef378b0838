// Pesticide on an HRU, scheduled (apply) and continuous (conapply): the share that the
// application efficiency lets through is split between foliage and surface soil by the ground
// cover, every kilogram of it found in the two pools; the basin total counts it after the
// warm-up years; continuous applications fall every few days and end on their duration, also
// across the year end with their own slot's pesticide.
#include <gtest/gtest.h>

#include <vector>

#include "tests/plants/soil_operations_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::kHru;

// Pesticide database number 2, simulated as pesticide 1, with an application efficiency of
// 0.75; pesticide 1 of the database is not simulated.
std::unique_ptr<ModelState> pesticide_state() {
  auto s = testing::soil_operations_state();
  s->pest_apply_eff(2) = 0.75f;
  s->pest_apply_eff(1) = 0.5f;
  s->hru_has_pesticide(kHru) = 1;
  return s;
}

TEST(Apply, SplitsTheEffectiveMassBetweenFoliageAndSoil) {
  struct Case {
    const char* name;
    real lai;
    double cover;  // ground cover worked out for the leaf area index
    integer year;
  };
  const std::vector<Case> cases = {
      {"canopy of 1.5", 1.5f, 0.47369677, 2},
      {"bare soil", 0.0f, 0.00021664, 2},
      {"dense canopy: 5 % still reaches the soil", 8.0f, 1.99532 / 2.1, 2},
      {"warm-up year", 1.5f, 0.47369677, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_state();
    s->year_index = c.year;
    s->hru_lai(kHru) = c.lai;
    s->sched_pest_id(1, 1, kHru) = 2;
    s->sched_pest_amount(1, 1, kHru) = 2.0f;
    s->hru_pst_foliage(1, kHru) = 0.1f;
    s->sol_pst(1, kHru, 1) = 0.2f;
    apply(*s);
    // 2 kg/ha x 0.75 = 1.5 kg/ha reaches the HRU.
    testing::expect_values({
        {"foliage", s->hru_pst_foliage(1, kHru), 0.1 + 1.5 * c.cover},
        {"soil", s->sol_pst(1, kHru, 1), 0.2 + 1.5 * (1.0 - c.cover)},
        {"layer 2", s->sol_pst(1, kHru, 2), 0.0},
        {"basin", s->bsn_pst_applied(1), c.year > s->skip_years ? 1.5 * 0.25 : 0.0},
    });
    EXPECT_NEAR(s->hru_pst_foliage(1, kHru) + s->sol_pst(1, kHru, 1), 0.3 + 1.5, 1e-6);
    EXPECT_GE(s->sol_pst(1, kHru, 1) - 0.2f, 0.049f * 1.5f);
    EXPECT_EQ(s->hru_pest_index(kHru), 2);
  }
}

void schedule_continuous(ModelState& s, integer y, integer k, integer day, integer duration,
                         integer freq, real mass) {
  s.sched_cpst_day(y, k, kHru) = day;
  s.sched_cpst_days(y, k, kHru) = duration;
  s.sched_cpst_freq(y, k, kHru) = freq;
  s.sched_cpst_id(y, k, kHru) = 2;
  s.sched_cpst_amount(y, k, kHru) = mass;
}

TEST(Conapply, AppliesEveryFewDaysAndEndsOnItsDuration) {
  struct Case {
    const char* name;
    integer start_day, duration, freq;
    std::vector<integer> applied;
    integer ended;
  };
  const std::vector<Case> cases = {
      {"five days, every second", 150, 5, 2, {150, 152, 154}, 154},
      {"one day", 150, 1, 3, {150}, 150},
      // A duration below one counts as one day, not as a spraying without end.
      {"no days", 150, 0, 1, {150}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_state();
    s->hru_lai(kHru) = 1.5f;
    schedule_continuous(*s, 1, 1, c.start_day, c.duration, c.freq, 2.0f);
    std::vector<integer> applied;
    integer ended = 0;
    float basin = 0.0f;
    testing::run_days(*s, 140, 170, conapply, [&](integer day) {
      if (s->bsn_pst_applied(1) > basin) applied.push_back(day);
      basin = s->bsn_pst_applied(1);
      if (ended == 0 && s->hru_cpst_index(kHru) == 2) ended = day;
    });
    EXPECT_EQ(applied, c.applied);
    EXPECT_EQ(ended, c.ended);
    const double total = 1.5 * static_cast<double>(c.applied.size());
    EXPECT_NEAR(s->bsn_pst_applied(1), total * 0.25, 1e-5);
    EXPECT_NEAR(s->hru_pst_foliage(1, kHru) + s->sol_pst(1, kHru, 1), total, 1e-5);
    EXPECT_EQ(s->hru_cpst_active(kHru), 0);
  }
}

TEST(Conapply, RunningOperationKeepsItsSlotAcrossTheYearEnd) {
  auto s = pesticide_state();
  s->year_index = 1;
  s->skip_years = 0;
  schedule_continuous(*s, 1, 1, 364, 4, 1, 2.0f);  // 1.5 kg/ha a day
  schedule_continuous(*s, 2, 1, 1, 2, 1, 4.0f);    // 3.0 kg/ha a day
  std::vector<double> sprayed;
  float before = 0.0f;
  const auto record = [&](integer) {
    sprayed.push_back(s->bsn_pst_applied(1) / 0.25 - before / 0.25);
    before = s->bsn_pst_applied(1);
  };
  testing::run_days(*s, 364, 365, conapply, record);
  testing::next_year(*s);
  testing::run_days(*s, 1, 5, conapply, record);
  const std::vector<double> expected = {1.5, 1.5, 1.5, 1.5, 3.0, 3.0, 0.0};
  ASSERT_EQ(sprayed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(sprayed[i], expected[i], 1e-5) << "day " << i;
  EXPECT_EQ(s->hru_cpst_index(kHru), 2);
}

}  // namespace
}  // namespace vorn
