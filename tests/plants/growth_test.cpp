// The daily plant step and plant growth of one HRU: heat units, light, radiation-use efficiency,
// biomass under the limiting stress, leaf area through development and decline, the maturity
// freeze, target biomass, the tree stand's development, the temperature stress, and over a
// season of days the conservation of water, nitrogen and phosphorus between soil and plant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plants/plants.hpp"
#include "sim/simulate.hpp"
#include "sim/varinit.hpp"
#include "tests/plants/growth_support.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using testing::growth::development_day;
using testing::growth::kPlant;
using testing::growth::one_plant;

constexpr testing::ValueCheck kHandValues{2e-6, 1.0};

// Light intercepted at LAI 1 with extinction 0.65 and 20 MJ/m2:
// 0.5 x 20 x (1 - exp(-0.65 x 1.05)) = 4.9464797 MJ/m2.
constexpr real kIntercepted = 4.9464797f;

// h = 0.2: leaf curve f = 0.2 / (0.2 + exp(4 - 2)) = 0.2 / 7.5890561 = 0.0263537, an increase
// of 0.0063537 over the day before; efficiency 30, increase 30 x 4.9464797 = 148.39439 kg/ha;
// LAI 1 + 0.0063537 x 4 x (1 - exp(5 x (1 - 4))) = 1.0254149; canopy sqrt(f) x 2 = 0.3246767 m;
// roots 0.4 - 0.2 x 0.2 = 0.36; harvest index 0.5 x 20 / (20 + exp(9.1)) = 0.00111417.
TEST(Grow, DevelopmentDayWithoutStress) {
  auto s = development_day();
  s->out_hru_laimx_yr(1) = 0.5f;
  grow(*s);
  kHandValues({{"hru_phu_frac", s->hru_phu_frac(1), 0.2f},
               {"hru_stress_temp", s->hru_stress_temp(1), 1.0f},
               {"plant_bio_increment", s->plant_bio_increment, 148.39439f},
               {"hru_biomass", s->hru_biomass(1), 2148.39439f},
               {"hru_lai_dev_frac", s->hru_lai_dev_frac(1), 0.0263537f},
               {"hru_lai", s->hru_lai(1), 1.0254149f},
               {"hru_lai_decline_start", s->hru_lai_decline_start(1), 1.0254149f},
               {"out_hru_laimx_yr", s->out_hru_laimx_yr(1), 1.0254149f},
               {"hru_canopy_height", s->hru_canopy_height(1), 0.3246767f},
               {"hru_root_frac", s->hru_root_frac(1), 0.36f},
               {"hru_harvest_index", s->hru_harvest_index(1), 0.00111417f},
               {"hru_et_since_plant", s->hru_et_since_plant(1), 0.0f},
               {"out_bsn_w_stress_days", s->out_bsn_w_stress_days, 0.0f},
               {"out_bsn_tmp_stress_days", s->out_bsn_tmp_stress_days, 0.0f}});
}

// The same day with water stress 0.25 (the smallest factor): biomass 2000 + 0.25 x 148.39439 =
// 2037.0986; LAI 1 + 0.0063537 x 4 x (1 - exp(-15)) x sqrt(0.25) = 1.0127075; 0.75 water-stress
// days weighted by the area fraction 0.5. In a skipped year no stress day is counted.
TEST(Grow, LimitingStressScalesBiomassAndLeafGrowth) {
  auto s = development_day();
  s->hru_area_frac(1) = 0.5f;
  s->hru_stress_water(1) = 0.25f;
  grow(*s);
  kHandValues({{"hru_biomass", s->hru_biomass(1), 2037.0986f},
               {"hru_lai", s->hru_lai(1), 1.0127075f},
               {"out_bsn_w_stress_days", s->out_bsn_w_stress_days, 0.375f},
               {"out_bsn_tmp_stress_days", s->out_bsn_tmp_stress_days, 0.0f},
               {"out_bsn_n_stress_days", s->out_bsn_n_stress_days, 0.0f}});

  auto skipped = development_day();
  skipped->hru_stress_water(1) = 0.25f;
  skipped->year_index = 1;
  grow(*skipped);
  EXPECT_EQ(skipped->out_bsn_w_stress_days, 0.0f);
}

// Leaf area above the maximum (a transplant of LAI 5) is cut to the maximum 4 first; at the
// maximum the day adds nothing (1 - exp(0) = 0).
TEST(Grow, LeafAreaAboveTheMaximumIsCutFirst) {
  auto s = development_day();
  s->hru_lai(1) = 5.0f;
  grow(*s);
  EXPECT_FLOAT_EQ(s->hru_lai(1), 4.0f);
  EXPECT_FLOAT_EQ(s->hru_lai_decline_start(1), 4.0f);
}

// Past the decline fraction 0.7 leaf area falls linearly from its value at the start of decline
// (3.0) to 0 at maturity: 3 x (1 - h) / 0.3. Late-stage evapotranspiration sums only while
// 0.5 < h < 0.7.
TEST(Grow, DeclinePhaseAndLateStageEvapotranspiration) {
  struct Case {
    real phu_before;  // heat units before the day's 0.012
    real lai;         // expected
    real et_sum, pet_sum;
  };
  const std::vector<Case> cases = {
      {0.798f, 3.0f * 0.19f / 0.3f, 0.0f, 0.0f},    // h = 0.81
      {0.850f, 3.0f * 0.138f / 0.3f, 0.0f, 0.0f},   // h = 0.862
      {0.976f, 3.0f * 0.012f / 0.3f, 0.0f, 0.0f},   // h = 0.988, near maturity
      {0.588f, -1.0f, 10.0f + 2.5f, 20.0f + 6.0f},  // h = 0.6: development phase
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_phu_frac(1) = c.phu_before;
    s->hru_lai(1) = 3.0f;
    s->hru_lai_decline_start(1) = 3.0f;
    s->hru_lai_dev_frac(1) = 0.9f;
    s->hru_biomass(1) = 5000.0f;
    s->hru_et_since_plant(1) = 10.0f;
    s->hru_pet_since_plant(1) = 20.0f;
    s->transpiration_day = 2.0f;
    s->soil_evap_day = 0.5f;
    s->pet_day = 6.0f;
    grow(*s);
    const std::string at = "h before " + std::to_string(c.phu_before);
    if (c.lai >= 0.0f) {
      EXPECT_NEAR(s->hru_lai(1), c.lai, 2e-5) << at;
      EXPECT_FLOAT_EQ(s->hru_lai_decline_start(1), 3.0f) << at;
      EXPECT_FLOAT_EQ(s->hru_et_since_plant(1), 10.0f) << at;
    } else {
      EXPECT_FLOAT_EQ(s->hru_et_since_plant(1), c.et_sum) << at;
      EXPECT_FLOAT_EQ(s->hru_pet_since_plant(1), c.pet_sum) << at;
    }
  }
}

// A plant whose heat units pass 1 stops: heat units still move, nothing else does (no stress
// computed, no stress days, biomass, leaf area and harvest index frozen).
TEST(Grow, PastMaturityNothingChanges) {
  auto s = one_plant(4);
  s->hru_phu_frac(1) = 0.995f;
  s->hru_biomass(1) = 8000.0f;
  s->hru_lai(1) = 0.1f;
  s->hru_harvest_index(1) = 0.49f;
  s->hru_stress_temp(1) = 0.3f;  // left as it was: tstr does not run
  s->hru_stress_water(1) = 0.2f;
  grow(*s);
  EXPECT_NEAR(s->hru_phu_frac(1), 1.007f, 1e-6);
  EXPECT_EQ(s->hru_biomass(1), 8000.0f);
  EXPECT_EQ(s->hru_lai(1), 0.1f);
  EXPECT_EQ(s->hru_harvest_index(1), 0.49f);
  EXPECT_EQ(s->hru_stress_temp(1), 0.3f);
  EXPECT_EQ(s->plant_bio_increment, 0.0f);
  EXPECT_EQ(s->out_bsn_w_stress_days, 0.0f);
}

// A dormant plant does not grow at all, not even its heat units.
TEST(Grow, DormantPlantDoesNothing) {
  auto s = development_day();
  s->hru_dormant(1) = 1;
  grow(*s);
  EXPECT_EQ(s->hru_phu_frac(1), 0.188f);
  EXPECT_EQ(s->hru_biomass(1), 2000.0f);
  EXPECT_EQ(s->plant_bio_increment, 0.0f);
}

// The edges of the day's thresholds, on days at the base temperature (8 deg C: no heat units,
// temperature stress 0, so biomass and leaf area do not grow) unless said. Leaf area 3 with 2 at
// the start of decline, biomass 4000 kg/ha, late-stage sums 10 and 20 mm, the day's
// transpiration 2, soil evaporation 0.5 and PET 6 mm.
//   h exactly 1 still counts as a growing day: roots 0.4 - 0.2 = 0.2, harvest index 0.5 x 100 /
//   (100 + exp(1.1)) = 0.4854173, leaf area 2 x (1 - 1) / 0.3 = 0 in the decline phase;
//   at h exactly 0.5 and exactly at the decline fraction 0.7 the late-stage sums stay and the
//   leaf area is in its development phase (stays 3 and becomes the start of decline); at 0.6
//   the sums grow by 2.5 and 6 mm;
//   heat units to maturity of 0.1 add no heat units even on a warm day (20 deg C); 0.11 add 12 /
//   0.11 = 109.0909 and the plant is past maturity;
//   a target biomass of 0.01 kg/ha does not steer (biomass stays 4000); one of 0.02 does, and
//   the biomass falls to the target's floor of 0.
TEST(Grow, EdgesOfHeatUnitsStagesAndTarget) {
  struct Case {
    std::string name;
    real phu, h, tmean, target;
    real h_after, biomass, lai, decline_start, et_sum, root_frac, harvest_index;
  };
  constexpr real kKeep = -1.0f;  // not checked
  const std::vector<Case> cases = {
      {"h exactly 1", 1000.0f, 1.0f, 8.0f, 0.0f, 1.0f, 4000.0f, 0.0f, 2.0f, 10.0f, 0.2f,
       0.4854173f},
      {"h exactly 0.5", 1000.0f, 0.5f, 8.0f, 0.0f, 0.5f, 4000.0f, 3.0f, 3.0f, 10.0f, 0.3f, kKeep},
      {"h at the decline fraction", 1000.0f, 0.7f, 8.0f, 0.0f, 0.7f, 4000.0f, 3.0f, 3.0f, 10.0f,
       0.26f, kKeep},
      {"h 0.6", 1000.0f, 0.6f, 8.0f, 0.0f, 0.6f, 4000.0f, 3.0f, 3.0f, 12.5f, 0.28f, kKeep},
      {"heat units to maturity 0.1", 0.1f, 0.3f, 20.0f, 0.0f, 0.3f, kKeep, kKeep, kKeep, 10.0f,
       0.34f, kKeep},
      {"heat units to maturity 0.11", 0.11f, 0.3f, 20.0f, 0.0f, 0.3f + 12.0f / 0.11f, 4000.0f, 3.0f,
       2.0f, 10.0f, 0.33f, kKeep},
      {"target 0.01 kg/ha", 1000.0f, 0.3f, 8.0f, 0.01f, 0.3f, 4000.0f, kKeep, kKeep, 10.0f, 0.34f,
       kKeep},
      {"target 0.02 kg/ha", 1000.0f, 0.3f, 8.0f, 0.02f, 0.3f, 0.0f, kKeep, kKeep, 10.0f, 0.34f,
       kKeep},
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->sched_phu(1, 1, 1) = c.phu;
    s->sched_bio_target(1, 1, 1) = c.target;
    s->hru_phu_frac(1) = c.h;
    s->hru_tmean(1) = c.tmean;
    s->hru_lai(1) = 3.0f;
    s->hru_lai_decline_start(1) = 2.0f;
    s->hru_lai_dev_frac(1) = 0.5f;
    s->hru_biomass(1) = 4000.0f;
    s->hru_root_frac(1) = 0.33f;
    s->hru_harvest_index(1) = 0.1f;
    s->hru_et_since_plant(1) = 10.0f;
    s->hru_pet_since_plant(1) = 20.0f;
    s->transpiration_day = 2.0f;
    s->soil_evap_day = 0.5f;
    s->pet_day = 6.0f;
    grow(*s);
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(s->hru_phu_frac(1), c.h_after, 2e-6 * std::max(1.0f, c.h_after));
    EXPECT_NEAR(s->hru_root_frac(1), c.root_frac, 1e-6);
    EXPECT_NEAR(s->hru_et_since_plant(1), c.et_sum, 1e-5);
    EXPECT_NEAR(s->hru_pet_since_plant(1), 20.0f + (c.et_sum - 10.0f) / 2.5f * 6.0f, 1e-5);
    if (c.biomass != kKeep) EXPECT_NEAR(s->hru_biomass(1), c.biomass, 1e-3);
    if (c.lai != kKeep) EXPECT_NEAR(s->hru_lai(1), c.lai, 1e-6);
    if (c.decline_start != kKeep) EXPECT_NEAR(s->hru_lai_decline_start(1), c.decline_start, 1e-6);
    if (c.harvest_index != kKeep) EXPECT_NEAR(s->hru_harvest_index(1), c.harvest_index, 1e-6);
  }
}

// Radiation-use efficiency: the crop's 30 at ambient CO2 (330 ppm or below); above it the CO2
// curve, here fitted through (330, 30) and (660, 40): with b = ln(770 / 990) / 330 and
// a = ln 770 + 330 b, 100 x 660 / (660 + exp(a - 660 b)) = 100 x 660 / (660 + 990) = 40.
// A vapour-pressure deficit above 1 kPa lowers it by the decline rate per kPa, never below
// 0.27 x 30 = 8.1. The increase of the day is efficiency x 4.9464797.
TEST(Grow, EfficiencyFromCo2AndVapourPressureDeficit) {
  struct Case {
    real co2, vpd, decline, efficiency;
  };
  const std::vector<Case> cases = {
      {330.0f, 0.8f, 10.0f, 30.0f}, {300.0f, 0.8f, 10.0f, 30.0f}, {330.0f, 1.0f, 10.0f, 30.0f},
      {330.0f, 1.5f, 2.0f, 29.0f},  {330.0f, 3.0f, 10.0f, 10.0f}, {330.0f, 4.0f, 10.0f, 8.1f},
      {660.0f, 0.5f, 10.0f, 40.0f}, {660.0f, 2.0f, 5.0f, 35.0f},  {660.0f, 6.0f, 10.0f, 8.1f},
  };
  const double b = std::log(770.0 / 990.0) / 330.0;
  const double a = std::log(770.0) + 330.0 * b;
  for (const Case& c : cases) {
    auto s = development_day();
    s->crop_co2_shape1(kPlant) = static_cast<real>(a);
    s->crop_co2_shape2(kPlant) = static_cast<real>(b);
    s->sub_co2(1) = c.co2;
    s->vapour_pressure_deficit = c.vpd;
    s->crop_rue_vpd_decline(kPlant) = c.decline;
    grow(*s);
    EXPECT_NEAR(s->plant_bio_increment, c.efficiency * kIntercepted, 2e-5 * c.efficiency * 5)
        << "CO2 " << c.co2 << " VPD " << c.vpd;
  }
}

// A curve that falls with CO2, through (330, 30) and (660, 20): exp(a - 330 b) = 770 and
// exp(a - 660 b) = 2640, so b = ln(770 / 2640) / 330 < 0 and the exponent a - b x grows with
// x. At 660 ppm the efficiency is 100 x 660 / (660 + 2640) = 20; at 1e6 ppm the exponent
// (about 3700) is beyond the float range and the efficiency its limit 0: no growth, no overflow.
TEST(Grow, EfficiencyOfACurveFallingWithCo2ReachesItsLimit) {
  struct Case {
    real co2, efficiency;
  };
  const Case cases[] = {{660.0f, 20.0f}, {1.0e6f, 0.0f}};
  const double b = std::log(770.0 / 2640.0) / 330.0;
  const double a = std::log(770.0) + 330.0 * b;
  for (const Case& c : cases) {
    auto s = development_day();
    s->crop_co2_shape1(kPlant) = static_cast<real>(a);
    s->crop_co2_shape2(kPlant) = static_cast<real>(b);
    s->sub_co2(1) = c.co2;
    s->vapour_pressure_deficit = 0.5f;
    const testing::TrappedFlags flags;
    grow(*s);
    EXPECT_STREQ(flags.raised(), "") << "CO2 " << c.co2;
    EXPECT_NEAR(s->plant_bio_increment, c.efficiency * kIntercepted, 2e-5 * 20 * 5)
        << "CO2 " << c.co2;
  }
}

// A leaf-area curve whose points were given out of order rises in its exponent: with shapes 4
// and -500, at h = 0.2 the exponent 4 + 100 = 104 is past exp's float range, and the curve is
// its limit 0. The day's development falls from 0.02 to 0: LAI 1 - 0.02 x 4 x (1 - exp(-15))
// = 0.92 (to a float), canopy height sqrt(0) x 2 = 0; no overflow.
TEST(Grow, LeafCurveWithARisingExponentReachesItsLimit) {
  auto s = development_day();
  s->crop_lai_shape1(kPlant) = 4.0f;
  s->crop_lai_shape2(kPlant) = -500.0f;
  const testing::TrappedFlags flags;
  grow(*s);
  EXPECT_STREQ(flags.raised(), "");
  kHandValues({{"hru_lai_dev_frac", s->hru_lai_dev_frac(1), 0.0f},
               {"hru_lai", s->hru_lai(1), 0.92f},
               {"hru_canopy_height", s->hru_canopy_height(1), 0.0f}});
}

// A day at the base temperature (8 deg C): no heat units and temperature stress 0, so no growth,
// but nitrogen uptake runs. With a target biomass the stresses do not count: from 4000 kg/ha
// toward 5000 the increase is 1000 x 148.39439 / 5000 = 29.678878; toward 3000 it is
// -1000 x 148.39439 / 3000 = -49.464797.
TEST(Grow, ColdDayAndTargetBiomass) {
  struct Case {
    real target, biomass;
  };
  const std::vector<Case> cases = {
      {0.0f, 4000.0f}, {5000.0f, 4029.678878f}, {3000.0f, 3950.535203f}};
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_tmean(1) = 8.0f;
    s->hru_phu_frac(1) = 0.2f;
    s->hru_lai(1) = 1.0f;
    s->hru_biomass(1) = 4000.0f;
    s->sched_bio_target(1, 1, 1) = c.target;
    // Nitrogen demand: the 4 x 0.01 x 148.39439 = 5.9357756 cap, met from layer 2's 50 kg/ha
    // within the 300 mm root zone.
    s->hru_plant_n(1) = 10.0f;
    s->plant_root_depth = 300.0f;
    s->sol_no3(2, 1) = 50.0f;
    grow(*s);
    const std::string at = "target " + std::to_string(c.target);
    EXPECT_EQ(s->hru_phu_frac(1), 0.2f) << at;
    EXPECT_EQ(s->hru_stress_temp(1), 0.0f) << at;
    EXPECT_NEAR(s->hru_biomass(1), c.biomass, 1e-3) << at;
    EXPECT_NEAR(s->hru_n_uptake(1), 5.9357756f, 1e-5) << at;
    EXPECT_NEAR(s->hru_plant_n(1) + s->sol_no3(2, 1), 60.0f, 1e-5) << at;
  }
}

// Trees: a 3-year-old stand with 10 years to maturity has developed 3 / 10 (a real quotient):
// its biomass is capped at 0.3 x 20000 = 6000 kg/ha, its maximum leaf area 0.3 x 4 = 1.2 (the
// LAI 2 is cut to it and at the maximum gains nothing) and its height 0.3 x 2 m. With 0 years to
// maturity the stand is full-grown: no cap, height 2 m, LAI 2 + 0.0063537 x 4 x (1 - exp(-10)) =
// 2.0254138, biomass 7000 + 30 x 0.5 x 20 x (1 - exp(-0.65 x 2.05)) = 7220.8549. A stand older
// than its years to maturity is full-grown too.
TEST(Grow, TreeStandDevelopsWithAge) {
  struct Case {
    integer age, years;
    real biomass, lai, height;
  };
  const std::vector<Case> cases = {
      {3, 10, 6000.0f, 1.2f, 0.6f},
      {0, 0, 7220.8549f, 2.0254138f, 2.0f},
      {12, 10, 7220.8549f, 2.0254138f, 2.0f},
      {10, 10, 7220.8549f, 2.0254138f, 2.0f},
  };
  for (const Case& c : cases) {
    auto s = development_day();
    s->crop_class(kPlant) = 7;
    s->crop_tree_max_biomass(kPlant) = 20000.0f;
    s->crop_years_to_maturity(kPlant) = c.years;
    s->hru_tree_age(1) = c.age;
    s->hru_biomass(1) = 7000.0f;
    s->hru_lai(1) = 2.0f;
    grow(*s);
    const std::string at = "age " + std::to_string(c.age) + " of " + std::to_string(c.years);
    EXPECT_NEAR(s->hru_biomass(1), c.biomass, 2e-3) << at;
    EXPECT_NEAR(s->hru_lai(1), c.lai, 2e-6) << at;
    EXPECT_NEAR(s->hru_canopy_height(1), c.height, 1e-6) << at;
  }
}

// Temperature stress, base 8 and optimum 20 deg C: exp(-0.1054 r) with r = ((20 - T) / g)^2,
// g = T - 8 below the optimum and 40 - 8 - T above it; 0 at or below the base, at or beyond the
// mirrored limit 32, and when r > 200; 0 whenever the minimum is 15 deg C or more below the
// subbasin's annual mean (10 deg C here).
TEST(Tstr, TemperatureStressTable) {
  struct Case {
    real tmean, tmin, stress;
  };
  const std::vector<Case> cases = {
      {8.0f, 5.0f, 0.0f},          // at the base
      {5.0f, 0.0f, 0.0f},          // below it
      {20.0f, 12.0f, 1.0f},        // optimum
      {14.0f, 10.0f, 0.8999645f},  // g 6, r 1
      {26.0f, 18.0f, 0.8999645f},  // mirrored: g 6, r 1
      {20.5f, 12.0f, 0.9998008f},  // mirrored just above the optimum: g 11.5, not 12.5
      {11.0f, 5.0f, 0.3872831f},   // g 3, r 9
      {30.0f, 20.0f, 0.0717192f},  // g 2, r 25
      {31.0f, 20.0f, 2.8925e-6f},  // g 1, r 121
      {31.5f, 20.0f, 0.0f},        // g 0.5, r 529 > 200
      {32.0f, 20.0f, 0.0f},        // g 0
      {35.0f, 20.0f, 0.0f},        // g -3
      {20.0f, -5.0f, 0.0f},        // minimum at the annual mean - 15
      {20.0f, -4.9f, 1.0f},        // just above it
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_tmean(1) = c.tmean;
    s->hru_tmin(1) = c.tmin;
    testing::TrappedFlags flags;
    tstr(*s);
    EXPECT_STREQ(flags.raised(), "") << "T " << c.tmean;
    EXPECT_NEAR(s->hru_stress_temp(1), c.stress, 2e-6 * std::max(1.0f, c.stress) + 1e-10f)
        << "T " << c.tmean << " tmin " << c.tmin;
  }
}

// The curve ends where the ratio passes 200: at 31.2 deg C (g 0.8, r 196) the factor is
// exp(-0.1054 x 196) = 1.0670e-9, still above 0; at 31.25 deg C (g 0.75, r 225) it is exactly 0.
TEST(Tstr, CurveEndsWhereTheRatioPasses200) {
  auto warm = one_plant(4);
  warm->hru_tmean(1) = 31.2f;
  tstr(*warm);
  EXPECT_NEAR(warm->hru_stress_temp(1), 1.0670e-9f, 1e-12f);

  auto hot = one_plant(4);
  hot->hru_tmean(1) = 31.25f;
  hot->hru_stress_temp(1) = 0.5f;
  tstr(*hot);
  EXPECT_EQ(hot->hru_stress_temp(1), 0.0f);
}

// Without a schedule and without a plant the day changes only the base-zero heat units (12 /
// 4000) and the surface cover 0.8 x 500 + 1000; no heat units on a frost day or without annual
// heat units; a negative cover becomes 0.
TEST(Crpmd, WithoutPlantOnlyHeatUnitsAndCover) {
  struct Case {
    real tmean, annual_hu, biomass, residue, base_hu, cover;
  };
  const std::vector<Case> cases = {
      {12.0f, 4000.0f, 500.0f, 1000.0f, 0.103f, 1400.0f},
      {0.0f, 4000.0f, 500.0f, 1000.0f, 0.1f, 1400.0f},
      {12.0f, 0.01f, 0.0f, 20.0f, 0.1f, 20.0f},
      {12.0f, 4000.0f, 0.0f, -5.0f, 0.103f, 0.0f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_rotation_years(1) = 0;
    s->hru_plant_growing(1) = 0;
    s->hru_tmean(1) = c.tmean;
    s->sub_heat_units_annual(1) = c.annual_hu;
    s->hru_base_hu_frac(1) = 0.1f;
    s->hru_biomass(1) = c.biomass;
    s->sol_residue(1, 1) = c.residue;
    s->transp_max_day = 4.0f;
    s->sol_water(2, 1) = 30.0f;
    crpmd(*s);
    const std::string at = "T " + std::to_string(c.tmean) + " HU " + std::to_string(c.annual_hu);
    EXPECT_NEAR(s->hru_base_hu_frac(1), c.base_hu, 1e-7) << at;
    EXPECT_FLOAT_EQ(s->hru_surface_residue(1), c.cover) << at;
    EXPECT_EQ(s->hru_biomass(1), c.biomass) << at;
    EXPECT_EQ(s->hru_phu_frac(1), 0.0f) << at;
    EXPECT_EQ(s->transpiration_day, 0.0f) << at;
    EXPECT_EQ(s->sol_water(2, 1), 30.0f) << at;
  }
}

// A season of a warm-season annual from planting, day by day through crpmd, with weather that
// changes daily: every day the water, nitrate and soluble P that the soil loses is exactly what
// the plant transpires or holds, and the plant develops (roots, leaf area, biomass) without
// leaving its bounds. A layer emptied by the roots keeps its floor of 1e-6 mm, within the
// tolerance.
TEST(Crpmd, SeasonConservesWaterNitrogenAndPhosphorus) {
  auto s = one_plant(4);
  s->hru_rotation_years(1) = 0;  // no scheduled operation ends the season
  s->hru_plant_n(1) = 0.0f;
  s->hru_plant_p(1) = 0.0f;
  s->hru_biomass(1) = 0.0f;
  s->hru_lai(1) = 0.0f;
  s->sub_heat_units_annual(1) = 4000.0f;
  s->hru_plant_uptake_comp(1) = 0.5f;
  s->hru_soil_fc(1) = 400.0f;
  s->hru_soil_sat(1) = 600.0f;
  const real water[3] = {3.0f, 120.0f, 250.0f};
  const real no3[3] = {2.0f, 40.0f, 30.0f};
  const real solp[3] = {0.5f, 8.0f, 6.0f};
  for (integer ly = 1; ly <= 3; ++ly) {
    s->sol_water(ly, 1) = water[ly - 1];
    s->sol_no3(ly, 1) = no3[ly - 1];
    s->sol_solp(ly, 1) = solp[ly - 1];
  }
  s->hru_soil_water(1) = 373.0f;
  testing::TrappedFlags flags;
  real transpired = 0.0f;
  for (int day = 1; day <= 90; ++day) {
    // The driver's resets of the day and of the HRU-day, then the day's weather and demand.
    sim_initday(*s);
    varinit(*s);
    s->hru_tmean(1) = 16.0f + 8.0f * std::sin(0.21f * static_cast<real>(day));
    s->hru_tmin(1) = s->hru_tmean(1) - 6.0f;
    s->hru_solar_rad(1) = 12.0f + 0.1f * static_cast<real>(day % 30);
    s->transp_max_day = 0.05f * static_cast<real>(day % 70);
    s->sol_water(1, 1) = 3.0f;  // the day's rain tops up the surface layer
    real soil_water = 0.0f, soil_n = 0.0f, soil_p = 0.0f;
    for (integer ly = 1; ly <= 3; ++ly) {
      soil_water += s->sol_water(ly, 1);
      soil_n += s->sol_no3(ly, 1);
      soil_p += s->sol_solp(ly, 1);
    }
    s->hru_soil_water(1) = soil_water;
    const real plant_n = s->hru_plant_n(1), plant_p = s->hru_plant_p(1);
    crpmd(*s);
    real water_after = 0.0f, n_after = 0.0f, p_after = 0.0f;
    for (integer ly = 1; ly <= 3; ++ly) {
      water_after += s->sol_water(ly, 1);
      n_after += s->sol_no3(ly, 1);
      p_after += s->sol_solp(ly, 1);
    }
    const std::string at = "day " + std::to_string(day);
    EXPECT_NEAR(soil_water - water_after, s->transpiration_day, 1e-4) << at;
    EXPECT_NEAR(s->hru_soil_water(1), water_after, 1e-4) << at;
    EXPECT_NEAR(soil_n - n_after, s->hru_plant_n(1) - plant_n, 1e-4) << at;
    EXPECT_NEAR(soil_n - n_after, s->hru_n_uptake(1), 1e-4) << at;
    EXPECT_NEAR(soil_p - p_after, s->hru_plant_p(1) - plant_p, 1e-5) << at;
    EXPECT_LE(s->hru_lai(1), 4.0f) << at;
    EXPECT_GE(s->hru_stress_water(1), 0.0f) << at;
    EXPECT_LE(s->hru_stress_water(1), 1.0f) << at;
    transpired += s->transpiration_day;
  }
  EXPECT_STREQ(flags.raised(), "");
  EXPECT_GT(s->hru_phu_frac(1), 0.5f);
  EXPECT_GT(s->hru_biomass(1), 1000.0f);
  EXPECT_GT(s->hru_plant_n(1), 0.0f);
  EXPECT_GT(transpired, 10.0f);
  EXPECT_GT(s->hru_base_hu_frac(1), 0.2f);
}

}  // namespace
}  // namespace vorn
