// Pesticide in the soil of one HRU: rain washes it off the foliage, it decays on the foliage
// and in every layer, dissolves into the water moving through each layer (runoff, lateral flow,
// percolation handed down to the next layer the same day) and leaves sorbed to eroded
// sediment. Every kilogram is found again in a pool or in a booked loss.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <vector>

#include "soilchem/soilchem.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

constexpr integer kHru = 2;

// HRU 2 of two, with three layers ending at 10, 300 and 1000 mm. Pesticide database number 2
// is simulated as pesticide 1 and number 3 as pesticide 2; the second is simulated only where
// a test puts it in the list.
std::unique_ptr<ModelState> pesticide_soil() {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_soil_layers = 3;
    d.max_pesticide_db = 3;
    d.max_pesticides_used = 2;
  });
  s->current_hru = kHru;
  s->year_index = 2;
  s->skip_years = 1;
  s->pesticide_count = 1;
  s->pesticide_db_index(1) = 2;
  s->pesticide_db_index(2) = 3;
  s->hru_has_pesticide(kHru) = 1;
  s->hru_area_frac(kHru) = 0.25f;
  s->hru_area_ha(kHru) = 10.0f;
  s->hru_layer_count(kHru) = 3;
  const real depth[] = {10.0f, 300.0f, 1000.0f};
  const real sat[] = {4.0f, 100.0f, 200.0f};
  const real bd[] = {1.3f, 1.5f, 1.6f};
  const real kd[] = {2.0f, 0.5f, 0.1f};
  for (integer l = 1; l <= 3; ++l) {
    s->sol_depth(l, kHru) = depth[l - 1];
    s->sol_sat_water(l, kHru) = sat[l - 1];
    s->sol_bulk_density(l, kHru) = bd[l - 1];
    for (integer k = 1; k <= 2; ++k) s->sol_pst_kd(k, kHru, l) = kd[l - 1];
  }
  s->bsn_pest_perc_coef = 0.5f;
  for (integer n = 2; n <= 3; ++n) {
    s->pest_washoff_frac(n) = 0.4f;
    s->pest_soil_decay(n) = 0.5f;
    s->pest_foliage_decay(n) = 0.25f;
    s->pest_solubility(n) = 1000.0f;
  }
  return s;
}

// The water of a wet day: runoff and the percolation and lateral flow of each layer, mm.
void wet_day(ModelState& s) {
  s.hru_surq(kHru) = 10.0f;
  const real perc[] = {5.0f, 4.0f, 3.0f};
  const real lat[] = {1.5f, 2.0f, 0.0f};
  for (integer l = 1; l <= 3; ++l) {
    s.sol_perc(l, kHru) = perc[l - 1];
    s.sol_lat_flow(l, kHru) = lat[l - 1];
  }
}

TEST(Washp, RainMovesTheWashOffShareOfTheFoliageToTheSurfaceLayer) {
  struct Case {
    const char* name;
    real washoff, foliage;
    integer has_pesticide, db_number;
    double foliage_after, layer1_after;
  };
  const std::vector<Case> cases = {
      {"40 %", 0.4f, 2.0f, 1, 2, 1.2, 0.3 + 0.8},
      {"a share above 1 takes the whole foliage", 1.5f, 2.0f, 1, 2, 0.0, 2.3},
      {"a trace below 0.0001 kg/ha stays", 0.4f, 0.00009f, 1, 2, 0.00009, 0.3},
      {"0.0001 kg/ha washes", 0.5f, 0.0001f, 1, 2, 0.00005, 0.30005},
      {"HRU without pesticides", 0.4f, 2.0f, 0, 2, 2.0, 0.3},
      {"list entry without a database number", 0.4f, 2.0f, 1, 0, 2.0, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    s->pest_washoff_frac(2) = c.washoff;
    s->hru_has_pesticide(kHru) = c.has_pesticide;
    s->pesticide_db_index(1) = c.db_number;
    s->hru_pst_foliage(1, kHru) = c.foliage;
    s->sol_pst(1, kHru, 1) = 0.3f;
    washp(*s);
    testing::expect_values({
        {"foliage", s->hru_pst_foliage(1, kHru), c.foliage_after},
        {"layer 1", s->sol_pst(1, kHru, 1), c.layer1_after},
        {"layer 2", s->sol_pst(1, kHru, 2), 0.0},
    });
  }
}

TEST(Decay, EachPoolKeepsItsSurvivalShareAndTheLossIsBookedAfterTheWarmUp) {
  struct Case {
    const char* name;
    integer year;
    real soil_survival, foliage_survival;
    double layers[3], foliage, basin;
  };
  // Start: 1.0, 0.2 and 0.00005 kg/ha in the layers, 0.8 on the foliage; HRU share 0.25.
  const std::vector<Case> cases = {
      {"after the warm-up", 2, 0.5f, 0.25f, {0.5, 0.1, 0.00005}, 0.2, (0.5 + 0.1 + 0.6) * 0.25},
      // The warm-up year decays the pools but books nothing, as the applied amount is not
      // booked then either.
      {"warm-up year", 1, 0.5f, 0.25f, {0.5, 0.1, 0.00005}, 0.2, 0.0},
      {"half-life 0: all of it at once",
       2,
       0.0f,
       0.0f,
       {0.0, 0.0, 0.00005},
       0.0,
       (1.0 + 0.2 + 0.8) * 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    s->year_index = c.year;
    s->pest_soil_decay(2) = c.soil_survival;
    s->pest_foliage_decay(2) = c.foliage_survival;
    s->sol_pst(1, kHru, 1) = 1.0f;
    s->sol_pst(1, kHru, 2) = 0.2f;
    s->sol_pst(1, kHru, 3) = 0.00005f;
    s->hru_pst_foliage(1, kHru) = 0.8f;
    s->out_bsn_pest_decay(1) = 0.125f;
    decay(*s);
    testing::expect_values({
        {"layer 1", s->sol_pst(1, kHru, 1), c.layers[0]},
        {"layer 2", s->sol_pst(1, kHru, 2), c.layers[1]},
        {"layer 3", s->sol_pst(1, kHru, 3), c.layers[2]},
        {"foliage", s->hru_pst_foliage(1, kHru), c.foliage},
        {"basin decay", s->out_bsn_pest_decay(1), 0.125 + c.basin},
    });
  }
}

// The 0.0001 kg/ha threshold compared in single precision: a pool of 0.0001f decays (and is
// booked), one just below it is left as it is.
TEST(Decay, AmountsFromTheThresholdUpDecay) {
  auto s = pesticide_soil();
  s->sol_pst(1, kHru, 1) = 0.0001f;
  s->sol_pst(1, kHru, 2) = 0.0000999f;
  s->hru_pst_foliage(1, kHru) = 0.0001f;
  decay(*s);
  testing::expect_values({
      {"layer 1", s->sol_pst(1, kHru, 1), 0.00005},
      {"layer 2", s->sol_pst(1, kHru, 2), 0.0000999},
      {"foliage", s->hru_pst_foliage(1, kHru), 0.000025},
      {"basin decay", s->out_bsn_pest_decay(1), (0.00005 + 0.000075) * 0.25},
  });
}

// Survivals from the ordinary (1e-30 to 1) into the float's edges: what is left is the
// product pool x survival, 0 only below the smallest normal float (1.2e-38), and the basin
// books the loss (a negative loss for a survival above 1). HRU share 0.25.
TEST(Decay, SurvivalsAtTheEdgesOfTheFloatRange) {
  struct Case {
    const char* name;
    real pool, survival;
    double left;
  };
  const std::vector<Case> cases = {
      {"half", 2.0f, 0.5f, 1.0},
      {"all of it survives", 3.0f, 1.0f, 3.0},
      {"above 1: the pool grows", 2.0f, 1.5f, 3.0},
      {"1e-30 of the threshold amount", 0.0001f, 1.0e-30f, 1.0e-34},
      {"1e-31 of the threshold amount", 0.0001f, 1.0e-31f, 1.0e-35},
      {"1e-36 of a huge pool", 1.0e30f, 1.0e-36f, 1.0e-6},
      {"below the smallest normal float", 0.0002f, 1.0e-36f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    s->pest_soil_decay(2) = c.survival;
    s->pest_foliage_decay(2) = c.survival;
    s->sol_pst(1, kHru, 2) = c.pool;
    s->hru_pst_foliage(1, kHru) = c.pool;
    decay(*s);
    EXPECT_NEAR(s->sol_pst(1, kHru, 2), c.left, 1e-6 * c.left);
    EXPECT_NEAR(s->hru_pst_foliage(1, kHru), c.left, 1e-6 * c.left);
    const double booked = 2.0 * (static_cast<double>(c.pool) - c.left) * 0.25;
    EXPECT_NEAR(s->out_bsn_pest_decay(1), booked, 1e-6 * std::fabs(booked) + 1e-12);
  }
}

TEST(Decay, LeavesAnHruWithoutPesticidesAlone) {
  auto s = pesticide_soil();
  s->hru_has_pesticide(kHru) = 0;
  s->sol_pst(1, kHru, 1) = 1.0f;
  s->hru_pst_foliage(1, kHru) = 0.8f;
  decay(*s);
  EXPECT_EQ(s->sol_pst(1, kHru, 1), 1.0f);
  EXPECT_EQ(s->hru_pst_foliage(1, kHru), 0.8f);
  EXPECT_EQ(s->out_bsn_pest_decay(1), 0.0f);
}

// Two pesticides of different survival in HRU 2 of two: each pool keeps its own pesticide's
// share, whatever layer and whatever the other pesticide holds. Pesticide 1 survives at 0.5
// (foliage 0.25), pesticide 2 at 0.25 (foliage 0.5); HRU share 0.25.
TEST(Decay, EachPesticideOfEachLayerDecaysByItsOwnSurvival) {
  auto s = pesticide_soil();
  s->pesticide_count = 2;
  s->pest_soil_decay(3) = 0.25f;
  s->pest_foliage_decay(3) = 0.5f;
  const real pools[2][3] = {{1.0f, 0.2f, 0.0f}, {0.0f, 0.4f, 0.8f}};
  for (integer k = 1; k <= 2; ++k) {
    for (integer l = 1; l <= 3; ++l) s->sol_pst(k, kHru, l) = pools[k - 1][l - 1];
  }
  s->hru_pst_foliage(1, kHru) = 0.8f;
  s->hru_pst_foliage(2, kHru) = 0.6f;
  // HRU 1 shares the table and is not touched.
  s->sol_pst(1, 1, 1) = 3.0f;
  s->sol_pst(2, 1, 3) = 3.0f;
  decay(*s);
  testing::expect_values({
      {"pesticide 1, layer 1", s->sol_pst(1, kHru, 1), 0.5},
      {"pesticide 1, layer 2", s->sol_pst(1, kHru, 2), 0.1},
      {"pesticide 1, layer 3", s->sol_pst(1, kHru, 3), 0.0},
      {"pesticide 2, layer 1", s->sol_pst(2, kHru, 1), 0.0},
      {"pesticide 2, layer 2", s->sol_pst(2, kHru, 2), 0.1},
      {"pesticide 2, layer 3", s->sol_pst(2, kHru, 3), 0.2},
      {"pesticide 1, foliage", s->hru_pst_foliage(1, kHru), 0.2},
      {"pesticide 2, foliage", s->hru_pst_foliage(2, kHru), 0.3},
      {"pesticide 1, basin", s->out_bsn_pest_decay(1), (0.5 + 0.1 + 0.6) * 0.25},
      {"pesticide 2, basin", s->out_bsn_pest_decay(2), (0.3 + 0.6 + 0.3) * 0.25},
      {"HRU 1, pesticide 1", s->sol_pst(1, 1, 1), 3.0},
      {"HRU 1, pesticide 2", s->sol_pst(2, 1, 3), 3.0},
  });
}

// Worked out by hand for the wet day with 2.0 kg/ha in layer 1, 0.5 in layer 2 and 0.1 in
// layer 3. Holding capacities: 4 + 2 x 1.3 x 10 = 30 mm, 100 + 0.5 x 1.5 x 290 = 317.5 mm,
// 200 + 0.1 x 1.6 x 700 = 312 mm.
// Layer 1: 16.5 mm move, x = 2 (1 - exp(-16.5 / 30)) = 0.846100358; concentration
// x / ((10 + 1.5) 0.5 + 5) = x / 10.75; percolate 5 c = 0.393535014, runoff 0.5 c x 10 =
// 0.393535014, lateral 0.5 c x 1.5 = 0.059030252; left 1.153899721.
// Layer 2 starts with 0.5 + 0.393535014 = 0.893535014: x = p (1 - exp(-6 / 317.5)) =
// 0.016727151, concentration x / 6; percolate 0.011151432, lateral 0.005575716; left
// 0.876807865.
// Layer 3 starts with 0.1 + 0.011151432: x = p (1 - exp(-3 / 312)) = 0.001063642 all
// percolates out of the profile; left 0.110087791.
TEST(Pestlch, DissolvedPesticideMovesWithTheWaterAndPercolateGoesOnDownTheSameDay) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->sol_pst(1, kHru, 1) = 2.0f;
  s->sol_pst(1, kHru, 2) = 0.5f;
  s->sol_pst(1, kHru, 3) = 0.1f;
  pestlch(*s);
  testing::expect_values({
      {"layer-1 capacity", s->hru_pst_surf_cap(1, kHru), 30.0},
      {"layer 1", s->sol_pst(1, kHru, 1), 1.153899721},
      {"layer 2", s->sol_pst(1, kHru, 2), 0.876807865},
      {"layer 3", s->sol_pst(1, kHru, 3), 0.110087791},
      {"runoff", s->hru_solpst_surq(1, kHru), 0.393535014},
      {"lateral flow", s->pst_latq_day(1), 0.059030252 + 0.005575716},
      {"percolation", s->pst_perc_day(1), 0.001063642},
  });
  const double total = static_cast<double>(s->sol_pst(1, kHru, 1)) + s->sol_pst(1, kHru, 2) +
                       s->sol_pst(1, kHru, 3) + s->hru_solpst_surq(1, kHru) + s->pst_latq_day(1) +
                       s->pst_perc_day(1);
  EXPECT_NEAR(total, 2.6, 2.6 * 1e-6);
}

// A one-layer profile: layer 1 as in the worked day above, its percolate leaves the profile.
TEST(Pestlch, TheOnlyLayerOfAProfileLeachesOutOfIt) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->hru_layer_count(kHru) = 1;
  s->sol_pst(1, kHru, 1) = 2.0f;
  s->sol_pst(1, kHru, 2) = 0.5f;
  pestlch(*s);
  testing::expect_values({
      {"layer 1", s->sol_pst(1, kHru, 1), 1.153899721},
      {"percolation", s->pst_perc_day(1), 0.393535014},
      {"runoff", s->hru_solpst_surq(1, kHru), 0.393535014},
      {"lateral flow", s->pst_latq_day(1), 0.059030252},
      {"beyond the profile", s->sol_pst(1, kHru, 2), 0.5},
  });
}

TEST(Pestlch, SolubilityCapsTheConcentrationOfPercolateRunoffAndLateralFlow) {
  auto s = pesticide_soil();
  wet_day(*s);
  // 5 mg/L is 0.05 kg/ha per mm, below layer 1's 0.0787 kg/ha per mm.
  s->pest_solubility(2) = 5.0f;
  s->sol_pst(1, kHru, 1) = 2.0f;
  pestlch(*s);
  testing::expect_values({
      {"runoff", s->hru_solpst_surq(1, kHru), 0.05 * 0.5 * 10.0},
      {"layer 1", s->sol_pst(1, kHru, 1), 2.0 - 0.05 * 10.75},
  });
  // Layer 2 receives the 0.25 kg/ha percolate and moves it at its own, lower concentration:
  // x = 0.25 (1 - exp(-6 / 317.5)) = 0.004680049, a third of it lateral, two thirds down.
  testing::expect_values({
      {"lateral flow", s->pst_latq_day(1), 0.05 * 0.5 * 1.5 + 0.001560016},
      {"layer 2", s->sol_pst(1, kHru, 2), 0.245319951},
  });
}

TEST(Pestlch, AllPesticidesOfALayerSeeTheSameWater) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->pesticide_count = 2;
  for (integer k = 1; k <= 2; ++k) {
    s->sol_pst(k, kHru, 1) = 2.0f;
    s->sol_pst(k, kHru, 2) = 0.5f;
    s->sol_pst(k, kHru, 3) = 0.1f;
  }
  pestlch(*s);
  for (integer l = 1; l <= 3; ++l) EXPECT_EQ(s->sol_pst(2, kHru, l), s->sol_pst(1, kHru, l)) << l;
  EXPECT_EQ(s->hru_solpst_surq(2, kHru), s->hru_solpst_surq(1, kHru));
  EXPECT_EQ(s->pst_latq_day(2), s->pst_latq_day(1));
  EXPECT_EQ(s->pst_perc_day(2), s->pst_perc_day(1));
  EXPECT_NEAR(s->hru_solpst_surq(2, kHru), 0.393535014, 1e-6);
}

TEST(Pestlch, WithoutMovingWaterNothingMovesButTheSurfaceCapacityIsRefreshed) {
  struct Case {
    const char* name;
    integer has_pesticide;
    real layer1;
    double capacity;
  };
  const std::vector<Case> cases = {
      {"dry day", 1, 2.0f, 30.0},
      {"trace below 0.0001 kg/ha on a dry day", 1, 0.00009f, 30.0},
      {"HRU without pesticides", 0, 2.0f, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    s->hru_has_pesticide(kHru) = c.has_pesticide;
    if (c.has_pesticide == 0) wet_day(*s);
    s->hru_pst_surf_cap(1, kHru) = -1.0f;
    s->sol_pst(1, kHru, 1) = c.layer1;
    s->sol_pst(1, kHru, 2) = 0.5f;
    pestlch(*s);
    EXPECT_EQ(s->sol_pst(1, kHru, 1), c.layer1);
    EXPECT_EQ(s->sol_pst(1, kHru, 2), 0.5f);
    EXPECT_EQ(s->hru_solpst_surq(1, kHru), 0.0f);
    EXPECT_EQ(s->pst_latq_day(1), 0.0f);
    EXPECT_EQ(s->pst_perc_day(1), 0.0f);
    EXPECT_NEAR(s->hru_pst_surf_cap(1, kHru), c.capacity, 1e-5);
  }
}

TEST(Pestlch, ATraceInLayerOneStaysWhileLowerLayersStillMove) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->sol_pst(1, kHru, 1) = 0.00009f;
  s->sol_pst(1, kHru, 3) = 0.1f;
  pestlch(*s);
  EXPECT_EQ(s->sol_pst(1, kHru, 1), 0.00009f);
  EXPECT_EQ(s->hru_solpst_surq(1, kHru), 0.0f);
  // Layer 3 alone: 0.1 (1 - exp(-3 / 312)) = 0.000956930 percolates.
  EXPECT_NEAR(s->pst_perc_day(1), 0.000956930, 2e-8);
  EXPECT_NEAR(s->sol_pst(1, kHru, 3), 0.1 - 0.000956930, 2e-8);
}

// A layer that no water leaves keeps its pesticide, and the layer below it still moves its own
// by its own thickness: layer 3 alone, 0.1 (1 - exp(-3 / 312)) = 0.000956930 percolates.
TEST(Pestlch, ALayerWithoutMovingWaterKeepsItsPesticideAboveAMovingOne) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->sol_perc(2, kHru) = 0.0f;
  s->sol_lat_flow(2, kHru) = 0.0f;
  s->sol_pst(1, kHru, 2) = 0.5f;
  s->sol_pst(1, kHru, 3) = 0.1f;
  pestlch(*s);
  EXPECT_EQ(s->sol_pst(1, kHru, 2), 0.5f);
  EXPECT_EQ(s->pst_latq_day(1), 0.0f);
  EXPECT_NEAR(s->pst_perc_day(1), 0.000956930, 2e-8);
  EXPECT_NEAR(s->sol_pst(1, kHru, 3), 0.1 - 0.000956930, 2e-8);
}

// 0.0001 kg/ha, the threshold compared in single precision, moves: x = 0.0001 (1 - exp(-16.5 /
// 30)) = 0.0000423050190, of which percolate and runoff take 5 / 10.75 each, lateral flow
// 0.75 / 10.75.
TEST(Pestlch, AnAmountAtTheThresholdMoves) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->sol_pst(1, kHru, 1) = 0.0001f;
  pestlch(*s);
  constexpr testing::ValueCheck tiny{1e-5, 1e-6};
  tiny({
      {"runoff", s->hru_solpst_surq(1, kHru), 0.0000423050190 * 5.0 / 10.75},
      // Layer 2 receives less than 0.0001 kg/ha and keeps it: all lateral flow is layer 1's.
      {"lateral flow", s->pst_latq_day(1), 0.0000423050190 * 0.75 / 10.75},
  });
}

// Pesticide 1 as in the worked wet day above; pesticide 2 holds 0.1 kg/ha in layer 3 alone and
// moves only there: 0.1 (1 - exp(-3 / 312)) = 0.000956930 percolates out of the profile. Its
// empty layers 1 and 2 stay empty and neither pesticide's flows reach the other.
TEST(Pestlch, EachPesticideMovesFromItsOwnLayers) {
  auto s = pesticide_soil();
  wet_day(*s);
  s->pesticide_count = 2;
  s->sol_pst(1, kHru, 1) = 2.0f;
  s->sol_pst(1, kHru, 2) = 0.5f;
  s->sol_pst(1, kHru, 3) = 0.1f;
  s->sol_pst(2, kHru, 3) = 0.1f;
  pestlch(*s);
  testing::expect_values({
      {"1: layer 1", s->sol_pst(1, kHru, 1), 1.153899721},
      {"1: layer 2", s->sol_pst(1, kHru, 2), 0.876807865},
      {"1: layer 3", s->sol_pst(1, kHru, 3), 0.110087791},
      {"1: runoff", s->hru_solpst_surq(1, kHru), 0.393535014},
      {"1: lateral flow", s->pst_latq_day(1), 0.059030252 + 0.005575716},
      {"1: percolation", s->pst_perc_day(1), 0.001063642},
      {"2: layer 1", s->sol_pst(2, kHru, 1), 0.0},
      {"2: layer 2", s->sol_pst(2, kHru, 2), 0.0},
      {"2: runoff", s->hru_solpst_surq(2, kHru), 0.0},
      {"2: lateral flow", s->pst_latq_day(2), 0.0},
  });
  EXPECT_NEAR(s->pst_perc_day(2), 0.000956930, 2e-8);
  EXPECT_NEAR(s->sol_pst(2, kHru, 3), 0.1 - 0.000956930, 2e-8);
}

// Days of a dry surface layer with 5 t of sediment from 10 ha at enrichment 1.5: an empty layer
// (+0 or -0) gives the sediment nothing; once it holds 2 kg/ha, the sorbed share follows the
// layer's holding capacity of that day, 4 + kd x 1.3 x 10 mm: with kd 2, 100 x 2 x 2 / 30 =
// 13.3333 g/t and 0.001 x 5 x 13.3333 x 1.5 / 10 = 0.01 kg/ha; with kd 1, 100 x 1 x 2 / 17 =
// 11.7647 g/t and 0.00882353 kg/ha.
TEST(Pestlch, TheSurfaceCapacityFollowsTheLayerFromTheDayItHoldsPesticide) {
  struct Day {
    const char* name;
    real layer1, kd;
    double sediment;
  };
  const std::vector<Day> days = {
      {"empty", 0.0f, 2.0f, 0.0},
      {"2 kg/ha, kd 2", 2.0f, 2.0f, 0.01},
      {"2 kg/ha, kd 1", 2.0f, 1.0f, 0.00882353},
      {"empty again", 0.0f, 1.0f, 0.0},
      {"-0", -0.0f, 2.0f, 0.0},
      {"2 kg/ha, kd 2 again", 2.0f, 2.0f, 0.01},
  };
  auto s = pesticide_soil();
  s->hru_sed_yield(kHru) = 5.0f;
  s->sed_enrich_ratio = 1.5f;
  for (const Day& d : days) {
    SCOPED_TRACE(d.name);
    s->sol_pst(1, kHru, 1) = d.layer1;
    s->sol_pst_kd(1, kHru, 1) = d.kd;
    s->hru_sorpst_sed(1, kHru) = 0.0f;
    pestlch(*s);
    pesty(*s, 0);
    testing::expect_values({
        {"sediment", s->hru_sorpst_sed(1, kHru), d.sediment},
        {"layer 1", s->sol_pst(1, kHru, 1), d.layer1 - d.sediment},
    });
    if (d.layer1 == 0.0f) EXPECT_EQ(std::signbit(s->sol_pst(1, kHru, 1)), std::signbit(d.layer1));
  }
}

// A flood through a thin layer without sorption dissolves the whole pool (exp(-v) is far
// below the rounding of 1), and a pesticide gone within hours leaves nothing: neither step
// underflows.
TEST(PesticideSteps, ExtremeWaterAndDecayLeaveNoSubnormalAmounts) {
  auto s = pesticide_soil();
  s->sol_pst_kd(1, kHru, 1) = 0.0f;
  s->sol_sat_water(1, kHru) = 0.5f;
  s->hru_surq(kHru) = 200.0f;
  s->sol_pst(1, kHru, 1) = 2.0f;
  std::feclearexcept(FE_ALL_EXCEPT);
  pestlch(*s);
  // All 2 kg/ha in solution, at 2 / (200 x 0.5) = 0.02 kg/ha per mm of percolate; the runoff
  // takes 0.5 x 0.02 x 200.
  EXPECT_NEAR(s->hru_solpst_surq(1, kHru), 2.0, 1e-6);
  EXPECT_EQ(s->sol_pst(1, kHru, 1), 0.0f);
  s->sol_pst(1, kHru, 2) = 0.0002f;
  s->pest_soil_decay(2) = 1.0e-36f;  // a half-life of about 0.008 days
  decay(*s);
  EXPECT_EQ(s->sol_pst(1, kHru, 2), 0.0f);
  EXPECT_FALSE(std::fetestexcept(FE_UNDERFLOW));
}

// The pesticide database takes negative numbers as they are. None of them may move pesticide
// the wrong way, make a pool negative or create pesticide.
// Wet day with 2 kg/ha in layer 1, 0.5 in layer 2, 1.5 on the foliage, 25 mm of rain and 5 t
// of sediment.
TEST(PesticideSteps, NegativeDatabaseValuesNeitherReverseAFlowNorCreatePesticide) {
  struct Case {
    const char* name;
    real washoff, solubility, layer1_kd;
    double foliage, layer1, runoff, capacity, sediment;
  };
  const std::vector<Case> cases = {
      // Nothing washes off; the rest of the day as in the worked wet day of pestlch, with
      // 2.0 kg/ha left in layer 1 before the water moves.
      {"negative wash-off fraction", -0.5f, 1000.0f, 2.0f, 1.5, -1.0, 0.393535014, 30.0, -1.0},
      // 0.4 x 1.5 = 0.6 kg/ha washes onto layer 1, which then holds 2.6 kg/ha; a
      // solubility below 0 dissolves nothing, so no water carries any of it.
      {"negative solubility", 0.4f, -5.0f, 2.0f, 0.9, -1.0, 0.0, 30.0, -1.0},
      // Capacity 4 - 1 x 1.3 x 10 = -9 mm: a layer that holds nothing lets all 2.6 kg/ha
      // dissolve, at 2.6 / ((10 + 1.5) 0.5 + 5) = 0.241860465 kg/ha per mm: 5 mm of percolate
      // and 10 mm of runoff at half of it take 1.209302326 each, the lateral flow the
      // remaining 0.181395349. Nothing is sorbed with the sediment.
      {"negative Koc", 0.4f, 1000.0f, -1.0f, 0.9, 0.0, 1.209302326, -9.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    wet_day(*s);
    s->precip_day = 25.0f;
    s->pest_soil_decay(2) = 1.0f;
    s->pest_foliage_decay(2) = 1.0f;
    s->pest_washoff_frac(2) = c.washoff;
    s->pest_solubility(2) = c.solubility;
    s->sol_pst_kd(1, kHru, 1) = c.layer1_kd;
    s->hru_pst_foliage(1, kHru) = 1.5f;
    s->sol_pst(1, kHru, 1) = 2.0f;
    s->sol_pst(1, kHru, 2) = 0.5f;
    s->hru_sed_yield(kHru) = 5.0f;
    s->sed_enrich_ratio = 1.5f;
    washp(*s);
    decay(*s);
    pestlch(*s);
    pesty(*s, 0);
    EXPECT_NEAR(s->hru_pst_foliage(1, kHru), c.foliage, 1e-6);
    EXPECT_NEAR(s->hru_solpst_surq(1, kHru), c.runoff, 1e-6);
    EXPECT_NEAR(s->hru_pst_surf_cap(1, kHru), c.capacity, 1e-5);
    if (c.layer1 >= 0.0) EXPECT_NEAR(s->sol_pst(1, kHru, 1), c.layer1, 1e-6);
    if (c.sediment >= 0.0) EXPECT_EQ(s->hru_sorpst_sed(1, kHru), c.sediment);
    double total = static_cast<double>(s->hru_pst_foliage(1, kHru)) + s->hru_solpst_surq(1, kHru) +
                   s->hru_sorpst_sed(1, kHru) + s->pst_latq_day(1) + s->pst_perc_day(1);
    for (integer l = 1; l <= 3; ++l) {
      EXPECT_GE(s->sol_pst(1, kHru, l), 0.0f) << l;
      total += s->sol_pst(1, kHru, l);
    }
    EXPECT_GE(s->hru_sorpst_sed(1, kHru), 0.0f);
    EXPECT_GE(s->pst_latq_day(1), 0.0f);
    EXPECT_GE(s->pst_perc_day(1), 0.0f);
    EXPECT_NEAR(total, 4.0, 4.0 * 1e-6);
    if (c.layer1_kd < 0.0f) {
      // Layer 1 emptied by the water; refilled, it still sorbs nothing onto the sediment.
      s->sol_pst(1, kHru, 1) = 2.0f;
      pesty(*s, 0);
      EXPECT_EQ(s->hru_sorpst_sed(1, kHru), 0.0f);
      EXPECT_EQ(s->sol_pst(1, kHru, 1), 2.0f);
    }
  }
}

// Sorbed concentration 100 x kd x p / capacity = 100 x 2 x 2 / 30 = 13.3333 g/t of soil; 5 t
// of sediment from 10 ha carry 0.001 x 5 x 13.3333 x enrichment / 10 kg/ha.
TEST(Pesty, SedimentCarriesTheSorbedShareEnriched) {
  struct Case {
    const char* name;
    integer unit_level;
    real layer1, pst_enrich, sed_enrich, sed_t;
    double carried;
  };
  const std::vector<Case> cases = {
      {"day's enrichment ratio 1.5", 0, 2.0f, 0.0f, 1.5f, 5.0f, 0.01},
      {"the HRU's own ratio 3 wins", 0, 2.0f, 3.0f, 1.5f, 5.0f, 0.02},
      {"a large yield takes the whole layer", 0, 2.0f, 0.0f, 1.5f, 5.0e4f, 2.0},
      {"trace below 0.0001 kg/ha", 0, 0.00009f, 0.0f, 1.5f, 5.0f, 0.0},
      {"not the HRU level", 1, 2.0f, 0.0f, 1.5f, 5.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = pesticide_soil();
    s->sol_pst(1, kHru, 1) = c.layer1;
    s->hru_pst_surf_cap(1, kHru) = 30.0f;
    s->hru_pst_enrich_ratio(1, kHru) = c.pst_enrich;
    s->sed_enrich_ratio = c.sed_enrich;
    s->hru_sed_yield(kHru) = c.sed_t;
    pesty(*s, c.unit_level);
    testing::expect_values({
        {"sediment", s->hru_sorpst_sed(1, kHru), c.carried},
        {"layer 1", s->sol_pst(1, kHru, 1), c.layer1 - c.carried},
    });
  }
}

// Five days of the HRU's pesticide steps in the driver's order after an application put
// 1.5 kg/ha on the foliage and 0.5 kg/ha in layer 1: rain days wash off, every day decays and
// moves with the water, erosion days carry sorbed pesticide away. The pools plus everything
// booked as decayed or carried off equal what was applied.
TEST(PesticideDays, MassIsConservedOverAFewDays) {
  auto s = pesticide_soil();
  s->hru_pst_foliage(1, kHru) = 1.5f;
  s->sol_pst(1, kHru, 1) = 0.5f;
  // Slower decay than the other tests, so that some is left to move.
  s->pest_soil_decay(2) = 0.9f;
  s->pest_foliage_decay(2) = 0.8f;
  struct Day {
    real precip_mm, surq_mm, perc_mm, lat_mm, sed_t;
  };
  const std::vector<Day> days = {
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},   {25.0f, 8.0f, 6.0f, 1.0f, 3.0f},
      {2.54f, 0.0f, 2.0f, 0.5f, 0.0f},  {2.53f, 0.0f, 1.0f, 0.0f, 0.0f},
      {40.0f, 15.0f, 9.0f, 2.0f, 8.0f},
  };
  double carried = 0.0;
  for (const Day& d : days) {
    s->pst_latq_day(1) = 0.0f;
    s->pst_perc_day(1) = 0.0f;
    s->hru_solpst_surq(1, kHru) = 0.0f;
    s->hru_sorpst_sed(1, kHru) = 0.0f;
    s->sed_enrich_ratio = 0.0f;
    s->precip_day = d.precip_mm;
    s->hru_surq(kHru) = d.surq_mm;
    for (integer l = 1; l <= 3; ++l) {
      s->sol_perc(l, kHru) = d.perc_mm;
      s->sol_lat_flow(l, kHru) = d.lat_mm;
    }
    s->hru_sed_yield(kHru) = d.sed_t;
    if (s->precip_day >= 2.54f) washp(*s);
    decay(*s);
    pestlch(*s);
    if (d.sed_t > 0.0f) {
      s->sed_enrich_ratio = 2.0f;
      pesty(*s, 0);
    }
    carried += static_cast<double>(s->hru_solpst_surq(1, kHru)) + s->hru_sorpst_sed(1, kHru) +
               s->pst_latq_day(1) + s->pst_perc_day(1);
  }
  double pools = s->hru_pst_foliage(1, kHru);
  for (integer l = 1; l <= 3; ++l) pools += s->sol_pst(1, kHru, l);
  const double decayed = s->out_bsn_pest_decay(1) / 0.25;
  EXPECT_GT(carried, 0.01);
  EXPECT_GT(decayed, 0.5);
  EXPECT_GT(s->sol_pst(1, kHru, 3), 0.0f);
  EXPECT_NEAR(pools + decayed + carried, 2.0, 2.0 * 2e-6);
}

}  // namespace
}  // namespace vorn
