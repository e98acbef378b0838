// Canopy interception, daily and by rainfall steps, with the water of the day conserved
// between the canopy store and the ground; the albedo of the day.
#include <gtest/gtest.h>

#include <memory>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// One HRU whose plant (maximum LAI 4) stands at LAI 2 under a canopy of 4 mm at full leaf:
// capacity 4 x 2 / 4 = 2 mm. Four steps of 6 hours.
std::unique_ptr<ModelState> canopy_hru(integer route_opt) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_steps_per_day = 5; });
  s->current_hru = 1;
  s->sched_plant_code(1, 1, 1) = 1;
  s->crop_max_lai(1) = 4.0f;
  s->hru_canopy_max(1) = 4.0f;
  s->hru_lai(1) = 2.0f;
  s->rain_runoff_route_opt = route_opt;
  s->steps_per_day = 4;
  s->step_minutes = 360;
  return s;
}

struct DailyCase {
  const char* name;
  float max_lai, store, rain;
  double store_after, ground;
};

TEST(Canopyint, DailyRain) {
  const DailyCase cases[] = {
      {"empty store takes all of 1.5 mm", 4.0f, 0.0f, 1.5f, 1.5, 0.0},
      {"3 mm fill the store", 4.0f, 0.0f, 3.0f, 2.0, 1.0},
      {"part-filled store", 4.0f, 0.5f, 3.0f, 2.0, 1.5},
      {"leaf area fell: the excess drips", 4.0f, 3.0f, 0.5f, 2.0, 1.5},
      {"dry day under a full store", 4.0f, 2.0f, 0.0f, 2.0, 0.0},
      {"no canopy below LAI 0.001", 0.0005f, 0.7f, 3.0f, 0.7, 3.0},
  };
  for (const DailyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy_hru(0);
    s->crop_max_lai(1) = c.max_lai;
    if (c.max_lai < 0.001f) s->hru_canopy_max(1) = 0.0f;
    s->hru_canopy_water(1) = c.store;
    s->precip_day = c.rain;
    canopyint(*s);
    expect_values({{"store", s->hru_canopy_water(1), c.store_after},
                   {"ground", s->precip_day, c.ground},
                   {"balance", s->precip_day + (s->hru_canopy_water(1) - c.store), c.rain}});
  }
}

// Steps of 0.5, 1.0, 2.0 and 0.3 mm ending at hours 6, 12, 18 and 24, store 0.2 mm: the store
// takes 0.5 and 1.0 mm, then 0.3 mm of the third step; the fourth keeps its rain. The hours lose
// the same 1.8 mm from the first on, and so does the water reaching the ground.
TEST(Canopyint, SubDailyStepsFillTheStoreFirst) {
  for (integer opt : {2, 3}) {
    SCOPED_TRACE(opt);
    auto s = canopy_hru(opt);
    s->hru_canopy_water(1) = 0.2f;
    const float steps[] = {0.5f, 1.0f, 2.0f, 0.3f};
    for (integer k = 2; k <= 5; ++k) {
      s->cur_precip_step(k) = steps[k - 2];
      s->cur_precip_hour(6 * (k - 1)) = steps[k - 2];
    }
    s->precip_day = 3.8f;
    canopyint(*s);
    expect_values({{"store", s->hru_canopy_water(1), 2.0},
                   {"step 1", s->cur_precip_step(2), 0.0},
                   {"step 2", s->cur_precip_step(3), 0.0},
                   {"step 3", s->cur_precip_step(4), 1.7},
                   {"step 4", s->cur_precip_step(5), 0.3},
                   {"hour 6", s->cur_precip_hour(6), 0.0},
                   {"hour 12", s->cur_precip_hour(12), 0.0},
                   {"hour 18", s->cur_precip_hour(18), 1.7},
                   {"hour 24", s->cur_precip_hour(24), 0.3},
                   // Rain in = store gain + water reaching the ground.
                   {"ground", s->precip_day, 2.0},
                   {"balance", s->precip_day + (s->hru_canopy_water(1) - 0.2), 3.8}});
    EXPECT_EQ(s->cur_precip_step(1), 0.0f);
  }
}

// A store above today's capacity drips its excess into the first step; the hours are left as
// they are, and the ground gets the drip.
TEST(Canopyint, SubDailyDrip) {
  auto s = canopy_hru(2);
  s->hru_canopy_water(1) = 3.0f;
  s->cur_precip_step(2) = 0.5f;
  s->cur_precip_step(3) = 0.4f;
  s->cur_precip_hour(6) = 0.5f;
  s->cur_precip_hour(12) = 0.4f;
  s->precip_day = 0.9f;
  canopyint(*s);
  expect_values({{"store", s->hru_canopy_water(1), 2.0},
                 {"step 1", s->cur_precip_step(2), 1.5},
                 {"step 2", s->cur_precip_step(3), 0.4},
                 {"hour 6", s->cur_precip_hour(6), 0.5},
                 {"ground", s->precip_day, 1.9}});
}

// A plant code outside the plant table holds no canopy.
TEST(Canopyint, PlantOutsideTheTableHoldsNothing) {
  auto s = canopy_hru(0);
  s->sched_plant_code(1, 1, 1) = 2;
  s->precip_day = 3.0f;
  canopyint(*s);
  EXPECT_EQ(s->precip_day, 3.0f);
  EXPECT_EQ(s->hru_canopy_water(1), 0.0f);
}

struct DailyStepsCase {
  const char* name;
  integer route_opt;
  float store;
  double store_after, ground;
  double steps_after[4];
  double hour6, hour12;
};

// Daily rain split into steps for Green-Ampt (option 1): steps of 0.5, 1.0, 2.0 and 0.3 mm
// (3.8 mm) ending at hours 6, 12, 18 and 24. The steps and hours lose what the canopy keeps,
// from the first on, and the first step gains a drip; with the curve number (option 0) only
// the day's total changes.
TEST(Canopyint, DailyRainSplitIntoStepsForGreenAmpt) {
  const DailyStepsCase cases[] = {
      // Store 0.2 mm fills to 2 mm: 1.8 mm out of steps 1, 2 and 3.
      {"filling", 1, 0.2f, 2.0, 2.0, {0.0, 0.0, 1.7, 0.3}, 0.0, 0.0},
      // Store 3 mm drips 1 mm into step 1; the hours keep their rain.
      {"drip", 1, 3.0f, 2.0, 4.8, {1.5, 1.0, 2.0, 0.3}, 0.5, 1.0},
      {"curve number", 0, 0.2f, 2.0, 2.0, {0.5, 1.0, 2.0, 0.3}, 0.5, 1.0},
  };
  for (const DailyStepsCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy_hru(c.route_opt);
    s->hru_canopy_water(1) = c.store;
    const float steps[] = {0.5f, 1.0f, 2.0f, 0.3f};
    for (integer k = 2; k <= 5; ++k) {
      s->cur_precip_step(k) = steps[k - 2];
      s->cur_precip_hour(6 * (k - 1)) = steps[k - 2];
    }
    s->precip_day = 3.8f;
    canopyint(*s);
    expect_values({{"store", s->hru_canopy_water(1), c.store_after},
                   {"ground", s->precip_day, c.ground},
                   {"step 1", s->cur_precip_step(2), c.steps_after[0]},
                   {"step 2", s->cur_precip_step(3), c.steps_after[1]},
                   {"step 3", s->cur_precip_step(4), c.steps_after[2]},
                   {"step 4", s->cur_precip_step(5), c.steps_after[3]},
                   {"hour 6", s->cur_precip_hour(6), c.hour6},
                   {"hour 12", s->cur_precip_hour(12), c.hour12}});
    EXPECT_EQ(s->cur_precip_step(1), 0.0f);
    EXPECT_EQ(s->cur_precip_step(6), 0.0f);
    if (c.route_opt == 1) {
      double steps_sum = 0.0;
      for (integer k = 2; k <= 5; ++k) steps_sum += s->cur_precip_step(k);
      expect_values({{"steps hold the ground's water", steps_sum, s->precip_day}});
    }
  }
}

struct AlbedoCase {
  const char* name;
  float snow, lai, residue;
  double albedo;
};

// Soil albedo 0.15. With plants: cover c = exp(-5e-5 x (residue + 0.1)); 1000 kg/ha gives
// c = 0.9512270 and 0.23 x 0.0487730 + 0.15 x 0.9512270 = 0.1539020.
TEST(Albedo, SnowSoilAndPlants) {
  const AlbedoCase cases[] = {
      {"snow above 0.5 mm", 0.51f, 2.0f, 1000.0f, 0.8},
      {"snow of 0.5 mm is no snow", 0.5f, 0.0f, 1000.0f, 0.15},
      {"bare soil whatever the residue", 0.0f, 0.0f, 5000.0f, 0.15},
      {"plants over residue", 0.0f, 2.0f, 1000.0f, 0.1539020},
  };
  for (const AlbedoCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = canopy_hru(0);
    s->hru_snow_water(1) = c.snow;
    s->hru_lai(1) = c.lai;
    s->hru_surface_residue(1) = c.residue;
    s->hru_soil_albedo(1) = 0.15f;
    albedo(*s);
    expect_values({{"albedo", s->albedo_day, c.albedo}});
  }
}

}  // namespace
}  // namespace vorn
