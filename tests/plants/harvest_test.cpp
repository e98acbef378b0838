// Harvest and kill, harvest only, and kill of a crop: yields, residue and nutrients worked out
// by hand from the harvest equations, and the balance of every operation: what leaves the
// plant is what the yield removes plus what reaches the surface layer's pools.
#include <gtest/gtest.h>

#include <cmath>

#include "plants/plants.hpp"
#include "tests/plants/operations_support.hpp"

namespace vorn {
namespace {

using testing::operations::Crop;
using testing::operations::grow_crop;
using testing::operations::kForage;
using testing::operations::kGrain;
using testing::operations::kHru;
using testing::operations::kTuber;
using testing::operations::operations_state;

constexpr real kTol = 1e-3f;

// The soil pools of layer 1 and the yield sums an operation may change.
struct Pools {
  real residue, orgn, orgp, pst1, pst2;
  real yield_n, yield_p;  // basin sums, kg/ha of watershed
  real yield_sum, bio_sum, yield_year, bio_year;
  integer count;
};

Pools pools(const ModelState& s, integer year = 1, integer slot = 2) {
  const integer j = kHru;
  return {s.sol_residue(1, j),
          s.sol_orgn_fresh(1, j),
          s.sol_orgp_fresh(1, j),
          s.sol_pst(1, j, 1),
          s.sol_pst(2, j, 1),
          s.bsn_yield_n,
          s.bsn_yield_p,
          s.sched_yield_sum(year, slot, j),
          s.sched_bio_sum(year, slot, j),
          s.hru_yield_year(j),
          s.hru_bio_year(j),
          s.sched_harvest_count(year, slot, j)};
}

// Soil pools that start with some content, so that additions are seen as such.
void stock_soil(ModelState& s) {
  const integer j = kHru;
  s.sol_residue(1, j) = 100.0f;
  s.sol_orgn_fresh(1, j) = 1.0f;
  s.sol_orgp_fresh(1, j) = 0.5f;
  s.sol_pst(1, j, 1) = 0.1f;
  s.sol_pst(2, j, 1) = 0.2f;
}

// The crop is ended with every plant value at its start.
void expect_crop_ended(const ModelState& s) {
  const integer j = kHru;
  EXPECT_EQ(s.hru_plant_growing(j), 0);
  EXPECT_EQ(s.hru_dormant(j), 0);
  EXPECT_EQ(s.hru_biomass(j), 0.0f);
  EXPECT_EQ(s.hru_plant_n(j), 0.0f);
  EXPECT_EQ(s.hru_plant_p(j), 0.0f);
  EXPECT_EQ(s.hru_stress_water(j), 1.0f);
  EXPECT_EQ(s.hru_lai(j), 0.0f);
  EXPECT_EQ(s.hru_harvest_index(j), 0.0f);
  EXPECT_EQ(s.hru_phu_frac(j), 0.0f);
  EXPECT_EQ(s.hru_pst_foliage(1, j), 0.0f);
  EXPECT_EQ(s.hru_pst_foliage(2, j), 0.0f);
}

// HRU 1 shares the pools' arrays and must not be touched.
void expect_hru1_untouched(const ModelState& s) {
  EXPECT_EQ(s.sol_residue(1, 1), 0.0f);
  EXPECT_EQ(s.sol_orgn_fresh(1, 1), 0.0f);
  EXPECT_EQ(s.sol_pst(1, 1, 1), 0.0f);
  EXPECT_EQ(s.hru_harv_index(1), 1);
}

// ---------------------------------------------------------------------------------------
// Harvest and kill

// A grain of 5000 kg/ha with 20 % roots and the slot's target harvest index 0.4: yield
// 0.8 x 5000 x 0.4 = 1600, residue 0.8 x 0.6 x 5000 = 2400; yield N 1600 x 0.02 = 32 of the
// plant's 60 (28 to the soil), yield P 1600 x 0.004 = 6.4 of 8 (1.6 to the soil); the cut takes
// 0.4 of the foliage pesticide and the rest falls to the soil.
TEST(Harvkillop, GrainWithATargetHarvestIndexHandWorked) {
  auto s = operations_state();
  ModelState& m = *s;
  stock_soil(m);
  grow_crop(m, Crop{});
  m.sched_hi_target(1, 2, kHru) = 0.4f;
  const Pools before = pools(m);

  harvkillop(m);

  const Pools after = pools(m);
  EXPECT_NEAR(after.residue - before.residue, 2400.0f, 0.01f);
  EXPECT_NEAR(after.orgn - before.orgn, 28.0f, kTol);
  EXPECT_NEAR(after.orgp - before.orgp, 1.6f, kTol);
  EXPECT_NEAR(after.pst1 - before.pst1, 1.2f, 1e-5f);  // 2.0 x (1 - 0.4)
  EXPECT_NEAR(after.pst2 - before.pst2, 0.3f, 1e-5f);  // 0.5 x (1 - 0.4)
  EXPECT_NEAR(after.yield_n - before.yield_n, 32.0f * 0.25f, kTol);
  EXPECT_NEAR(after.yield_p - before.yield_p, 6.4f * 0.25f, kTol);
  EXPECT_NEAR(after.yield_sum, 1600.0f, 0.01f);
  EXPECT_NEAR(after.bio_sum, 5000.0f, 0.01f);
  EXPECT_NEAR(after.yield_year, 1.6f, 1e-5f);
  EXPECT_NEAR(after.bio_year, 5.0f, 1e-5f);
  EXPECT_EQ(after.count, 1);
  expect_crop_ended(m);
  expect_hru1_untouched(m);
}

// Conservation for every kind of crop: the plant's N and P leave as yield or reach the fresh
// organic pools of layer 1; the above-ground biomass (all of it for a relative-yield crop)
// leaves as yield or residue; the foliage pesticide is cut or falls to the soil.
TEST(Harvkillop, WhatLeavesThePlantArrivesInYieldOrSoil) {
  struct Case {
    const char* name;
    integer plant;
    real target, et, pet;
    real biomass, root_frac, plant_n, plant_p;
    real expect_yield;      // kg/ha, worked out by hand
    real expect_cut_share;  // of the foliage pesticide
  } cases[] = {
      // 0.8 x 5000 x 0.4
      {"grain, target 0.4", kGrain, 0.4f, 0.0f, 0.0f, 5000.0f, 0.2f, 60.0f, 8.0f, 1600.0f, 0.4f},
      // Potential ET under 10 mm: w = 100, H = 0.25 x 100 / (100 + e^-2.7) + 0.2 = 0.44983
      {"grain, no water deficit", kGrain, 0.0f, 5.0f, 8.0f, 5000.0f, 0.2f, 60.0f, 8.0f,
       4000.0f * 0.4498321f, 0.4498321f},
      // Yield N 0.02 x 1600 = 32 is more than the plant's 20: the yield takes all of it.
      {"grain short of N", kGrain, 0.4f, 0.0f, 0.0f, 5000.0f, 0.2f, 20.0f, 2.0f, 1600.0f, 0.4f},
      // Relative yield, H = 1.2: 2200 x 1.2 / 2.2 = 1200; the whole foliage is cut.
      {"tuber, target 1.2", kTuber, 1.2f, 0.0f, 0.0f, 2200.0f, 0.3f, 30.0f, 4.0f, 1200.0f, 1.0f},
      // Forage: computed index 0.9 (the minimum is 0.9 too): 0.75 x 4000 x 0.9 = 2700.
      {"forage", kForage, 0.0f, 300.0f, 400.0f, 4000.0f, 0.25f, 50.0f, 6.0f, 2700.0f, 0.9f},
      // A target of 1.5 would yield 0.8 x 5000 x 1.5 = 6000 of a 4000 kg/ha shoot: the yield is
      // the whole shoot, no residue; yield N min(80, 60) is all the plant's N.
      {"grain, target above 1", kGrain, 1.5f, 0.0f, 0.0f, 5000.0f, 0.2f, 60.0f, 8.0f, 4000.0f,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    stock_soil(m);
    Crop crop;
    crop.plant = c.plant;
    crop.biomass = c.biomass;
    crop.root_frac = c.root_frac;
    crop.plant_n = c.plant_n;
    crop.plant_p = c.plant_p;
    crop.harvest_index = c.plant == kForage ? 0.9f : 0.45f;
    grow_crop(m, crop);
    m.sched_hi_target(1, 2, kHru) = c.target;
    m.hru_et_since_plant(kHru) = c.et;
    m.hru_pet_since_plant(kHru) = c.pet;
    const Pools before = pools(m);

    harvkillop(m);

    const Pools after = pools(m);
    const real yield = after.yield_sum;
    EXPECT_NEAR(yield, c.expect_yield, 0.05f);
    const real residue = after.residue - before.residue;
    // Roots go to no pool, except that a relative-yield crop's residue holds them.
    const real above = c.plant == kTuber ? c.biomass : (1.0f - c.root_frac) * c.biomass;
    EXPECT_NEAR(yield + residue, above, 0.05f);
    const real yield_n = (after.yield_n - before.yield_n) / 0.25f;
    const real yield_p = (after.yield_p - before.yield_p) / 0.25f;
    EXPECT_NEAR(yield_n, std::fmin(yield * m.crop_yield_n_frac(c.plant), c.plant_n), kTol);
    EXPECT_NEAR(yield_n + (after.orgn - before.orgn), c.plant_n, kTol);
    EXPECT_NEAR(yield_p + (after.orgp - before.orgp), c.plant_p, kTol);
    EXPECT_NEAR(after.pst1 - before.pst1, 2.0f * (1.0f - c.expect_cut_share), 1e-5f);
    EXPECT_NEAR(after.pst2 - before.pst2, 0.5f * (1.0f - c.expect_cut_share), 1e-5f);
    expect_crop_ended(m);
  }
}

// The water-deficit harvest index, seen through the yield 0.8 x 5000 x H of a grain whose
// own index is 0.45 (potential 0.5, water-stressed minimum 0.2):
// H = (0.45 - 0.2) w / (w + exp(6.13 - 0.0883 w)) + 0.2, w = 100 ET / PET.
TEST(Harvkillop, WaterDeficitHarvestIndex) {
  struct Case {
    const char* name;
    real et, pet, own_index, target, expect_h;
  } cases[] = {
      // Under 10 mm of potential ET, w = 100.
      {"ET 5 of 8 mm", 5.0f, 8.0f, 0.45f, 0.0f, 0.4498321f},
      // From 10 mm of potential ET on the ratio counts: w = 50,
      // 0.25 x 50 / (50 + e^1.715) + 0.2.
      {"ET 5 of exactly 10 mm", 5.0f, 10.0f, 0.45f, 0.0f, 0.4249955f},
      // No ET at all: the water-stressed minimum.
      {"no ET of 20 mm", 0.0f, 20.0f, 0.45f, 0.0f, 0.2f},
      // w = 75: 0.25 x 75 / (75 + e^-0.4925) + 0.2.
      {"ET 300 of 400 mm", 300.0f, 400.0f, 0.45f, 0.0f, 0.4479795f},
      // Own index 0.7: 0.5 x 100 / (100 + e^-2.7) + 0.2 = 0.6997, cut to the potential 0.5.
      {"above the potential", 5.0f, 8.0f, 0.7f, 0.0f, 0.5f},
      // A target is used as it is, even above the potential.
      {"target above the potential", 0.0f, 20.0f, 0.45f, 0.7f, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    Crop crop;
    crop.harvest_index = c.own_index;
    grow_crop(*s, crop);
    s->hru_et_since_plant(kHru) = c.et;
    s->hru_pet_since_plant(kHru) = c.pet;
    s->sched_hi_target(1, 2, kHru) = c.target;
    harvkillop(*s);
    EXPECT_NEAR(s->sched_yield_sum(1, 2, kHru), 4000.0f * c.expect_h, 0.01f);
  }
}

// In the skipped years the crop is harvested into the soil all the same, but no sum moves.
TEST(Harvkillop, SkippedYearsMoveMassButNoSum) {
  auto s = operations_state();
  ModelState& m = *s;
  m.year_index = 1;
  grow_crop(m, Crop{});
  m.sched_hi_target(1, 2, kHru) = 0.4f;
  harvkillop(m);
  EXPECT_NEAR(m.sol_residue(1, kHru), 2400.0f, 0.01f);
  EXPECT_NEAR(m.sol_orgn_fresh(1, kHru), 28.0f, kTol);
  EXPECT_EQ(m.bsn_yield_n, 0.0f);
  EXPECT_EQ(m.bsn_yield_p, 0.0f);
  EXPECT_EQ(m.sched_yield_sum(1, 2, kHru), 0.0f);
  EXPECT_EQ(m.sched_bio_sum(1, 2, kHru), 0.0f);
  EXPECT_EQ(m.hru_yield_year(kHru), 0.0f);
  EXPECT_EQ(m.hru_bio_year(kHru), 0.0f);
  EXPECT_EQ(m.sched_harvest_count(1, 2, kHru), 0);
  expect_crop_ended(m);
}

// The N target of the next automatic fertilisation: the above-ground biomass times the day's
// optimal N fraction and the HRU's factor, 0.8 x 5000 x 0.015 x 1.25 = 75 kg N/ha, stored at
// the crop slot and handed to slot 2 from slot 1, to slot c - 1 from any later slot c.
TEST(Harvkillop, NitrogenTargetGoesToTheSlotAndItsNeighbour) {
  struct Case {
    integer slot;
    integer neighbour;
  } cases[] = {{1, 2}, {2, 1}, {3, 2}, {4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    auto s = operations_state();
    ModelState& m = *s;
    Crop crop;
    crop.slot = c.slot;
    grow_crop(m, crop);
    m.hru_plant_n_opt(kHru) = 0.015f;
    harvkillop(m);
    for (integer k = 1; k <= 4; ++k) {
      const real expect = k == c.slot || k == c.neighbour ? 75.0f : 0.0f;
      EXPECT_NEAR(m.sched_n_target_last(1, k, kHru), expect, kTol) << "slot " << k;
      EXPECT_EQ(m.sched_n_target_last(2, k, kHru), 0.0f);
    }
  }
}

// Each operation kind sets the curve number from its own array at its own slot: the
// harvest-and-kill value of slot 2 is 65, while the planting and tillage curve numbers of slot
// 2 (80 and 70) are not the harvest's.
TEST(Harvkillop, SetsTheCurveNumberOfItsOwnSlot) {
  struct Case {
    const char* name;
    real harvkill_cn;
    real expect_cn1, expect_cn3;
  } cases[] = {
      // CN1 = 65 - 20 x 35 / (35 + exp(2.533 - 0.0636 x 35)), CN3 = 65 exp(0.006729 x 35).
      {"harvest curve number 65", 65.0f, 45.7477f, 82.2614f},
      {"none given", 0.0f, 11.0f, 33.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    grow_crop(m, Crop{});
    m.hru_cn1(kHru) = 11.0f;
    m.hru_cn3(kHru) = 33.0f;
    m.sched_plant_cn2(1, 2, kHru) = 80.0f;
    m.sched_till_cn2(1, 2, kHru) = 70.0f;
    m.sched_harvkill_cn2(1, 2, kHru) = c.harvkill_cn;
    m.sched_harvkill_cn2(1, 1, kHru) = 55.0f;  // another slot's
    harvkillop(m);
    EXPECT_NEAR(m.hru_cn1(kHru), c.expect_cn1, 0.01f);
    EXPECT_NEAR(m.hru_cn3(kHru), c.expect_cn3, 0.01f);
    EXPECT_EQ(m.hru_cn1(1), 0.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Harvest only

// A cutting of a grain of 5000 kg/ha (20 % roots) with the override 0.4 and efficiency 0.6:
// cut 0.8 x 5000 x 0.4 = 1600, yield 960, clippings 640. Overridden, the N and P fractions are
// the plant's optimal ones, 0.015 and 0.002: yield N 14.4, clippings N 9.6; yield P 1.92,
// clippings P 1.28. The plant keeps 3400 kg/ha (share 0.68) with its 1000 kg/ha of roots.
TEST(Harvestop, CuttingWithOverrideAndEfficiencyHandWorked) {
  auto s = operations_state();
  ModelState& m = *s;
  stock_soil(m);
  grow_crop(m, Crop{});
  m.hru_plant_n_opt(kHru) = 0.015f;
  m.hru_plant_p_opt(kHru) = 0.002f;
  m.sched_hi_override(1, 1, kHru) = 0.4f;
  m.sched_harvest_eff(1, 1, kHru) = 0.6f;
  const Pools before = pools(m);

  harvestop(m);

  const Pools after = pools(m);
  EXPECT_NEAR(after.residue - before.residue, 640.0f, 0.01f);
  EXPECT_NEAR(after.orgn - before.orgn, 9.6f, kTol);
  EXPECT_NEAR(after.orgp - before.orgp, 1.28f, kTol);
  EXPECT_NEAR(m.hru_plant_n(kHru), 60.0f - 14.4f - 9.6f, kTol);
  EXPECT_NEAR(m.hru_plant_p(kHru), 8.0f - 1.92f - 1.28f, kTol);
  EXPECT_NEAR((after.yield_n - before.yield_n) / 0.25f, 14.4f, kTol);
  EXPECT_NEAR((after.yield_p - before.yield_p) / 0.25f, 1.92f, kTol);
  // The yield sums hold yield and clippings, and the standing biomass.
  EXPECT_NEAR(after.yield_sum, 1600.0f, 0.01f);
  EXPECT_NEAR(after.yield_year, 1.6f, 1e-5f);
  EXPECT_NEAR(after.bio_sum, 5000.0f, 0.01f);
  EXPECT_NEAR(after.bio_year, 5.0f, 1e-5f);
  EXPECT_EQ(after.count, 0);
  // Foliage pesticide: the cut takes 0.4, of which the clippings' 0.4 share reaches the soil.
  EXPECT_NEAR(after.pst1 - before.pst1, 2.0f * 0.4f * 0.4f, 1e-5f);
  EXPECT_NEAR(m.hru_pst_foliage(1, kHru), 1.2f, 1e-5f);
  EXPECT_NEAR(after.pst2 - before.pst2, 0.5f * 0.4f * 0.4f, 1e-5f);
  EXPECT_NEAR(m.hru_pst_foliage(2, kHru), 0.3f, 1e-5f);
  // The plant grows on, smaller.
  EXPECT_EQ(m.hru_plant_growing(kHru), 1);
  EXPECT_NEAR(m.hru_biomass(kHru), 3400.0f, 0.01f);
  EXPECT_NEAR(m.hru_lai(kHru), 3.0f * 0.68f, 1e-5f);
  EXPECT_NEAR(m.hru_phu_frac(kHru), 0.6f * 0.68f, 1e-5f);
  EXPECT_NEAR(m.hru_root_frac(kHru), 1000.0f / 3400.0f, 1e-6f);
  EXPECT_NEAR(m.hru_biomass(kHru) * m.hru_root_frac(kHru), 1000.0f, 0.01f);
  EXPECT_EQ(m.hru_harv_index(kHru), 2);
  expect_hru1_untouched(m);
}

// Conservation of every cutting: the plant's loss of N, P and biomass is the yield plus what
// reaches layer 1, and the foliage pesticide lost is the yield's share plus the soil's.
TEST(Harvestop, WhatLeavesThePlantArrivesInYieldOrSoil) {
  struct Case {
    const char* name;
    real override_index, efficiency;
    real plant_n;
    real expect_cut;  // yield + clippings, kg/ha
  } cases[] = {
      // Database fractions: H = 0.25 x 100 / (100 + e^-2.7) + 0.2 = 0.44983; cut 4000 H.
      {"computed index, efficiency 1", 0.0f, 1.0f, 60.0f, 4000.0f * 0.4498321f},
      {"computed index, efficiency 0.6", 0.0f, 0.6f, 60.0f, 4000.0f * 0.4498321f},
      // The yield wants 0.015 x 960 = 14.4 kg N of the plant's 10: it takes all, clippings none.
      {"yield takes more N than the plant holds", 0.4f, 0.6f, 10.0f, 1600.0f},
      {"override, efficiency 0.6", 0.4f, 0.6f, 60.0f, 1600.0f},
      // 0.8 x 5000 x 1.5 = 6000 is more than the 4000 kg/ha shoot: the cut is the shoot, 2400
      // yield and 1600 clippings; the roots stay.
      {"override above 1 cuts the whole shoot", 1.5f, 0.6f, 60.0f, 4000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    stock_soil(m);
    Crop crop;
    crop.plant_n = c.plant_n;
    grow_crop(m, crop);
    m.hru_et_since_plant(kHru) = 5.0f;
    m.hru_pet_since_plant(kHru) = 8.0f;
    m.hru_plant_n_opt(kHru) = 0.015f;
    m.hru_plant_p_opt(kHru) = 0.002f;
    m.sched_hi_override(1, 1, kHru) = c.override_index;
    m.sched_harvest_eff(1, 1, kHru) = c.efficiency;
    const Pools before = pools(m);
    const real foliage_before = m.hru_pst_foliage(1, kHru);

    harvestop(m);

    const Pools after = pools(m);
    const real cut = 5000.0f - m.hru_biomass(kHru);
    EXPECT_NEAR(cut, c.expect_cut, 0.05f);
    EXPECT_NEAR(after.yield_sum, cut, 0.05f);
    const real clippings = after.residue - before.residue;
    EXPECT_NEAR(clippings, (1.0f - c.efficiency) * cut, 0.05f);
    const real yield_n = (after.yield_n - before.yield_n) / 0.25f;
    const real yield_p = (after.yield_p - before.yield_p) / 0.25f;
    EXPECT_NEAR(c.plant_n - m.hru_plant_n(kHru), yield_n + (after.orgn - before.orgn), kTol);
    EXPECT_NEAR(8.0f - m.hru_plant_p(kHru), yield_p + (after.orgp - before.orgp), kTol);
    if (c.plant_n == 10.0f) {
      EXPECT_NEAR(yield_n, 10.0f, kTol);
      EXPECT_EQ(after.orgn, before.orgn);
      EXPECT_EQ(m.hru_plant_n(kHru), 0.0f);
    }
    // Foliage: what it lost is the cut; the soil got the clippings' share of that.
    const real foliage_cut = foliage_before - m.hru_pst_foliage(1, kHru);
    EXPECT_NEAR(after.pst1 - before.pst1, (1.0f - c.efficiency) * foliage_cut, 1e-5f);
  }
}

// A cutting that leaves no biomass: biomass, leaf area and heat units go to 0 and the root
// fraction keeps its value (the remaining biomass, 0, gives none); a plant of 0.001 kg/ha or
// less is simply cleared.
TEST(Harvestop, CuttingThatLeavesNothingKeepsTheRootFraction) {
  struct Case {
    const char* name;
    real biomass, override_index, root_frac;
  } cases[] = {
      // Cut 1 x 5000 x 1 = 5000: a plant without roots is cut whole.
      {"override 1 of a plant without roots", 5000.0f, 1.0f, 0.0f},
      {"a plant of 0.001 kg/ha", 0.001f, 0.4f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    Crop crop;
    crop.biomass = c.biomass;
    crop.root_frac = c.root_frac;
    grow_crop(m, crop);
    m.hru_plant_n_opt(kHru) = 0.015f;
    m.hru_plant_p_opt(kHru) = 0.002f;
    m.sched_hi_override(1, 1, kHru) = c.override_index;
    m.sched_harvest_eff(1, 1, kHru) = 1.0f;
    harvestop(m);
    EXPECT_EQ(m.hru_biomass(kHru), 0.0f);
    EXPECT_EQ(m.hru_lai(kHru), 0.0f);
    EXPECT_EQ(m.hru_phu_frac(kHru), 0.0f);
    EXPECT_EQ(m.hru_root_frac(kHru), c.root_frac);
    EXPECT_TRUE(std::isfinite(m.hru_plant_n(kHru)));
    EXPECT_GE(m.hru_plant_n(kHru), 0.0f);
    EXPECT_EQ(m.hru_harv_index(kHru), 2);
    // The foliage cannot give more pesticide than it holds, whatever the index.
    EXPECT_LE(m.sol_pst(1, kHru, 1), 2.0f);
  }
}

// An override above 1 with clippings: the soil gets the clippings' share of what the foliage
// held, never more pesticide than the foliage had.
TEST(Harvestop, OverrideAboveOneCutsAtMostTheFoliage) {
  auto s = operations_state();
  ModelState& m = *s;
  grow_crop(m, Crop{});
  m.hru_plant_n_opt(kHru) = 0.015f;
  m.hru_plant_p_opt(kHru) = 0.002f;
  m.sched_hi_override(1, 1, kHru) = 3.0f;
  m.sched_harvest_eff(1, 1, kHru) = 0.0f;
  harvestop(m);
  EXPECT_NEAR(m.sol_pst(1, kHru, 1), 2.0f, 1e-6f);
  EXPECT_EQ(m.hru_pst_foliage(1, kHru), 0.0f);
  EXPECT_NEAR(m.sol_pst(2, kHru, 1), 0.5f, 1e-6f);
}

// Before the end of the skipped years a cutting changes the plant and the soil, no sum.
TEST(Harvestop, SkippedYearsMoveMassButNoSum) {
  auto s = operations_state();
  ModelState& m = *s;
  m.year_index = 1;
  grow_crop(m, Crop{});
  m.hru_plant_n_opt(kHru) = 0.015f;
  m.sched_hi_override(1, 1, kHru) = 0.4f;
  m.sched_harvest_eff(1, 1, kHru) = 0.6f;
  harvestop(m);
  EXPECT_NEAR(m.sol_residue(1, kHru), 640.0f, 0.01f);
  EXPECT_NEAR(m.hru_biomass(kHru), 3400.0f, 0.01f);
  EXPECT_EQ(m.bsn_yield_n, 0.0f);
  EXPECT_EQ(m.sched_yield_sum(1, 2, kHru), 0.0f);
  EXPECT_EQ(m.sched_bio_sum(1, 2, kHru), 0.0f);
  EXPECT_EQ(m.hru_yield_year(kHru), 0.0f);
  EXPECT_EQ(m.hru_bio_year(kHru), 0.0f);
}

// ---------------------------------------------------------------------------------------
// Kill

// A plant of 5000 kg/ha with 30 % roots leaves 3500 kg/ha of residue; all its N and P and its
// foliage pesticide reach layer 1.
TEST(Killop, EverythingAboveGroundBecomesResidue) {
  struct Case {
    const char* name;
    integer year_index;
    integer expect_count;
  } cases[] = {{"after the skipped years", 2, 1}, {"in a skipped year", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = operations_state();
    ModelState& m = *s;
    m.year_index = c.year_index;
    stock_soil(m);
    Crop crop;
    crop.root_frac = 0.3f;
    grow_crop(m, crop);
    const Pools before = pools(m);
    killop(m);
    const Pools after = pools(m);
    EXPECT_NEAR(after.residue - before.residue, 3500.0f, 0.01f);
    EXPECT_NEAR(after.orgn - before.orgn, 60.0f, kTol);
    EXPECT_NEAR(after.orgp - before.orgp, 8.0f, kTol);
    EXPECT_NEAR(after.pst1 - before.pst1, 2.0f, 1e-5f);
    EXPECT_NEAR(after.pst2 - before.pst2, 0.5f, 1e-5f);
    EXPECT_EQ(after.count, c.expect_count);
    EXPECT_EQ(after.yield_sum, 0.0f);
    EXPECT_EQ(after.bio_sum, 0.0f);
    EXPECT_EQ(after.yield_n, 0.0f);
    expect_crop_ended(m);
    expect_hru1_untouched(m);
  }
}

// A kill after a harvest and kill on the same day counts once more and moves nothing.
TEST(Killop, AfterAHarvestAndKillOnlyCounts) {
  auto s = operations_state();
  ModelState& m = *s;
  grow_crop(m, Crop{});
  m.sched_hi_target(1, 2, kHru) = 0.4f;
  harvkillop(m);
  const Pools before = pools(m);
  killop(m);
  const Pools after = pools(m);
  EXPECT_EQ(after.count, 2);
  EXPECT_EQ(after.residue, before.residue);
  EXPECT_EQ(after.orgn, before.orgn);
  EXPECT_EQ(after.orgp, before.orgp);
  EXPECT_EQ(after.pst1, before.pst1);
  expect_crop_ended(m);
}

}  // namespace
}  // namespace vorn
