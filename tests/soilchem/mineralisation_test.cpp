// Mineralisation of a soil column: humus exchange and mineralisation, residue decay and
// denitrification in warm layers against values worked out from the rate equations, nothing in
// frozen ones, the surface layer driven by the layer below, and the column's N and P kept
// apart from the nitrate denitrified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/soilchem/transformation_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::Expected;
using testing::kColumn;
using testing::LayerPools;

// Fluxes of a few 1e-4 kg/ha and pools of hundreds, each within a few single-precision
// roundings of its own size.
constexpr testing::ValueCheck expect_close{2e-6, 1e-9};

// Rate factors of a layer at 20 deg C with 30 mm of water over 25 mm at field capacity:
// water factor 1.2, temperature factor 0.9 x 20 / (20 + exp(3.69)) + 0.1 = 0.39977593,
// csf = sqrt(1.2 x 0.39977593) = 0.69262625. At 15 deg C with 20 mm over 40 mm: 0.5,
// 0.9 x 15 / (15 + exp(5.25)) + 0.1 = 0.16567225, csf = 0.28781266.

TEST(Nminrl, WarmWetLayerMineralisesAndDenitrifiesWhileFrozenLayersRest) {
  auto s = testing::soil_column();
  // Layer 1 is warm but driven by layer 2, which is frozen.
  testing::set_climate(*s, 1, 25.0f, 5.0f, 5.0f);
  testing::set_climate(*s, 2, -1.0f, 30.0f, 25.0f);
  testing::set_climate(*s, 3, 20.0f, 30.0f, 25.0f);
  const LayerPools top{.no3 = 4.0f,
                       .orgn_active = 1.0f,
                       .orgn_stable = 60.0f,
                       .orgn_fresh = 3.0f,
                       .orgp = 12.0f,
                       .orgp_fresh = 0.5f,
                       .solp = 2.0f,
                       .residue = 1500.0f};
  const LayerPools frozen{.no3 = 9.0f,
                          .orgn_active = 5.0f,
                          .orgn_stable = 100.0f,
                          .orgn_fresh = 1.0f,
                          .orgp = 20.0f,
                          .orgp_fresh = 0.2f,
                          .solp = 3.0f,
                          .residue = 400.0f};
  testing::set_pools(*s, 1, top);
  testing::set_pools(*s, 2, frozen);
  testing::set_pools(
      *s, 3,
      {.no3 = 20.0f, .orgn_active = 3.0f, .orgn_stable = 140.0f, .orgp = 50.0f, .solp = 5.0f});
  for (integer k = 1; k <= 3; ++k) s->sol_org_carbon(k, kColumn) = 1.5f;

  nminrl(*s);

  EXPECT_TRUE(testing::pools(*s, 1) == top);
  EXPECT_TRUE(testing::pools(*s, 2) == frozen);
  // Layer 3: exchange 1e-5 x (3 x 49 - 140) = 7e-5 to the stable pool; mineralised N
  // 0.69262625 x 0.0003 x 2.99993 = 6.2334908e-4, P 1.4 x that x 50 / 143 = 3.0513591e-4;
  // denitrified (20 + 6.2334908e-4) x (1 - exp(-1.4 x 0.39977593 x 1.5)) = 11.36207994.
  const LayerPools l3 = testing::pools(*s, 3);
  expect_close({
      {"stable", l3.orgn_stable, 140.00007},
      {"active", l3.orgn_active, 2.99930665092},
      {"nitrate", l3.no3, 8.63854341060},
      {"humus P", l3.orgp, 49.99969486409},
      {"soluble P", l3.solp, 5.00030513591},
      {"minn_humus_day", s->minn_humus_day, 6.2334908e-4},
      {"n_act_to_sta_day", s->n_act_to_sta_day, 7.0e-5},
      {"minp_humus_day", s->minp_humus_day, 3.0513591e-4},
      {"denitrif_day", s->denitrif_day, 11.36207994},
      {"out_bsn_humus_min_n", s->out_bsn_humus_min_n, 0.5 * 6.2334908e-4},
      {"out_bsn_act_to_sta_n", s->out_bsn_act_to_sta_n, 0.5 * 7.0e-5},
      {"out_bsn_humus_min_p", s->out_bsn_humus_min_p, 0.5 * 3.0513591e-4},
      {"out_bsn_denitrif", s->out_bsn_denitrif, 0.5 * 11.36207994},
  });
  EXPECT_EQ(s->minn_fresh_day, 0.0f);
  EXPECT_EQ(s->minp_fresh_day, 0.0f);
  EXPECT_EQ(s->out_bsn_minn_fresh, 0.0f);
}

TEST(Nminrl, ResidueDecaysInTheTopTwoLayersWithTheSurfaceDrivenByTheLayerBelow) {
  auto s = testing::soil_column();
  // Layer 1 is frozen and dry itself, but takes layer 2's 15 deg C and water factor 0.5 (below
  // the denitrification threshold). Layer 3 at exactly 0 deg C is frozen.
  testing::set_climate(*s, 1, -3.0f, 0.0f, 5.0f);
  testing::set_climate(*s, 2, 15.0f, 20.0f, 40.0f);
  testing::set_climate(*s, 3, 0.0f, 200.0f, 100.0f);
  // Layer 1 without residue: the residue and fresh P pools are raised to 1e-6 and decay from
  // there, the fresh N released is taken before its floor (none).
  const LayerPools common{
      .no3 = 10.0f, .orgn_active = 2.0f, .orgn_stable = 120.0f, .orgp = 30.0f, .solp = 4.0f};
  LayerPools l2 = common;
  l2.residue = 2000.0f;
  l2.orgn_fresh = 10.0f;
  l2.orgp_fresh = 1.5f;
  testing::set_pools(*s, 1, common);
  testing::set_pools(*s, 2, l2);
  const LayerPools deep{
      .no3 = 30.0f, .orgn_active = 4.0f, .orgn_stable = 300.0f, .orgp = 40.0f, .solp = 6.0f};
  testing::set_pools(*s, 3, deep);
  for (integer k = 1; k <= 3; ++k) s->sol_org_carbon(k, kColumn) = 1.0f;

  nminrl(*s);

  // Both layers: exchange 1e-5 x (2 x 49 - 120) = -2.2e-4 (stable to active), mineralised N
  // 0.28781266 x 0.0003 x 2.00022 = 1.7270659e-4 and P 1.4 x that x 30 / 122 = 5.9456367e-5.
  // Layer 2: residue carbon 1160 kg/ha; C:N 1160 / 20.00017 = 57.9995, factor 0.40061832;
  // C:P 1160 / 5.50006 = 210.907, factor 0.96291311; decay rate 0.05 x 0.40061832 x
  // 0.28781266 = 0.0057651512.
  // Layer 1: C:N and C:P 0, both factors 1.99971, decay rate 0.05 x 0.28781266.
  const double decr1 = 0.05 * 0.28781265873;
  const LayerPools l1 = testing::pools(*s, 1);
  const LayerPools r2 = testing::pools(*s, 2);
  testing::expect_values({
      {"layer 1 stable", l1.orgn_stable, 119.99978},
      {"layer 1 active", l1.orgn_active, 2.00004729341},
      {"layer 1 nitrate", l1.no3, 10.00017270659},
      {"layer 1 humus P", l1.orgp, 29.99994054651},
      {"layer 1 soluble P", l1.solp, 4.00005946788},
      {"layer 2 active", r2.orgn_active, 2.01157759589},
      {"layer 2 nitrate", r2.no3, 10.04629391652},
      {"layer 2 humus P", r2.orgp, 30.00167008901},
      {"layer 2 soluble P", r2.solp, 4.00697763786},
      {"layer 2 residue", r2.residue, 1988.46969751705},
      {"layer 2 fresh N", r2.orgn_fresh, 9.94234848759},
      {"layer 2 fresh P", r2.orgp_fresh, 1.49135227314},
  });
  expect_close({
      {"layer 1 residue", l1.residue, 1e-6 * (1.0 - decr1)},
      {"layer 1 fresh N", l1.orgn_fresh, 1e-6},
      {"layer 1 fresh P", l1.orgp_fresh, 1e-6 * (1.0 - decr1)},
      {"minn_fresh_day", s->minn_fresh_day, 0.0576515124},
      {"minp_fresh_day", s->minp_fresh_day, 0.0086477269 + 1e-6 * decr1},
      {"minn_humus_day", s->minn_humus_day, 2.0 * 1.7270659e-4},
      {"n_act_to_sta_day", s->n_act_to_sta_day, 2.0 * -2.2e-4},
      {"minp_humus_day", s->minp_humus_day, 2.0 * 5.9456367e-5},
      {"out_bsn_minn_fresh", s->out_bsn_minn_fresh, 0.5 * 0.0576515124},
  });
  EXPECT_EQ(s->denitrif_day, 0.0f);
  EXPECT_TRUE(testing::pools(*s, 3) == deep);
}

TEST(Nminrl, SurfaceLayerDenitrifiesWithTheWaterBelowAndItsOwnCarbon) {
  auto s = testing::soil_column();
  // Layer 1 is dry, layer 2 wet (water factor 1.2 at 20 deg C); layer 3 dry mineralises at the
  // floor water factor 0.05 and does not denitrify.
  testing::set_climate(*s, 1, 20.0f, 0.0f, 5.0f);
  testing::set_climate(*s, 2, 20.0f, 30.0f, 25.0f);
  testing::set_climate(*s, 3, 20.0f, 0.0f, 100.0f);
  testing::set_pools(
      *s, 1, {.no3 = 8.0f, .orgn_active = 1.0f, .orgn_stable = 60.0f, .orgp = 12.0f, .solp = 2.0f});
  testing::set_pools(*s, 2,
                     {.no3 = 10.0f,
                      .orgn_active = 2.0f,
                      .orgn_stable = 120.0f,
                      .orgn_fresh = 3.0f,
                      .orgp = 30.0f,
                      .orgp_fresh = 0.6f,
                      .solp = 4.0f,
                      .residue = 500.0f});
  testing::set_pools(
      *s, 3, {.no3 = 6.0f, .orgn_active = 1.5f, .orgn_stable = 80.0f, .orgp = 20.0f, .solp = 3.0f});
  s->sol_org_carbon(1, kColumn) = 2.0f;
  s->sol_org_carbon(2, kColumn) = 0.5f;
  s->sol_org_carbon(3, kColumn) = 0.4f;

  nminrl(*s);

  // Layer 1 keeps (8 + 2.0781073e-4) x exp(-1.4 x 0.39977593 x 2.0) of its nitrate, layer 2
  // (10 + 4.1562146e-4 + 0.8 x 0.10389394) x exp(-1.4 x 0.39977593 x 0.5).
  // Layer 3: csf = sqrt(0.05 x 0.39977593) = 0.14138174; mineralised 0.14138174 x 0.0003 x
  // 1.500065 = 6.362454e-5.
  testing::expect_values({
      {"layer 1 nitrate", s->sol_no3(1, kColumn), 2.61194435123},
      {"layer 2 nitrate", s->sol_no3(2, kColumn), 7.62216403403},
      {"layer 2 residue", s->sol_residue(2, kColumn), 482.68434380342},
      {"layer 3 nitrate", s->sol_no3(3, kColumn), 6.00006362454},
      {"layer 3 active", s->sol_orgn_active(3, kColumn), 1.50000137546},
  });
  expect_close({{"denitrif_day", s->denitrif_day, 5.38826345950 + 2.46136673717}});
}

TEST(Nminrl, ResidueDecayCoefficientOfTheCropOrTheBasinDefault) {
  struct Case {
    const char* what;
    integer rotation_years;
    integer plant;
    double coefficient;  // 1/day
  };
  const std::vector<Case> cases = {
      {"plant 1 of the schedule", 1, 1, 0.05},
      {"HRU without a schedule", 0, 0, 0.03},
      {"crop slot without a plant", 1, 0, 0.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::soil_column();
    s->bsn_residue_decomp_coef = 0.03f;
    s->hru_rotation_years(kColumn) = c.rotation_years;
    s->sched_plant_code(1, 1, kColumn) = c.plant;
    for (integer k = 1; k <= 3; ++k) testing::set_climate(*s, k, 15.0f, 20.0f, 40.0f);
    // Narrow C:N and C:P ratios: no nutrient limit, the rate is coefficient x csf.
    testing::set_pools(*s, 2,
                       {.no3 = 10.0f,
                        .orgn_active = 2.0f,
                        .orgn_stable = 120.0f,
                        .orgn_fresh = 10.0f,
                        .orgp = 30.0f,
                        .orgp_fresh = 1.0f,
                        .solp = 4.0f,
                        .residue = 100.0f});
    nminrl(*s);
    testing::expect_values(
        {{"residue", s->sol_residue(2, kColumn), 100.0 * (1.0 - c.coefficient * 0.28781266)}});
  }
}

TEST(Nminrl, HumusNitrogenExchangesTowardItsActiveShare) {
  struct Case {
    const char* what;
    real active, stable;  // kg N/ha before
    double exchanged;     // active to stable, kg N/ha
  };
  // Exchange 1e-5 x (49 active - stable), taken before the mineralisation of the active pool.
  const std::vector<Case> cases = {
      {"active share at 2 %", 2.0f, 98.0f, 0.0},
      {"no active humus N", 0.0f, 100.0f, -1.0e-3},
      {"active share above 2 %", 10.0f, 90.0f, 4.0e-3},
      {"no stable humus N", 5.0f, 0.0f, 2.45e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::soil_column();
    // Only layer 3 is warm (20 deg C, water factor 1.2, csf 0.69262625); no carbon, so no
    // denitrification.
    testing::set_climate(*s, 2, -1.0f, 30.0f, 25.0f);
    testing::set_climate(*s, 3, 20.0f, 30.0f, 25.0f);
    testing::set_pools(*s, 3, {.orgn_active = c.active, .orgn_stable = c.stable});
    nminrl(*s);
    // The active pool after the exchange mineralises 0.69262625 x 0.0003 of itself.
    const double active = (c.active - c.exchanged) * (1.0 - 0.69262625 * 0.0003);
    expect_close({
        {"n_act_to_sta_day", s->n_act_to_sta_day, c.exchanged},
        {"stable", s->sol_orgn_stable(3, kColumn), c.stable + c.exchanged},
        {"active", s->sol_orgn_active(3, kColumn), active},
        {"nitrate", s->sol_no3(3, kColumn), c.active - c.exchanged - active},
    });
  }
}

TEST(Nminrl, ResidueDecayRateStaysBetweenItsFloorAndAWholeDay) {
  struct Case {
    const char* what;
    real coefficient;  // 1/day, of plant 1
    LayerPools start;
    double decay_rate;  // 1/day
  };
  const std::vector<Case> cases = {
      // C:N 58000 / 0.01, capped at 500: factor exp(-13.167) = 1.9e-6, so 0.05 x 1.9e-6 x
      // csf is raised to 1e-4 a day.
      {"nitrogen-poor residue",
       0.05f,
       {.orgn_active = 2.0f,
        .orgn_stable = 98.0f,
        .orgn_fresh = 0.01f,
        .orgp_fresh = 10.0f,
        .solp = 40.0f,
        .residue = 100000.0f},
       1.0e-4},
      // Narrow C:N (2.9) and C:P (11.6): 2 x csf = 1.385 is cut to the whole residue.
      {"fast-decaying residue",
       2.0f,
       {.no3 = 10.0f,
        .orgn_active = 2.0f,
        .orgn_stable = 98.0f,
        .orgn_fresh = 10.0f,
        .orgp_fresh = 1.0f,
        .solp = 4.0f,
        .residue = 100.0f},
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::soil_column();
    s->crop_residue_decomp(1) = c.coefficient;
    // Layer 2 at 20 deg C and water factor 1.2 (csf 0.69262625) drives layers 1 and 2; no
    // carbon, so no denitrification.
    testing::set_climate(*s, 2, 20.0f, 30.0f, 25.0f);
    testing::set_climate(*s, 3, -1.0f, 30.0f, 25.0f);
    testing::set_pools(*s, 2, c.start);
    nminrl(*s);
    const double fresh_n = c.start.orgn_fresh * c.decay_rate;
    const double fresh_p = c.start.orgp_fresh * c.decay_rate;
    expect_close({
        {"residue", s->sol_residue(2, kColumn), c.start.residue * (1.0 - c.decay_rate)},
        {"fresh N", s->sol_orgn_fresh(2, kColumn), c.start.orgn_fresh - fresh_n},
        {"fresh P", s->sol_orgp_fresh(2, kColumn), c.start.orgp_fresh - fresh_p},
        // Layer 1 holds no fresh N: only layer 2's release.
        {"minn_fresh_day", s->minn_fresh_day, fresh_n},
        {"soluble P", s->sol_solp(2, kColumn), c.start.solp + 0.8 * fresh_p},
        {"humus P", s->sol_orgp(2, kColumn), 0.2 * fresh_p},
    });
  }
}

TEST(Nminrl, ResidueDecayIsSlowedOnlyByARatioAboveItsOptimum) {
  struct Case {
    const char* what;
    real orgn_fresh, no3, orgp_fresh, solp;  // kg/ha
    double limit;                            // ca, the nutrient factor of the decay rate
  };
  // 1000 kg/ha of residue, 580 kg C/ha; optimum C:N 25 and C:P 200. A factor above 1 (a ratio
  // below its optimum) leaves the rate at coefficient x csf.
  const std::vector<Case> cases = {
      // C:N 580 / 29 = 20, C:P 580 / 5.8 = 100: factors 1.1487 and 1.4141.
      {"both ratios narrow", 9.0f, 20.0f, 1.8f, 4.0f, 1.0},
      // C:N 20; C:P 580 / 2.32 = 250: exp(0.693 x -50 / 200) = 0.84092736.
      {"phosphorus-poor residue", 9.0f, 20.0f, 0.32f, 2.0f, 0.84092736},
      // C:N 580 / 19.2 = 30.208333: exp(0.693 x -5.208333 / 25) = 0.86556310; C:P 100.
      {"nitrogen-poor residue", 9.2f, 10.0f, 1.8f, 4.0f, 0.86556310},
      // Just below both optima, C:N 580 / 23.68 = 24.493 and C:P 580 / 2.96 = 195.95: both
      // factors 1.01415.
      {"ratios just below their optima", 3.68f, 20.0f, 0.96f, 2.0f, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = testing::soil_column();
    s->crop_residue_decomp(1) = 0.05f;
    // Layer 2 at 20 deg C and water factor 1.2 (csf 0.69262625) drives layers 1 and 2; no
    // carbon, so no denitrification; no humus, so the pools move by residue decay alone.
    testing::set_climate(*s, 2, 20.0f, 30.0f, 25.0f);
    testing::set_climate(*s, 3, -1.0f, 30.0f, 25.0f);
    testing::set_pools(*s, 2,
                       {.no3 = c.no3,
                        .orgn_fresh = c.orgn_fresh,
                        .orgp_fresh = c.orgp_fresh,
                        .solp = c.solp,
                        .residue = 1000.0f});
    nminrl(*s);
    const double rate = 0.05 * c.limit * 0.69262625;
    expect_close({
        {"residue", s->sol_residue(2, kColumn), 1000.0 * (1.0 - rate)},
        {"fresh N", s->sol_orgn_fresh(2, kColumn), c.orgn_fresh * (1.0 - rate)},
        {"fresh P", s->sol_orgp_fresh(2, kColumn), c.orgp_fresh * (1.0 - rate)},
        {"minn_fresh_day", s->minn_fresh_day, c.orgn_fresh * rate},
    });
  }
}

TEST(Nminrl, DenitrifiesFromTheThresholdWaterFactorOn) {
  struct Case {
    real water_mm;  // over 10 mm at field capacity
    double nitrate;
    double denitrified;
  };
  // Layer 3 at 20 deg C with 10 kg/ha of nitrate and 1 % organic carbon. At 11 mm the water
  // factor is 1.1, the threshold itself: csf = sqrt(0.39977593 x 1.1) = 0.66313915, 3.9788349e-4
  // mineralised, and the nitrate kept is exp(-1.4 x 0.39977593) of it. Just below, none goes.
  const std::vector<Case> cases = {
      {11.0f, 5.71411011540, 4.28628776809},
      {10.99f, 10.00039770259, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.water_mm);
    auto s = testing::soil_column();
    testing::set_climate(*s, 2, -1.0f, 30.0f, 25.0f);
    testing::set_climate(*s, 3, 20.0f, c.water_mm, 10.0f);
    testing::set_pools(*s, 3, {.no3 = 10.0f, .orgn_active = 2.0f, .orgn_stable = 98.0f});
    s->sol_org_carbon(3, kColumn) = 1.0f;
    nminrl(*s);
    expect_close({
        {"nitrate", s->sol_no3(3, kColumn), c.nitrate},
        {"denitrif_day", s->denitrif_day, c.denitrified},
    });
  }
}

TEST(Nminrl, ProfileOfOneLayerIsDrivenByItsOwnTemperatureAndWater) {
  auto s = testing::soil_column();
  s->hru_layer_count(kColumn) = 1;
  testing::set_climate(*s, 1, 20.0f, 30.0f, 25.0f);
  // The layer below the profile is never simulated: frozen and dry here.
  testing::set_climate(*s, 2, 0.0f, 0.0f, 0.0f);
  testing::set_pools(
      *s, 1,
      {.no3 = 20.0f, .orgn_active = 3.0f, .orgn_stable = 140.0f, .orgp = 50.0f, .solp = 5.0f});
  s->sol_org_carbon(1, kColumn) = 1.5f;

  nminrl(*s);

  // As layer 3 of the first test, with the residue decay from its 1e-6 floor.
  expect_close({
      {"nitrate", s->sol_no3(1, kColumn), 8.63854341060},
      {"minn_humus_day", s->minn_humus_day, 6.2334908e-4},
      {"denitrif_day", s->denitrif_day, 11.36207994},
      {"residue", s->sol_residue(1, kColumn), 1e-6 * (1.0 - 0.05 * 0.69262625)},
  });
}

TEST(Nminrl, SkippedYearMovesThePoolsWithoutSums) {
  auto s = testing::soil_column();
  s->year_index = 1;
  for (integer k = 1; k <= 3; ++k) {
    testing::set_climate(*s, k, 20.0f, 30.0f, 25.0f);
    testing::set_pools(*s, k,
                       {.no3 = 20.0f,
                        .orgn_active = 3.0f,
                        .orgn_stable = 140.0f,
                        .orgn_fresh = 2.0f,
                        .orgp = 50.0f,
                        .orgp_fresh = 0.4f,
                        .solp = 5.0f,
                        .residue = 800.0f});
    s->sol_org_carbon(k, kColumn) = 1.5f;
  }
  nminrl(*s);
  EXPECT_NEAR(s->sol_no3(3, kColumn), 8.63854341060, 1e-5);
  for (real v :
       {s->minn_humus_day, s->n_act_to_sta_day, s->minp_humus_day, s->minn_fresh_day,
        s->minp_fresh_day, s->denitrif_day, s->out_bsn_humus_min_n, s->out_bsn_act_to_sta_n,
        s->out_bsn_humus_min_p, s->out_bsn_minn_fresh, s->out_bsn_minp_fresh, s->out_bsn_denitrif})
    EXPECT_EQ(v, 0.0f);
}

TEST(Nminrl, ColumnKeepsItsNitrogenApartFromDenitrificationAndAllItsPhosphorus) {
  auto s = testing::soil_column();
  for (integer k = 1; k <= 3; ++k) {
    testing::set_pools(*s, k,
                       {.no3 = 15.0f,
                        .nh4 = 1.0f,
                        .orgn_active = 6.0f,
                        .orgn_stable = 250.0f,
                        .orgn_fresh = 12.0f,
                        .orgp = 40.0f,
                        .orgp_fresh = 2.5f,
                        .solp = 6.0f,
                        .minp_active = 9.0f,
                        .minp_stable = 36.0f,
                        .residue = 3000.0f});
    s->sol_org_carbon(k, kColumn) = 1.2f;
  }
  // A fortnight warming from 2 to 28 deg C and wetting from dry to above the denitrification
  // threshold.
  for (integer day = 0; day < 14; ++day) {
    const real temp = 2.0f + 2.0f * static_cast<real>(day);
    const real water = 5.0f + 3.0f * static_cast<real>(day);
    for (integer k = 1; k <= 3; ++k) testing::set_climate(*s, k, temp, water, 35.0f);
    const double n_before = testing::column_n(*s);
    const double p_before = testing::column_p(*s);
    const double denitrified_before = s->out_bsn_denitrif;
    s->minn_humus_day = s->n_act_to_sta_day = s->minp_humus_day = 0.0f;
    s->minn_fresh_day = s->minp_fresh_day = s->denitrif_day = 0.0f;

    nminrl(*s);

    SCOPED_TRACE(day);
    const double denitrified = s->denitrif_day;
    EXPECT_NEAR(testing::column_n(*s), n_before - denitrified, 2e-7 * n_before);
    EXPECT_NEAR(testing::column_p(*s), p_before, 2e-7 * p_before);
    EXPECT_NEAR(s->out_bsn_denitrif - denitrified_before, 0.5 * denitrified,
                1e-6 * (1.0 + denitrified));
    if (water > 1.1f * 35.0f) {
      EXPECT_GT(denitrified, 0.0);
    } else {
      EXPECT_EQ(denitrified, 0.0);
    }
  }
}

// Profiles of 1 to 10 layers whose layers below the second each hold one of six kinds of
// layer, the kinds shifted through every place, so that each kind falls on every position of
// a block of four layers and on the layers taken one at a time. A layer below the second
// depends on itself alone: each must end at its kind's hand-worked pools, the same bits
// wherever it lies, and the top two layers as in a profile of three.
TEST(Nminrl, EveryLayerTakesItsOwnStepWhereverItLiesInTheProfile) {
  struct Kind {
    const char* what;
    real temp, water, fc, carbon;
    LayerPools start;
    LayerPools end;
    double hmn, rwn, hmp, wdn;  // flows, kg/ha
    bool moves;
  };
  const LayerPools wet_start{
      .no3 = 20.0f, .orgn_active = 3.0f, .orgn_stable = 140.0f, .orgp = 50.0f, .solp = 5.0f};
  const LayerPools dry_start{
      .no3 = 10.0f, .orgn_active = 2.0f, .orgn_stable = 120.0f, .orgp = 30.0f, .solp = 4.0f};
  const LayerPools fast_start{
      .no3 = 5.0f, .orgn_active = 4.0f, .orgn_stable = 196.0f, .orgp = 10.0f, .solp = 1.0f};
  const std::vector<Kind> kinds = {
      // 20 deg C, water factor 1.2 (csf 0.69262625): as in the first test's layer 3.
      {"warm and wet", 20.0f, 30.0f, 25.0f, 1.5f, wet_start,
       {.no3 = 8.63854341060f, .orgn_active = 2.99930665092f, .orgn_stable = 140.00007f,
        .orgp = 49.99969486409f, .solp = 5.00030513591f},
       6.2334908e-4, 7.0e-5, 3.0513591e-4, 11.36207994, true},
      // 15 deg C, water factor 0.5 (csf 0.28781266): stable to active 2.2e-4, mineralised N
      // 0.28781266 x 0.0003 x 2.00022 and P 1.4 x that x 30 / 122; too dry to denitrify.
      {"warm and dry", 15.0f, 20.0f, 40.0f, 1.5f, dry_start,
       {.no3 = 10.00017270659f, .orgn_active = 2.00004729341f, .orgn_stable = 119.99978f,
        .orgp = 29.99994054363f, .solp = 4.00005945637f},
       1.7270659e-4, -2.2e-4, 5.9456367e-5, 0.0, true},
      {"frozen", -2.0f, 30.0f, 25.0f, 1.5f, wet_start, wet_start, 0.0, 0.0, 0.0, 0.0, false},
      {"at 0 deg C", 0.0f, 30.0f, 25.0f, 1.5f, dry_start, dry_start, 0.0, 0.0, 0.0, 0.0, false},
      // No water at field capacity: the combined factor stops at 1e6, csf 1000. Pools at the
      // active share exchange nothing; 0.3 x 4 = 1.2 mineralised, P 1.4 x 1.2 x 10 / 200 =
      // 0.084; 6.2 x (1 - exp(-1.4 x 0.39977593 x 0.5)) = 1.51340578 denitrified.
      {"factor at its cap", 20.0f, 5.0f, 0.0f, 0.5f, fast_start,
       {.no3 = 4.68659422f, .orgn_active = 2.8f, .orgn_stable = 196.0f, .orgp = 9.916f,
        .solp = 1.084f},
       1.2, 0.0, 0.084, 1.51340578, true},
      // Empty pools are raised to 1e-6 before 0.69262625 x 0.0003 x 1e-6 = 2.0778787e-10 is
      // mineralised (the active pool is raised to 1e-6 again), of which
      // exp(-1.4 x 0.39977593) stays.
      {"empty", 20.0f, 30.0f, 25.0f, 1.0f, LayerPools{},
       {.no3 = 1.18727556e-10f, .orgn_active = 1.0e-6f, .orgn_stable = 1.0e-6f},
       2.0778787e-10, 0.0, 0.0, 8.9060319e-11, true},
  };
  const integer n_kinds = static_cast<integer>(kinds.size());
  constexpr integer kMaxLayers = 10;

  // Top layers: layer 2 at 15 deg C with residue drives layer 1 too.
  const LayerPools top_start{.no3 = 10.0f,
                             .orgn_active = 2.0f,
                             .orgn_stable = 120.0f,
                             .orgn_fresh = 10.0f,
                             .orgp = 30.0f,
                             .orgp_fresh = 1.5f,
                             .solp = 4.0f,
                             .residue = 2000.0f};
  const auto run = [&](integer layers, integer shift) {
    auto s = testing::soil_column(kMaxLayers);
    s->hru_layer_count(kColumn) = layers;
    for (integer k = 1; k <= kMaxLayers; ++k) s->sol_depth(k, kColumn) = 100.0f * k;
    for (integer k = 1; k <= layers && k <= 2; ++k) {
      testing::set_climate(*s, k, k == 1 ? -3.0f : 15.0f, 20.0f, 40.0f);
      testing::set_pools(*s, k, top_start);
      s->sol_org_carbon(k, kColumn) = 1.0f;
    }
    for (integer k = 3; k <= layers; ++k) {
      const Kind& kind = kinds[static_cast<std::size_t>((k - 3 + shift) % n_kinds)];
      testing::set_climate(*s, k, kind.temp, kind.water, kind.fc);
      testing::set_pools(*s, k, kind.start);
      s->sol_org_carbon(k, kColumn) = kind.carbon;
    }
    nminrl(*s);
    return s;
  };
  const auto two_layers = run(2, 0);
  const auto three_layers = run(3, 0);

  for (integer layers = 1; layers <= kMaxLayers; ++layers) {
    for (integer shift = 0; shift < n_kinds; ++shift) {
      SCOPED_TRACE("layers " + std::to_string(layers) + ", shift " + std::to_string(shift));
      const auto s = run(layers, shift);
      if (layers >= 3) {
        for (integer k = 1; k <= 2; ++k)
          EXPECT_TRUE(testing::pools(*s, k) == testing::pools(*three_layers, k)) << k;
      }
      double hmn = 0.0, rwn = 0.0, hmp = 0.0, wdn = 0.0;
      if (layers >= 2) {
        hmn = two_layers->minn_humus_day;
        rwn = two_layers->n_act_to_sta_day;
        hmp = two_layers->minp_humus_day;
        wdn = two_layers->denitrif_day;
        EXPECT_EQ(s->minn_fresh_day, two_layers->minn_fresh_day);
        EXPECT_EQ(s->minp_fresh_day, two_layers->minp_fresh_day);
      }
      for (integer k = 3; k <= layers; ++k) {
        const Kind& kind = kinds[static_cast<std::size_t>((k - 3 + shift) % n_kinds)];
        SCOPED_TRACE(std::string("layer ") + std::to_string(k) + ", " + kind.what);
        const LayerPools p = testing::pools(*s, k);
        if (!kind.moves) {
          EXPECT_TRUE(p == kind.start);
          continue;
        }
        expect_close({
            {"nitrate", p.no3, kind.end.no3},
            {"active", p.orgn_active, kind.end.orgn_active},
            {"stable", p.orgn_stable, kind.end.orgn_stable},
            {"humus P", p.orgp, kind.end.orgp},
            {"soluble P", p.solp, kind.end.solp},
        });
        // The same kind on layer 3 of a profile of three or four (shifted to it) leaves the
        // same bits.
        const auto alone = run(3, (k - 3 + shift) % n_kinds);
        EXPECT_TRUE(p == testing::pools(*alone, 3));
        hmn += kind.hmn;
        rwn += kind.rwn;
        hmp += kind.hmp;
        wdn += kind.wdn;
      }
      if (layers >= 2) {
        expect_close({
            {"minn_humus_day", s->minn_humus_day, hmn},
            {"n_act_to_sta_day", s->n_act_to_sta_day, rwn},
            {"minp_humus_day", s->minp_humus_day, hmp},
            {"denitrif_day", s->denitrif_day, wdn},
            {"out_bsn_denitrif", s->out_bsn_denitrif, testing::kColumnAreaFrac * wdn},
        });
      }
    }
  }
}

}  // namespace
}  // namespace vorn
