// Plant water, nitrogen and phosphorus uptake: the rooting depth, the layered distribution of
// the day's demand with compensation, the aeration and water stress, the nutrient demands and
// their stresses, nitrogen fixation by legumes, and the guards for profiles without drainable
// pore space, without rooting depth and without field-capacity water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plants/plants.hpp"
#include "tests/plants/growth_support.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using testing::growth::kPlant;
using testing::growth::one_plant;

constexpr testing::ValueCheck kHandValues{2e-6, 1.0};

void set_water(ModelState& s, real w1, real w2, real w3) {
  s.sol_water(1, 1) = w1;
  s.sol_water(2, 1) = w2;
  s.sol_water(3, 1) = w3;
  s.hru_soil_water(1) = w1 + w2 + w3;
}

// Annuals (classes 1, 2, 4, 5) root to 2.5 h of the maximum depth, within 10 mm and the
// maximum; other classes use the maximum.
TEST(Swu, RootingDepthByClassAndHeatUnits) {
  struct Case {
    integer crop_class;
    real phu, root_max, root;
  };
  const std::vector<Case> cases = {
      {4, 0.02f, 1000.0f, 50.0f},  {4, 0.001f, 1000.0f, 10.0f}, {4, 0.4f, 1000.0f, 1000.0f},
      {4, 0.9f, 1000.0f, 1000.0f}, {1, 0.1f, 800.0f, 200.0f},   {2, 0.1f, 800.0f, 200.0f},
      {5, 0.1f, 800.0f, 200.0f},   {4, 0.3f, 5.0f, 10.0f},      {6, 0.001f, 1000.0f, 1000.0f},
      {3, 0.001f, 700.0f, 700.0f}, {7, 0.5f, 700.0f, 700.0f},   {8, 0.001f, 700.0f, 700.0f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(c.crop_class);
    s->hru_phu_frac(1) = c.phu;
    s->hru_root_depth_max(1) = c.root_max;
    s->transp_max_day = 0.0f;
    swu(*s);
    EXPECT_NEAR(s->plant_root_depth, c.root, 1e-4)
        << "class " << c.crop_class << " h " << c.phu << " max " << c.root_max;
  }
}

// A dry day for a perennial rooted to 1000 mm, maximum transpiration 5 mm, layer bottoms 10, 300
// and 1000 mm holding 0.05, 40 and 100 mm, profile below field capacity (aeration 1). With
// norm = 1 - exp(-10) the cumulative potential is 5 x (1 - exp(-0.1)) / norm = 0.4758345 to
// 10 mm, 5 x (1 - exp(-3)) / norm = 4.7512804 to 300 mm and 5 to 1000 mm. Layer 1 gives its
// 0.05 mm (left at 1e-6); with compensation c layer 2 is asked 4.2754459 + c x 0.4258345 and
// layer 3 0.2487196 + c x (4.7512804 - 0.05 - layer 2's uptake).
TEST(Swu, LayerDistributionAndCompensationOnADryDay) {
  struct Case {
    real comp, layer2, layer3;
  };
  const std::vector<Case> cases = {
      {0.0f, 4.2754459f, 0.2487196f},
      {0.5f, 4.4883631f, 0.2487196f + 0.5f * (4.7512804f - 0.05f - 4.4883631f)},
      {1.0f, 4.7012804f, 0.2487196f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(6);
    s->hru_plant_uptake_comp(1) = c.comp;
    s->hru_soil_fc(1) = 200.0f;
    s->hru_soil_sat(1) = 300.0f;
    s->transp_max_day = 5.0f;
    s->hru_stress_aeration(1) = 0.4f;
    set_water(*s, 0.05f, 40.0f, 100.0f);
    swu(*s);
    const real taken = 0.05f + c.layer2 + c.layer3;
    const std::string at = "compensation " + std::to_string(c.comp);
    SCOPED_TRACE(at);
    EXPECT_EQ(s->sol_water(1, 1), 1e-6f);  // the layer's floor, not 0
    kHandValues({{"sol_water 1", s->sol_water(1, 1), 1e-6f},
                 {"sol_water 2", s->sol_water(2, 1), 40.0f - c.layer2},
                 {"sol_water 3", s->sol_water(3, 1), 100.0f - c.layer3},
                 {"transpiration_day", s->transpiration_day, taken},
                 {"hru_stress_aeration", s->hru_stress_aeration(1), 1.0f},
                 {"hru_stress_water", s->hru_stress_water(1), taken / 5.0f},
                 {"hru_soil_water", s->hru_soil_water(1), 140.05f - taken + 1e-6f}});
  }
}

// An annual at h = 0.002 roots to the 10 mm minimum, inside layer 1: layer 1 alone is asked for
// the whole 2 mm (the share reaches 1 - exp(-10) = norm at the root tip); layers below keep
// their water.
TEST(Swu, RootTipInTheFirstLayer) {
  auto s = one_plant(4);
  s->hru_phu_frac(1) = 0.002f;
  s->transp_max_day = 2.0f;
  s->hru_soil_fc(1) = 200.0f;
  set_water(*s, 3.0f, 40.0f, 100.0f);
  swu(*s);
  EXPECT_FLOAT_EQ(s->plant_root_depth, 10.0f);
  EXPECT_NEAR(s->sol_water(1, 1), 1.0f, 1e-6);
  EXPECT_EQ(s->sol_water(2, 1), 40.0f);
  EXPECT_EQ(s->sol_water(3, 1), 100.0f);
  EXPECT_NEAR(s->hru_soil_water(1), 141.0f, 1e-4);  // the layers below the roots count too
  EXPECT_NEAR(s->hru_stress_water(1), 1.0f, 1e-6);
}

// An annual's roots deepen from 50 to 100 mm and a new crop starts again at 50 mm, on
// successive days of one HRU with ample water and no compensation: layer 1 (to 10 mm) gives
// 5 x (1 - exp(-10 x 10 / root)) / norm, 4.3235199 mm at 50 mm and 3.1607463 mm at 100 mm;
// layer 2 holds the root tip and gives the rest of the 5 mm; layer 3 gives nothing.
TEST(Swu, LayerSharesFollowTheRootDepthFromDayToDay) {
  struct Day {
    real phu, root, layer1;
  };
  const std::vector<Day> days = {{0.02f, 50.0f, 4.3235199f},
                                 {0.04f, 100.0f, 3.1607463f},
                                 {0.04f, 100.0f, 3.1607463f},
                                 {0.02f, 50.0f, 4.3235199f}};
  auto s = one_plant(4);
  s->hru_plant_uptake_comp(1) = 0.0f;
  s->hru_soil_fc(1) = 200.0f;
  for (const Day& d : days) {
    SCOPED_TRACE(d.root);
    s->hru_phu_frac(1) = d.phu;
    s->transp_max_day = 5.0f;
    set_water(*s, 30.0f, 40.0f, 100.0f);
    swu(*s);
    EXPECT_FLOAT_EQ(s->plant_root_depth, d.root);
    kHandValues({{"sol_water 1", s->sol_water(1, 1), 30.0f - d.layer1},
                 {"sol_water 2", s->sol_water(2, 1), 40.0f - (5.0f - d.layer1)},
                 {"sol_water 3", s->sol_water(3, 1), 100.0f},
                 {"transpiration_day", s->transpiration_day, 5.0f}});
  }
}

// Waterlogging: s = (water - fc) / (sat - fc); factor 1 - s / (s + exp(0.176 - 4.544 s)):
// 0.1973638 at s = 0.5, 0.0125179 at saturation; 1 at or below field capacity. A profile whose
// saturation equals its field capacity counts as saturated (no division by 0). With wet
// layers the whole demand is met and the water stress equals the aeration factor.
TEST(Swu, AerationFactorAndItsGuard) {
  struct Case {
    std::string name;
    real fc, sat, aeration;
  };
  const std::vector<Case> cases = {
      {"below field capacity", 300.0f, 500.0f, 1.0f},
      {"at field capacity", 250.0f, 500.0f, 1.0f},
      {"half the pore space", 200.0f, 300.0f, 0.1973638f},
      {"saturated", 100.0f, 250.0f, 0.0125179f},
      {"no drainable pore space", 200.0f, 200.0f, 0.0125179f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(6);
    s->transp_max_day = 4.0f;
    s->hru_soil_fc(1) = c.fc;
    s->hru_soil_sat(1) = c.sat;
    set_water(*s, 10.0f, 100.0f, 140.0f);  // 250 mm
    testing::TrappedFlags flags;
    swu(*s);
    EXPECT_STREQ(flags.raised(), "") << c.name;
    EXPECT_NEAR(s->hru_stress_aeration(1), c.aeration, 2e-6) << c.name;
    EXPECT_NEAR(s->hru_stress_water(1), c.aeration, 4e-6) << c.name;
    EXPECT_NEAR(s->transpiration_day, 4.0f, 4e-6) << c.name;
  }
}

// A maximum transpiration of 0.01 mm counts as none: stress 1, nothing taken, the aeration
// factor of the day before kept.
TEST(Swu, NoTranspirationDemand) {
  auto s = one_plant(6);
  s->transp_max_day = 0.01f;
  s->hru_stress_water(1) = 0.3f;
  s->hru_stress_aeration(1) = 0.7f;
  s->hru_soil_fc(1) = 10.0f;
  set_water(*s, 3.0f, 40.0f, 100.0f);
  swu(*s);
  EXPECT_EQ(s->hru_stress_water(1), 1.0f);
  EXPECT_EQ(s->hru_stress_aeration(1), 0.7f);
  EXPECT_EQ(s->transpiration_day, 0.0f);
  EXPECT_EQ(s->sol_water(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(s->plant_root_depth, 1000.0f);
}

// Nitrogen uptake of a class-4 plant at h = 0.2 with 2000 kg/ha biomass: optimal fraction
// (0.06 - 0.01) x (1 - 0.2 / (0.2 + exp(5 - 2.4))) + 0.01 = 0.0592681, optimal N 118.53627; the
// demand is capped at 4 x 0.01 x 200 = 8 kg/ha. Roots to 300 mm: the share to 10 mm is
// (1 - exp(-20 x 10 / 300)) x 8 = 3.8926630, to 300 mm all 8.
//   scarce nitrate (0.5, 3): uptake 0.5 + 3 = 3.5 and stress nuts(103.5, 118.53627): x =
//   74.630, 74.630 / (74.630 + exp(3.535 - 0.02597 x 74.630)) = 0.9379457, above the uptake
//   ratio 0.4375;
//   a plant far below its optimum (60 kg/ha) that gets its whole demand: ratio 1, stress 1;
//   the same plant with scarce nitrate (0.5, 1): nuts(61.5, 118.53627) = 0.1080039 is below the
//   ratio 1.5 / 8 = 0.1875, which is the stress.
// Layer 3 below the root tip gives nothing.
TEST(Nup, LayeredUptakeDemandCapAndStress) {
  struct Case {
    std::string name;
    real plant_n, no3_1, no3_2, uptake, stress;
  };
  const std::vector<Case> cases = {
      {"scarce nitrate", 100.0f, 0.5f, 3.0f, 3.5f, 0.9379457f},
      {"whole demand met", 60.0f, 0.5f, 30.0f, 8.0f, 1.0f},
      {"low content, scarce nitrate", 60.0f, 0.5f, 1.0f, 1.5f, 0.1875f},
      {"top layer rich", 60.0f, 20.0f, 30.0f, 8.0f, 1.0f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_phu_frac(1) = 0.2f;
    s->hru_biomass(1) = 2000.0f;
    s->hru_plant_n(1) = c.plant_n;
    s->plant_bio_increment = 200.0f;
    s->plant_root_depth = 300.0f;
    s->sol_no3(1, 1) = c.no3_1;
    s->sol_no3(2, 1) = c.no3_2;
    s->sol_no3(3, 1) = 40.0f;
    nup(*s);
    SCOPED_TRACE(c.name);
    const real layer1 = c.no3_1 < 3.8926630f ? c.no3_1 : 3.8926630f;
    kHandValues({{"hru_plant_n_opt", s->hru_plant_n_opt(1), 0.0592681f},
                 {"plant_n_demand", s->plant_n_demand, 8.0f},
                 {"hru_n_uptake", s->hru_n_uptake(1), c.uptake},
                 {"hru_plant_n", s->hru_plant_n(1), c.plant_n + c.uptake},
                 {"sol_no3 1", s->sol_no3(1, 1), c.no3_1 - layer1},
                 {"sol_no3 2", s->sol_no3(2, 1), c.no3_2 - (c.uptake - layer1)},
                 {"sol_no3 3", s->sol_no3(3, 1), 40.0f},
                 {"hru_stress_n", s->hru_stress_n(1), c.stress},
                 {"n_fixed_day", s->n_fixed_day, 0.0f}});
  }
}

// A plant at or above its optimal content, or on a day without light, has no demand: no uptake
// and no stress.
TEST(Nup, NoDemandNoUptake) {
  struct Case {
    std::string name;
    real plant_n, increment;
  };
  const std::vector<Case> cases = {{"content just above the optimum", 118.6f, 200.0f},
                                   {"content well above the optimum", 150.0f, 200.0f},
                                   {"no light", 50.0f, 0.0f}};
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_phu_frac(1) = 0.2f;
    s->hru_biomass(1) = 2000.0f;
    s->hru_plant_n(1) = c.plant_n;
    s->plant_bio_increment = c.increment;
    s->plant_root_depth = 300.0f;
    s->sol_no3(2, 1) = 30.0f;
    s->hru_stress_n(1) = 0.2f;
    nup(*s);
    EXPECT_EQ(s->hru_n_uptake(1), 0.0f) << c.name;
    EXPECT_EQ(s->sol_no3(2, 1), 30.0f) << c.name;
    EXPECT_EQ(s->hru_stress_n(1), 1.0f) << c.name;
    EXPECT_EQ(s->hru_plant_n(1), c.plant_n) << c.name;
  }
}

// A legume (class 1) at h = 0.4, optimal fraction (0.05) x (1 - 0.4 / (0.4 + exp(0.2))) + 0.01
// = 0.0476650, demand capped at 8: the soil gives 0.5 + 1, the unmet 6.5 is fixed up to the
// 6 kg/ha limit (soil water above 0.85 of field capacity, no nitrate left, stage factor 1).
// Legumes (classes 1, 2 and 3) are never N-stressed. What the plant gains is what the soil lost
// plus what it fixed.
TEST(Nup, LegumeFixesWhatTheSoilCannotSupply) {
  for (integer crop_class : {1, 2, 3}) {
    SCOPED_TRACE("class " + std::to_string(crop_class));
    auto s = one_plant(crop_class);
    s->hru_phu_frac(1) = 0.4f;
    s->hru_biomass(1) = 2000.0f;
    s->hru_plant_n(1) = 60.0f;
    s->plant_bio_increment = 200.0f;
    s->plant_root_depth = 300.0f;
    s->sol_no3(1, 1) = 0.5f;
    s->sol_no3(2, 1) = 1.0f;
    s->hru_soil_fc(1) = 100.0f;
    s->hru_soil_water(1) = 90.0f;
    s->hru_area_frac(1) = 0.5f;
    nup(*s);
    kHandValues({{"hru_plant_n_opt", s->hru_plant_n_opt(1), 0.0476650f},
                 {"n_fixed_day", s->n_fixed_day, 6.0f},
                 {"hru_n_uptake", s->hru_n_uptake(1), 7.5f},
                 {"hru_plant_n", s->hru_plant_n(1), 67.5f},
                 {"soil nitrate", s->sol_no3(1, 1) + s->sol_no3(2, 1), 0.0f},
                 {"hru_stress_n", s->hru_stress_n(1), 1.0f},
                 {"out_bsn_n_fixed", s->out_bsn_n_fixed, 3.0f}});
  }
}

// Fixation of an unmet demand of 4 kg/ha (demand 5, soil uptake 1): min(6, factor x 4) with the
// factor min(water, nitrate, 1) x stage. Water factor: water / (0.85 fc); nitrate factor: 1 up
// to 100 kg/ha, 1.5 - 0.0005 N to 300, 0 above; stage factor: 0 to h = 0.15, 6.67 h - 1 to 0.3,
// 1 to 0.55, 3.75 - 5 h to 0.75, 0 after. A profile without field-capacity water gives no
// water factor (and no 0/0).
TEST(Nfix, FixationFactors) {
  struct Case {
    std::string name;
    real h, nitrate, water, fc, unmet, fixed;
  };
  const std::vector<Case> cases = {
      {"middle stage, moist, 200 kg/ha nitrate", 0.4f, 200.0f, 90.0f, 100.0f, 4.0f, 4.0f},
      {"limit of 6 kg/ha", 0.4f, 200.0f, 90.0f, 100.0f, 10.0f, 6.0f},
      {"250 kg/ha nitrate: factor 1.375, taken as 1", 0.4f, 250.0f, 90.0f, 100.0f, 4.0f, 4.0f},
      {"300 kg/ha nitrate: factor 1.35, taken as 1", 0.4f, 300.0f, 90.0f, 100.0f, 4.0f, 4.0f},
      {"above 300 kg/ha nitrate", 0.4f, 301.0f, 90.0f, 100.0f, 4.0f, 0.0f},
      {"at 0.15 of the heat units", 0.15f, 50.0f, 90.0f, 100.0f, 4.0f, 0.0f},
      {"early stage", 0.2f, 50.0f, 90.0f, 100.0f, 4.0f, (6.67f * 0.2f - 1.0f) * 4.0f},
      {"h 0.3: stage factor 1.001, no more than the unmet 4", 0.3f, 50.0f, 90.0f, 100.0f, 4.0f,
       4.0f},
      {"late stage", 0.65f, 50.0f, 90.0f, 100.0f, 4.0f, (3.75f - 5.0f * 0.65f) * 4.0f},
      {"past 0.75", 0.76f, 50.0f, 90.0f, 100.0f, 4.0f, 0.0f},
      {"half the water factor", 0.4f, 50.0f, 42.5f, 100.0f, 4.0f, 2.0f},
      {"no field-capacity water", 0.4f, 50.0f, 10.0f, 0.0f, 4.0f, 0.0f},
      {"demand met by the soil", 0.4f, 50.0f, 90.0f, 100.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    auto s = one_plant(1);
    s->hru_phu_frac(1) = c.h;
    s->sol_no3(2, 1) = c.nitrate;
    s->hru_soil_water(1) = c.water;
    s->hru_soil_fc(1) = c.fc;
    s->plant_n_demand = 1.0f + c.unmet;
    s->hru_n_uptake(1) = 1.0f;
    s->n_fixed_day = 9.0f;
    testing::TrappedFlags flags;
    nfix(*s);
    EXPECT_STREQ(flags.raised(), "") << c.name;
    EXPECT_NEAR(s->n_fixed_day, c.fixed, 2e-6) << c.name;
    EXPECT_NEAR(s->out_bsn_n_fixed, c.fixed, 2e-6) << c.name;
  }
}

// Phosphorus at h = 0.2, 2000 kg/ha: optimal fraction 0.004 x (1 - 0.2 / (0.2 + exp(2.6))) +
// 0.002 = 0.0059415, optimal P 11.882902; demand min(deficit, 4 x 0.002 x 200 = 1.6) x 1.5 =
// 2.4. Roots to 300 mm: to 10 mm (1 - exp(-20 / 3)) x 2.4 = 1.1677989 is available.
//   plant 10 kg/ha, soluble P 1 and 5: uptake 1 + 1.4; content 12.4 above the optimum: stress 1;
//   plant 7 kg/ha (deficit 4.88), 5 and 5: uptake 1.1677989 + 1.2322011; stress from content
//   alone nuts(9.4, 11.882902) = 0.8850082 although the whole demand was met.
TEST(Npup, LuxuryUptakeAndContentStress) {
  struct Case {
    real plant_p, solp1, stress;
  };
  const std::vector<Case> cases = {{10.0f, 1.0f, 1.0f}, {7.0f, 5.0f, 0.8850082f}};
  for (const Case& c : cases) {
    auto s = one_plant(4);
    s->hru_phu_frac(1) = 0.2f;
    s->hru_biomass(1) = 2000.0f;
    s->hru_plant_p(1) = c.plant_p;
    s->plant_bio_increment = 200.0f;
    s->plant_root_depth = 300.0f;
    s->sol_solp(1, 1) = c.solp1;
    s->sol_solp(2, 1) = 5.0f;
    s->sol_solp(3, 1) = 5.0f;
    s->hru_area_frac(1) = 0.25f;
    npup(*s);
    const real layer1 = c.solp1 < 1.1677989f ? c.solp1 : 1.1677989f;
    SCOPED_TRACE("plant P " + std::to_string(c.plant_p));
    kHandValues({{"hru_plant_p_opt", s->hru_plant_p_opt(1), 0.0059415f},
                 {"hru_p_uptake", s->hru_p_uptake(1), 2.4f},
                 {"hru_plant_p", s->hru_plant_p(1), c.plant_p + 2.4f},
                 {"sol_solp 1", s->sol_solp(1, 1), c.solp1 - layer1},
                 {"sol_solp 2", s->sol_solp(2, 1), 5.0f - (2.4f - layer1)},
                 {"sol_solp 3", s->sol_solp(3, 1), 5.0f},
                 {"hru_stress_p", s->hru_stress_p(1), c.stress},
                 {"out_bsn_p_uptake", s->out_bsn_p_uptake, 0.6f}});
  }
}

// Nitrate and soluble P follow the root depth from day to day on one HRU whose roots deepen
// from 50 to 100 mm and start again at 50 mm: layer 1 (to 10 mm) gives the demand (N 8, P 2.4
// kg/ha) x (1 - exp(-dist x 10 / root)) / norm, layer 2 holds the root tip and gives the rest.
// N: dist 20, norm 1: 7.8534749 at 50 mm, 6.9173177 at 100 mm. P with the same dist 20:
// 2.3560425 and 2.0751953; with dist 10, norm 1 - exp(-10): 2.0752895 and 1.5171582.
TEST(Uptake, LayerSharesFollowTheRootDepthFromDayToDay) {
  struct Day {
    real root, n_layer1, p_layer1;
  };
  struct Case {
    std::string name;
    real p_dist, p_norm;
    std::vector<Day> days;
    bool kept_terms = true;  // false: a state sized without the kept exponentials
  };
  const std::vector<Case> cases = {
      {"P distributed as N",
       20.0f,
       1.0f,
       {{50.0f, 7.8534749f, 2.3560425f},
        {100.0f, 6.9173177f, 2.0751953f},
        {100.0f, 6.9173177f, 2.0751953f},
        {50.0f, 7.8534749f, 2.3560425f}}},
      {"P distributed otherwise",
       10.0f,
       0.9999546f,
       {{50.0f, 7.8534749f, 2.0752895f},
        {100.0f, 6.9173177f, 1.5171582f},
        {100.0f, 6.9173177f, 1.5171582f},
        {50.0f, 7.8534749f, 2.0752895f}}},
      {"without kept exponentials",
       10.0f,
       0.9999546f,
       {{50.0f, 7.8534749f, 2.0752895f}, {100.0f, 6.9173177f, 1.5171582f}},
       false},
  };
  for (const Case& c : cases) {
    auto s = one_plant(4);
    if (!c.kept_terms) s->sol_nutrient_uptake_exp.allocate(0, 0);
    s->bsn_p_uptake_dist = c.p_dist;
    s->bsn_p_uptake_norm = c.p_norm;
    s->hru_phu_frac(1) = 0.2f;
    s->hru_biomass(1) = 2000.0f;
    s->plant_bio_increment = 200.0f;
    for (const Day& d : c.days) {
      SCOPED_TRACE(c.name + ", root " + std::to_string(d.root));
      s->plant_root_depth = d.root;
      s->hru_plant_n(1) = 60.0f;
      s->hru_plant_p(1) = 5.0f;
      s->hru_n_uptake(1) = 0.0f;
      s->hru_p_uptake(1) = 0.0f;
      for (integer ly = 1; ly <= 3; ++ly) {
        s->sol_no3(ly, 1) = 20.0f;
        s->sol_solp(ly, 1) = 5.0f;
      }
      nup(*s);
      npup(*s);
      kHandValues({{"hru_n_uptake", s->hru_n_uptake(1), 8.0f},
                   {"sol_no3 1", s->sol_no3(1, 1), 20.0f - d.n_layer1},
                   {"sol_no3 2", s->sol_no3(2, 1), 20.0f - (8.0f - d.n_layer1)},
                   {"sol_no3 3", s->sol_no3(3, 1), 20.0f},
                   {"hru_p_uptake", s->hru_p_uptake(1), 2.4f},
                   {"sol_solp 1", s->sol_solp(1, 1), 5.0f - d.p_layer1},
                   {"sol_solp 2", s->sol_solp(2, 1), 5.0f - (2.4f - d.p_layer1)},
                   {"sol_solp 3", s->sol_solp(3, 1), 5.0f}});
    }
  }
}

// Nutrient stress from content: x = 200 (a / (o + 0.0001) - 0.5); 0 for x <= 0, x / (x +
// exp(3.535 - 0.02597 x)) below 99, 1 from 99; 1 when the optimum is 0.
TEST(Nuts, StressFromContent) {
  struct Case {
    real actual, optimal, stress;
  };
  const std::vector<Case> cases = {
      {50.0f, 100.0f, 0.0f},       {40.0f, 100.0f, 0.0f},       {60.0f, 100.0f, 0.4950310f},
      {81.0f, 100.0f, 0.9004530f}, {99.5f, 100.0f, 0.9741975f}, {99.6f, 100.0f, 1.0f},
      {100.0f, 100.0f, 1.0f},      {130.0f, 100.0f, 1.0f},      {5.0f, 0.0f, 1.0f},
      {0.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    real stress = -1.0f;
    nuts(c.actual, c.optimal, stress);
    EXPECT_NEAR(stress, c.stress, 5e-6) << c.actual << " of " << c.optimal;
  }
}

// A perennial on a profile whose maximum rooting depth is 0 roots to 0 mm: water, nitrate and
// soluble P come from layer 1 alone, with the whole demand available there, and nothing turns
// into NaN. Water: the 2 mm demand / norm from layer 1's 10 mm. Nitrate: demand
// min(118.53627 - 60, 8) = 8 from layer 1's 20 kg/ha. P: 1.5 x 1.6 = 2.4 from layer 1's 5.
TEST(Uptake, RootlessProfileDrawsOnTheFirstLayer) {
  auto s = one_plant(6);
  s->hru_root_depth_max(1) = 0.0f;
  s->hru_phu_frac(1) = 0.2f;
  s->hru_biomass(1) = 2000.0f;
  s->hru_plant_n(1) = 60.0f;
  s->hru_plant_p(1) = 7.0f;
  s->transp_max_day = 2.0f;
  s->hru_soil_fc(1) = 300.0f;
  set_water(*s, 10.0f, 40.0f, 100.0f);
  for (integer ly = 1; ly <= 3; ++ly) {
    s->sol_no3(ly, 1) = 20.0f;
    s->sol_solp(ly, 1) = 5.0f;
  }
  testing::TrappedFlags flags;
  swu(*s);
  s->plant_bio_increment = 200.0f;
  nup(*s);
  npup(*s);
  EXPECT_STREQ(flags.raised(), "");
  kHandValues({{"plant_root_depth", s->plant_root_depth, 0.0f},
               {"sol_water 1", s->sol_water(1, 1), 10.0f - 2.0f / 0.9999546f},
               {"sol_water 2", s->sol_water(2, 1), 40.0f},
               {"hru_n_uptake", s->hru_n_uptake(1), 8.0f},
               {"hru_plant_n", s->hru_plant_n(1), 68.0f},
               {"sol_no3 1", s->sol_no3(1, 1), 12.0f},
               {"sol_no3 2", s->sol_no3(2, 1), 20.0f},
               {"hru_p_uptake", s->hru_p_uptake(1), 2.4f},
               {"sol_solp 1", s->sol_solp(1, 1), 2.6f},
               {"sol_solp 2", s->sol_solp(2, 1), 5.0f}});
}

// The rootless plant takes just its demand from layer 1 whatever the distribution parameters:
// with parameters of 2 (normaliser 1 - exp(-2) = 0.8646647) nitrate and soluble P still give
// the capped demands, not the demands / 0.8646647. At a day's increase of 200 kg/ha: N 4 x 0.01
// x 200 = 8 (not 9.252), P 1.5 x 4 x 0.002 x 200 = 2.4 (not 2.776); at 75 kg/ha: N 3, P 0.9.
TEST(Uptake, RootlessPlantTakesNoMoreThanItsDemand) {
  struct Case {
    std::string name;
    real increment, n_uptake, p_uptake;
  };
  const std::vector<Case> cases = {{"increase 200", 200.0f, 8.0f, 2.4f},
                                   {"increase 75", 75.0f, 3.0f, 0.9f}};
  for (const Case& c : cases) {
    auto s = one_plant(6);
    s->bsn_n_uptake_dist = 2.0f;
    s->bsn_n_uptake_norm = 0.8646647f;
    s->bsn_p_uptake_dist = 2.0f;
    s->bsn_p_uptake_norm = 0.8646647f;
    s->plant_root_depth = 0.0f;
    s->hru_phu_frac(1) = 0.2f;
    s->hru_biomass(1) = 2000.0f;
    s->hru_plant_n(1) = 60.0f;
    s->hru_plant_p(1) = 7.0f;
    s->plant_bio_increment = c.increment;
    for (integer ly = 1; ly <= 3; ++ly) {
      s->sol_no3(ly, 1) = 20.0f;
      s->sol_solp(ly, 1) = 5.0f;
    }
    nup(*s);
    npup(*s);
    SCOPED_TRACE(c.name);
    kHandValues({{"hru_n_uptake", s->hru_n_uptake(1), c.n_uptake},
                 {"hru_plant_n", s->hru_plant_n(1), 60.0f + c.n_uptake},
                 {"sol_no3 1", s->sol_no3(1, 1), 20.0f - c.n_uptake},
                 {"sol_no3 2", s->sol_no3(2, 1), 20.0f},
                 {"hru_p_uptake", s->hru_p_uptake(1), c.p_uptake},
                 {"hru_plant_p", s->hru_plant_p(1), 7.0f + c.p_uptake},
                 {"sol_solp 1", s->sol_solp(1, 1), 5.0f - c.p_uptake},
                 {"sol_solp 2", s->sol_solp(2, 1), 5.0f}});
  }
}

// In a skipped year (year 1 of one skipped) the plant takes up and fixes as in any other, but
// the basin sums of fixation and P uptake stay 0.
TEST(Uptake, SkippedYearLeavesTheBasinSums) {
  auto legume = one_plant(1);
  legume->year_index = 1;
  legume->hru_phu_frac(1) = 0.4f;
  legume->plant_n_demand = 5.0f;
  legume->hru_n_uptake(1) = 1.0f;
  legume->hru_soil_fc(1) = 100.0f;
  legume->hru_soil_water(1) = 90.0f;
  nfix(*legume);
  EXPECT_NEAR(legume->n_fixed_day, 4.0f, 2e-6);
  EXPECT_EQ(legume->out_bsn_n_fixed, 0.0f);

  auto plant = one_plant(4);
  plant->year_index = 1;
  plant->hru_phu_frac(1) = 0.2f;
  plant->hru_biomass(1) = 2000.0f;
  plant->hru_plant_p(1) = 7.0f;
  plant->plant_bio_increment = 200.0f;
  plant->plant_root_depth = 300.0f;
  plant->sol_solp(2, 1) = 5.0f;
  npup(*plant);
  EXPECT_NEAR(plant->hru_p_uptake(1), 2.4f, 5e-6);
  EXPECT_EQ(plant->out_bsn_p_uptake, 0.0f);
}

}  // namespace
}  // namespace vorn
