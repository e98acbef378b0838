// What the daily growth routines read through the set-up each pass starts with: the plant
// parameters from their per-plant copy of the plant database, and whether any slot has a
// target biomass or any HRU fertilises on nitrogen stress. A value changed between passes (as
// a calibration rerun changes one) reaches the growth of the next pass.
#include "plants/crop_daily.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plants/plants.hpp"
#include "sim/simulate.hpp"
#include "tests/plants/growth_support.hpp"

namespace vorn {
namespace {

using testing::growth::development_day;
using testing::growth::kPlant;
using testing::growth::one_plant;

// The start of a pass without simulated years: the pass's set-up only.
void start_pass(ModelState& s) {
  s.sim_years = 0;
  PassRoutines r = pass_routines();
  r.sim_inityr = r.std3 = r.sim_initday = r.clicon = r.command = r.writed =
      r.writem = [](ModelState&) {};
  run_pass(s, r);
}

// Each row changes one database value between two pass starts and reads what it drives after
// a day of the routine. Hand values at h = 0.2: leaf curve f = 0.2 / (0.2 + exp(2)) =
// 0.0263537; intercepted light 0.5 x 20 x (1 - exp(-k x 1.05)); the nutrient curves
// (e - m) (1 - 0.2 / (0.2 + exp(5 - 2.4))) + m with 1 - 0.2 / 13.663738 = 0.9853626.
TEST(CropDaily, ADatabaseValueChangedBetweenPassesReachesTheNextPass) {
  struct Case {
    const char* name;
    std::function<void(ModelState&)> change;
    void (*routine)(ModelState&);
    std::function<real(const ModelState&)> read;
    real before, after;
  } cases[] = {
      // 30 (then 15) x 4.9464797 kg/ha.
      {"radiation-use efficiency 30 -> 15", [](ModelState& m) { m.crop_rue(kPlant) = 15.0f; }, grow,
       [](const ModelState& m) { return m.plant_bio_increment; }, 148.39439f, 74.197196f},
      // 30 x 10 (1 - exp(-0.525)) = 122.53339 kg/ha.
      {"light extinction 0.65 -> 0.5",
       [](ModelState& m) { m.crop_light_extinction(kPlant) = 0.5f; }, grow,
       [](const ModelState& m) { return m.plant_bio_increment; }, 148.39439f, 122.53339f},
      // sqrt(f) x 3 m.
      {"canopy height 2 -> 3 m", [](ModelState& m) { m.crop_max_canopy_height(kPlant) = 3.0f; },
       grow, [](const ModelState& m) { return m.hru_canopy_height(1); }, 0.3246767f, 0.48701504f},
      // 1 + 0.0063537 x 2 x (1 - exp(-5)).
      {"maximum LAI 4 -> 2", [](ModelState& m) { m.crop_max_lai(kPlant) = 2.0f; }, grow,
       [](const ModelState& m) { return m.hru_lai(1); }, 1.0254149f, 1.0126219f},
      // 0.25 x 20 / (20 + exp(9.1)).
      {"harvest index 0.5 -> 0.25", [](ModelState& m) { m.crop_harvest_index(kPlant) = 0.25f; },
       grow, [](const ModelState& m) { return m.hru_harvest_index(1); }, 0.00111417f,
       0.0005570849f},
      // At 20 deg C, 12 above the base: exp(-(5 / 12)^2 x 0.1054) below a 25-degree optimum.
      {"optimal temperature 20 -> 25", [](ModelState& m) { m.crop_opt_temp(kPlant) = 25.0f; }, grow,
       [](const ModelState& m) { return m.hru_stress_temp(1); }, 1.0f, 0.98186779f},
      // 0.05 x 0.9853626 + 0.01, then 0.04 x 0.9853626 + 0.02.
      {"N fraction at maturity 0.01 -> 0.02",
       [](ModelState& m) { m.crop_n_frac_curve(3, kPlant) = 0.02f; }, grow,
       [](const ModelState& m) { return m.hru_plant_n_opt(1); }, 0.05926813f, 0.05941451f},
      // 0.004 x 0.9853626 + 0.002, then 0.008 x 0.9853626 + 0.002.
      {"P fraction at emergence 0.006 -> 0.01",
       [](ModelState& m) { m.crop_p_frac_curve(1, kPlant) = 0.01f; }, grow,
       [](const ModelState& m) { return m.hru_plant_p_opt(1); }, 0.00594145f, 0.0098829f},
      // An annual roots to 2.5 x 0.188 x 1000 mm; a perennial (class 6) uses the profile.
      {"land-cover class 4 -> 6", [](ModelState& m) { m.crop_class(kPlant) = 6; }, swu,
       [](const ModelState& m) { return m.plant_root_depth; }, 470.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto first = development_day();
    start_pass(*first);
    ASSERT_EQ(first->crop_daily.extent(), first->crop_rue.extent());
    c.routine(*first);
    EXPECT_NEAR(c.read(*first), c.before, 2e-6 * c.before);

    auto again = development_day();
    start_pass(*again);
    c.change(*again);
    start_pass(*again);
    c.routine(*again);
    EXPECT_NEAR(c.read(*again), c.after, 2e-6 * c.after);
  }
}

// The management values the pass's set-up summarises, set before a pass or between two: each
// reaches what grow tests. A threshold of 0 does not fertilise; a target of 0.01 kg/ha is none.
TEST(CropDaily, TargetBiomassAndNitrogenThresholdReachTheNextPass) {
  struct Case {
    const char* name;
    real first_target, first_threshold;  // before the first pass
    real target, threshold;              // set before the second pass
    real expect_target;                  // as grow tests it: above 0.01 or not
    bool expect_fertilises;
  } cases[] = {
      {"none in either pass", 0.0f, -1.0f, 0.0f, -1.0f, 0.0f, false},
      {"both from the first pass on", 3000.0f, 0.9f, 3000.0f, 0.9f, 3000.0f, true},
      {"both set between the passes", 0.0f, -1.0f, 3000.0f, 0.9f, 3000.0f, true},
      {"both removed between the passes", 3000.0f, 0.9f, 0.0f, -1.0f, 0.0f, false},
      {"at the bounds: 0.01 kg/ha and a threshold of 0", 0.0f, -1.0f, 0.01f, 0.0f, 0.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = development_day();
    s->sched_bio_target(1, 1, 1) = c.first_target;
    s->hru_auto_n_stress(1) = c.first_threshold;
    start_pass(*s);
    s->sched_bio_target(1, 1, 1) = c.target;
    s->hru_auto_n_stress(1) = c.threshold;
    start_pass(*s);
    EXPECT_EQ(bio_target(*s, 1, 1, 1) > 0.01f, c.expect_target > 0.01f);
    if (c.expect_target > 0.01f) {
      EXPECT_EQ(bio_target(*s, 1, 1, 1), c.expect_target);
    }
    EXPECT_EQ(fertilises_on_n_stress(*s, 1), c.expect_fertilises);
  }
}

// A target set before the pass overrides the stresses: the day's increase is
// (3000 - 2000) x 148.39439 / 3000 = 49.464797 kg/ha.
TEST(CropDaily, GrowReachesATargetBiomassAfterThePassStart) {
  auto s = development_day();
  s->sched_bio_target(1, 1, 1) = 3000.0f;
  s->hru_stress_water(1) = 0.25f;
  start_pass(*s);
  grow(*s);
  EXPECT_NEAR(s->plant_bio_increment, 49.464797f, 1e-4);
  EXPECT_NEAR(s->hru_biomass(1), 2049.4648f, 1e-3);
}

#if defined(VORN_CHECKED)
// A database value written after the pass copied it would be missed: the checked build stops.
TEST(CropDailyDeathTest, AChangeWithoutANewPassStopsTheCheckedBuild) {
  auto s = development_day();
  start_pass(*s);
  s->crop_rue(kPlant) = 15.0f;
  EXPECT_DEATH(grow(*s), "plant 1's database entry changed after the pass copied it");
}

// A target or a threshold set after the pass found none would be missed: the checked build
// stops.
TEST(CropDailyDeathTest, ManagementValuesSetAfterThePassStartStopTheCheckedBuild) {
  auto s = development_day();
  start_pass(*s);
  s->sched_bio_target(1, 1, 1) = 3000.0f;
  EXPECT_DEATH(grow(*s), "a target biomass of HRU 1 was set after the pass started");
  s->sched_bio_target(1, 1, 1) = 0.0f;
  s->hru_auto_n_stress(1) = 0.9f;
  EXPECT_DEATH(grow(*s), "a nitrogen stress threshold of HRU 1 was set after the pass started");
}
#endif

}  // namespace
}  // namespace vorn
