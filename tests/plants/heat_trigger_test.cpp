// Slots without a heat-unit trigger (dated only, or holding no operation: trigger 300) never
// fall due by heat units, even when the fraction passes 300, as it does with a tiny potential
// heat units value or an extreme temperature. Before, the empty slot after the last operation
// ran with operation number 0 (an index out of the databases). A real trigger still fires.
#include "state/heat_trigger.hpp"

#include <gtest/gtest.h>

#include "plants/plants.hpp"
#include "tests/plants/operations_support.hpp"
#include "tests/plants/soil_operations_support.hpp"

namespace vorn {
namespace {

constexpr real kHugeFraction = 1.0e6f;  // heat-unit fraction far past 300

TEST(HeatUnitsPassed, OnlyARealTriggerIsPassed) {
  struct Case {
    real heat_units, trigger;
    bool passed;
  } cases[] = {
      {0.6f, 0.5f, true},          {0.5f, 0.5f, false},             // strictly above the trigger
      {kHugeFraction, 0.5f, true}, {kHugeFraction, 300.0f, false},  // 300: no trigger
      {301.0f, 300.0f, false},     {1.0e6f, 500.0f, true},          // a trigger above 300 is real
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.heat_units << " against " << c.trigger);
    EXPECT_EQ(heat_units_passed(c.heat_units, c.trigger), c.passed);
  }
}

// The scheduler on day 150 with every heat-unit fraction at 1e6: a grain in crop slot 2 whose
// harvest and kill is dated day 200, a tillage dated day 200 in slot 1, empty slots elsewhere.
TEST(Operatn, SlotsWithoutATriggerWaitPastThreeHundredHeatUnits) {
  using namespace testing::operations;
  struct Case {
    const char* name;
    bool growing;
    real kill_trigger;  // of crop slot 2; 300 = none
    bool killed;
  } cases[] = {
      {"a growing plant: dated and empty slots wait", true, 300.0f, false},
      {"no plant: the empty planting slot 3 does not plant", false, 300.0f, false},
      {"a real kill trigger still fires", true, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    m.day_of_year = 150;
    Crop crop;
    crop.year = 1;
    crop.phu_frac = kHugeFraction;
    grow_crop(m, crop);
    m.hru_till_index(kHru) = 1;
    m.hru_harv_index(kHru) = 1;
    m.hru_base_hu_frac(kHru) = kHugeFraction;
    m.sched_harvkill_day(1, 2, kHru) = 200;
    m.sched_kill_hu_frac(1, 2, kHru) = c.kill_trigger;
    m.sched_till_day(1, 1, kHru) = 200;
    m.sched_till_id(1, 1, kHru) = 1;
    if (!c.growing) m.hru_plant_growing(kHru) = 0;

    operatn(m);

    EXPECT_EQ(m.hru_crop_index(kHru), 2);  // nothing planted
    EXPECT_EQ(m.hru_harv_index(kHru), 1);  // nothing cut
    EXPECT_EQ(m.hru_till_index(kHru), 1);  // the day-200 tillage waits
    EXPECT_EQ(m.hru_plant_growing(kHru), c.growing && !c.killed ? 1 : 0);
    EXPECT_EQ(m.sched_harvest_count(1, 2, kHru), c.killed ? 1 : 0);
  }
}

// Grazing, continuous fertilisation and continuous pesticide with an empty schedule do not
// start, however far the plant's heat units have gone.
TEST(ScheduledOperations, EmptySlotsDoNotStartPastThreeHundredHeatUnits) {
  struct Case {
    const char* name;
    void (*routine)(ModelState&);
    integer (*active)(const ModelState&);
  } cases[] = {
      {"grazing", graze, [](const ModelState& m) { return m.hru_graze_active(testing::kHru); }},
      {"continuous fertiliser", confert,
       [](const ModelState& m) { return m.hru_cfrt_active(testing::kHru); }},
      {"continuous pesticide", conapply,
       [](const ModelState& m) { return m.hru_cpst_active(testing::kHru); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = testing::soil_operations_state();
    ModelState& m = *s;
    m.hru_rot_year(testing::kHru) = 1;
    m.hru_plant_growing(testing::kHru) = 1;
    m.hru_biomass(testing::kHru) = 5000.0f;
    m.hru_phu_frac(testing::kHru) = kHugeFraction;
    testing::run_days(m, 150, 152, c.routine);
    EXPECT_EQ(c.active(m), 0);
  }
}

}  // namespace
}  // namespace vorn
