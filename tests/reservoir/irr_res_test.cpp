// Irrigation from a reservoir: which HRUs it serves, the scheduled and the automatic triggers,
// the depth the stored water allows, pothole HRUs, and the water taken equal to the water the
// soils and potholes received.
#include <gtest/gtest.h>

#include <string>

#include "hydrology/irrigation_source.hpp"
#include "tests/reservoir/reservoir_fixture.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn::testing {
namespace {

// HRU j draws on reservoir `source`, with a scheduled irrigation of `amount` mm due today
// (by its date) and no automatic irrigation; its one soil layer holds `water` of 100 mm at
// field capacity.
void schedule_irrigation(ModelState& s, integer j, integer source, real amount,
                         real water = 50.0f) {
  s.hru_irr_source(j) = 2;
  s.hru_irr_source_id(j) = source;
  s.hru_rot_year(j) = 1;
  s.hru_irr_index(j) = 1;
  s.hru_auto_irr_index(j) = 1;
  s.hru_pothole_hru(j) = 0;
  s.sched_irr_day(1, 1, j) = s.day_of_year;
  s.sched_irr_hu_frac(1, 1, j) = 300.0f;
  s.sched_irr_amount(1, 1, j) = amount;
  s.hru_layer_count(j) = 1;
  s.sol_water(1, j) = water;
  s.sol_fc_water(1, j) = 100.0f;
  s.hru_soil_water(j) = water;
  s.hru_soil_fc(j) = 100.0f;
}

TEST(IrrRes, ServesOnlyTheHrusThatDrawOnIt) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 1000000.0f;
  schedule_irrigation(*s, 1, 2, 10.0f);  // from reservoir 2
  schedule_irrigation(*s, 2, kRes, 10.0f);
  schedule_irrigation(*s, 3, kRes, 10.0f);
  s->hru_irr_source(3) = 1;  // from reach 1
  irrigation_draws(*s);
  irr_res(*s);
  EXPECT_EQ(s->sol_water(1, 1), 50.0f);
  EXPECT_EQ(s->sol_water(1, 3), 50.0f);
  // HRU 2 of 600 ha: 10 mm are 60 000 m3.
  expect_values({{"HRU 2 soil", s->sol_water(1, 2), 60.0},
                 {"irrigation of the day", s->hru_irr_day(2), 10.0},
                 {"reservoir", s->res_volume(kRes), 1000000.0 - 60000.0}});
  EXPECT_EQ(s->hru_irr_index(1), 1);
  EXPECT_EQ(s->hru_irr_index(2), 2);
  EXPECT_EQ(s->hru_irr_index(3), 1);
}

// 50 mm wanted on 10 ha (100 m3 per mm) from 3000 m3: at most 30 mm, and the reservoir loses
// only what the soil took up.
TEST(IrrRes, DepthLimitedByTheStoredWaterAndTheSoil) {
  struct Case {
    const char* what;
    real amount, soil_water;
    double applied;
  };
  const Case cases[] = {
      {"the stored water limits", 50.0f, 50.0f, 30.0},
      {"the soil limits", 50.0f, 80.0f, 20.0},
      {"the amount limits", 10.0f, 50.0f, 10.0},
      {"no amount: field capacity's water", 0.0f, 50.0f, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->hru_area_ha(1) = 10.0f;
    s->res_volume(kRes) = 3000.0f;
    schedule_irrigation(*s, 1, kRes, c.amount, c.soil_water);
    irrigation_draws(*s);
    irr_res(*s);
    expect_values({{"applied", s->hru_irr_day(1), c.applied},
                   {"soil", s->sol_water(1, 1), c.soil_water + c.applied},
                   {"reservoir", s->res_volume(kRes), 3000.0 - 100.0 * c.applied}});
    EXPECT_EQ(s->hru_irr_index(1), 2);
  }
}

// A scheduled amount of 0 irrigates up to the profile's water at field capacity.
TEST(IrrRes, NoScheduledAmountFillsToFieldCapacity) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 1000000.0f;
  schedule_irrigation(*s, 1, kRes, 0.0f, 0.0f);
  irrigation_draws(*s);
  irr_res(*s);
  expect_values({{"soil", s->sol_water(1, 1), 100.0},
                 {"reservoir", s->res_volume(kRes), 1000000.0 - 400000.0}});
}

TEST(IrrRes, ScheduledAndAutomaticTriggers) {
  struct Case {
    const char* what;
    integer sched_day;
    real hu_frac, phu, auto_thresh;
    integer trigger;
    real stress;
    double applied;
    integer index_after;
  };
  // The soil holds 50 of 100 mm; the schedule wants 10 mm, an automatic irrigation the profile's
  // 100 mm at field capacity, of which the soil takes 50.
  const Case cases[] = {
      {"the date", 162, 300.0f, 0.0f, 0.0f, 0, 1.0f, 10.0, 2},
      {"the heat units", 1, 0.5f, 0.6f, 0.0f, 0, 1.0f, 10.0, 2},
      {"heat units not past", 1, 0.5f, 0.5f, 0.0f, 0, 1.0f, 0.0, 1},
      {"none due", 1, 300.0f, 0.0f, 0.0f, 0, 1.0f, 0.0, 1},
      {"water stress", 1, 300.0f, 0.0f, 0.8f, 1, 0.5f, 50.0, 1},
      {"too little stress", 1, 300.0f, 0.0f, 0.8f, 1, 0.9f, 0.0, 1},
      {"soil water deficit", 1, 300.0f, 0.0f, 30.0f, 2, 1.0f, 50.0, 1},
      {"too small a deficit", 1, 300.0f, 0.0f, 60.0f, 2, 1.0f, 0.0, 1},
      {"both: the automatic one, the index stays", 162, 300.0f, 0.0f, 0.8f, 1, 0.5f, 50.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = reservoir_basin();
    s->res_volume(kRes) = 1000000.0f;
    schedule_irrigation(*s, 1, kRes, 10.0f);
    s->sched_irr_day(1, 1, 1) = c.sched_day;
    s->sched_irr_hu_frac(1, 1, 1) = c.hu_frac;
    s->hru_phu_frac(1) = c.phu;
    s->sched_auto_irr_thresh(1, 1, 1) = c.auto_thresh;
    s->sched_auto_irr_trigger(1, 1, 1) = c.trigger;
    s->hru_stress_water(1) = c.stress;
    irrigation_draws(*s);
    irr_res(*s);
    expect_values({{"soil", s->sol_water(1, 1), 50.0 + c.applied},
                   {"reservoir", s->res_volume(kRes), 1000000.0 - 4000.0 * c.applied}});
    EXPECT_EQ(s->hru_irr_index(1), c.index_after);
  }
}

// A pothole HRU takes the whole depth into its pothole, its soil full or not.
TEST(IrrRes, PotholeHruTakesTheWholeDepth) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 1000000.0f;
  schedule_irrigation(*s, 1, kRes, 30.0f, 100.0f);
  s->hru_pothole_hru(1) = 1;
  s->pot_volume(1) = 500.0f;
  irrigation_draws(*s);
  irr_res(*s);
  expect_values({{"pothole", s->pot_volume(1), 500.0 + 120000.0},
                 {"soil", s->sol_water(1, 1), 100.0},
                 {"reservoir", s->res_volume(kRes), 1000000.0 - 120000.0}});
  EXPECT_EQ(s->hru_irr_index(1), 2);
}

// An empty reservoir gives nothing, and the scheduled irrigation stays due for tomorrow.
TEST(IrrRes, EmptyReservoirKeepsTheScheduleWaiting) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 0.0f;
  schedule_irrigation(*s, 1, kRes, 30.0f);
  irrigation_draws(*s);
  irr_res(*s);
  EXPECT_EQ(s->sol_water(1, 1), 50.0f);
  EXPECT_EQ(s->hru_irr_index(1), 1);
  EXPECT_EQ(s->res_volume(kRes), 0.0f);
}

// HRUs are served in order from what those before them left: HRU 1 (400 ha) takes 30 mm,
// 120 000 m3, of 150 000; HRU 2 (600 ha) gets the 30 000 m3 left, 5 mm. What left the
// reservoir is what the soils received.
TEST(IrrRes, HrusShareTheWaterInOrder) {
  auto s = reservoir_basin();
  s->res_volume(kRes) = 150000.0f;
  schedule_irrigation(*s, 1, kRes, 30.0f);
  schedule_irrigation(*s, 2, kRes, 30.0f);
  irrigation_draws(*s);
  irr_res(*s);
  expect_values({{"HRU 1", s->sol_water(1, 1), 80.0},
                 {"HRU 2", s->sol_water(1, 2), 55.0},
                 {"reservoir", s->res_volume(kRes), 0.0}});
  const double received =
      (s->sol_water(1, 1) - 50.0) * 4000.0 + (s->sol_water(1, 2) - 50.0) * 6000.0;
  EXPECT_NEAR(received, 150000.0, 1e-6 * 150000.0);
}

}  // namespace
}  // namespace vorn::testing
