// Soluble nutrients moved by water: the N of the day's rain, nitrate leached through a column
// of three layers with the percolate handed down within the day, and soluble P washed off and
// leached from the surface layer; nitrate and P found again in the loads and the pools.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "soilchem/soilchem.hpp"
#include "tests/soilchem/transport_support.hpp"
#include "tests/support/expect_values.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::transport::column;
using testing::transport::kHru;
using testing::transport::kSub;

double profile_no3(const ModelState& s) {
  double total = 0.0;
  for (integer k = 1; k <= s.hru_layer_count(kHru); ++k) total += s.sol_no3(k, kHru);
  return total;
}

TEST(Nrain, RainNitrogenIntoTheSurfaceLayerAndTheBasinSumAfterTheSkippedYears) {
  struct Case {
    real precip_mm;
    integer skip_years;
    double no3_kg_ha, nh4_kg_ha, basin_sum;
  };
  // 1.5 mg/L nitrate and 0.8 mg/L ammonium: 20 mm give 0.01 x 1.5 x 20 = 0.3 and 0.16 kg/ha;
  // the basin sum takes the nitrate times the HRU's 0.25 of the basin, 0.075.
  const std::vector<Case> cases = {
      {20.0f, 0, 0.3, 0.16, 0.075},
      {20.0f, 1, 0.3, 0.16, 0.0},  // a skipped year: the soil gets it, the sum does not
      {0.0f, 0, 0.0, 0.0, 0.0},    // all intercepted or stored as snow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precip_mm);
    auto s = column(2);
    s->skip_years = c.skip_years;
    s->hru_area_frac(kHru) = 0.25f;
    s->sub_rain_no3_conc(kSub) = 1.5f;
    s->sub_rain_nh4_conc(kSub) = 0.8f;
    s->sol_no3(1, kHru) = 2.0f;
    s->sol_nh4(1, kHru) = 1.0f;
    s->sol_no3(2, kHru) = 7.0f;
    s->precip_day = c.precip_mm;
    nrain(*s);
    expect_values({{"rain_no3_day", s->rain_no3_day, c.no3_kg_ha},
                   {"sol_no3(1)", s->sol_no3(1, kHru), 2.0 + c.no3_kg_ha},
                   {"sol_nh4(1)", s->sol_nh4(1, kHru), 1.0 + c.nh4_kg_ha},
                   {"sol_no3(2)", s->sol_no3(2, kHru), 7.0},
                   {"out_bsn_no3_rain", s->out_bsn_no3_rain, c.basin_sum}});
  }
}

// Layers of 10, 300 and 600 mm holding 4, 100 and 200 mm at saturation, half of the pores
// closed to anions, the tile drain in layer 2.
std::unique_ptr<ModelState> leaching_column() {
  auto s = column(3);
  s->hru_anion_excl(kHru) = 0.5f;
  s->bsn_nitrate_perc_coef = 0.2f;
  s->hru_drain_layer(kHru) = 2;
  const real sat[] = {4.0f, 100.0f, 200.0f};
  const real no3[] = {10.0f, 20.0f, 5.0f};
  for (integer k = 1; k <= 3; ++k) {
    s->sol_sat_water(k, kHru) = sat[k - 1];
    s->sol_no3(k, kHru) = no3[k - 1];
  }
  return s;
}

TEST(Nlch, NitrateLeachesThroughThreeLayersWithThePercolateHandedDownTheSameDay) {
  auto s = leaching_column();
  s->hru_surq(kHru) = 5.0f;
  s->tile_flow_day = 4.0f;
  const real perc[] = {2.0f, 10.0f, 8.0f};
  const real lat[] = {1.0f, 3.0f, 0.0f};
  for (integer k = 1; k <= 3; ++k) {
    s->sol_perc(k, kHru) = perc[k - 1];
    s->sol_lat_flow(k, kHru) = lat[k - 1];
  }
  const double start = profile_no3(*s);
  nlch(*s);

  // Layer 1: 8 mm of mobile water over 2 mm of anion pores: 10 (1 - e^-4) = 9.8168436 kg/ha
  // mobile, 1.2271055 kg/ha per mm; runoff and lateral flow at 0.2 of it: 5 x 0.2454211 and
  // 1 x 0.2454211; percolate 2 x 1.2271055 = 2.4542109.
  // Layer 2: 20 + 2.4542109 kg/ha, 13 mm over 50 mm: 22.454211 (1 - e^-0.26) = 5.1408560
  // mobile, 0.3954505 per mm; tile and lateral flow 7 mm at the full concentration, 2.7681532;
  // percolate 10 mm, 3.9545046.
  // Layer 3: 5 + 3.9545046, 8 mm over 100 mm: 8.9545046 (1 - e^-0.08) = 0.6884550, all of it
  // with the 8 mm of percolate.
  expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), 1.2271055},
                 {"hru_lat_no3", s->hru_lat_no3(kHru), 0.2454211 + 2.7681532},
                 {"hru_no3_perc", s->hru_no3_perc(kHru), 0.6884550},
                 {"sol_no3(1)", s->sol_no3(1, kHru), 6.0732626},
                 {"sol_no3(2)", s->sol_no3(2, kHru), 15.7315531},
                 {"sol_no3(3)", s->sol_no3(3, kHru), 8.2660496}});

  // Conservation: runoff, lateral and tile flow, percolation out of the profile and the
  // profile's change.
  const double out = s->hru_surq_no3(kHru) + s->hru_lat_no3(kHru) + s->hru_no3_perc(kHru);
  EXPECT_NEAR(out + profile_no3(*s) - start, 0.0, 4e-6 * start);
}

TEST(Nlch, NoWaterMovingMovesNoNitrate) {
  auto s = leaching_column();
  nlch(*s);
  expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), 0.0},
                 {"hru_lat_no3", s->hru_lat_no3(kHru), 0.0},
                 {"hru_no3_perc", s->hru_no3_perc(kHru), 0.0},
                 {"sol_no3(1)", s->sol_no3(1, kHru), 10.0},
                 {"sol_no3(2)", s->sol_no3(2, kHru), 20.0},
                 {"sol_no3(3)", s->sol_no3(3, kHru), 5.0}});
}

// A layer no water leaves keeps its nitrate and what percolated into it, however much it
// holds; the tile flow of the drain layer alone still carries nitrate out of it.
TEST(Nlch, LayersWithoutOutflowKeepTheirNitrateUnlessTheTileDrains) {
  struct Case {
    const char* name;
    real tile_mm;
    double layer2_no3, lateral_no3;
  };
  // All anions excluded: layer 1's 6 kg/ha are all in its 2 mm of percolate, 3 kg/ha per mm,
  // and all 6 reach layer 2 (10 kg/ha). Layer 2 has no lateral flow or percolation; the mobile
  // water is then only the 1e-10 mm that keeps the concentration finite, so 30 mm of tile flow
  // take all 16 kg/ha.
  const std::vector<Case> cases = {{"no tile flow", 0.0f, 16.0, 0.0},
                                   {"tile flow", 30.0f, 0.0, 16.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(3);
    s->bsn_nitrate_perc_coef = 0.2f;
    s->hru_anion_excl(kHru) = 1.0f;
    s->hru_drain_layer(kHru) = 2;
    s->tile_flow_day = c.tile_mm;
    const real no3[] = {6.0f, 10.0f, 5.0f};
    for (integer k = 1; k <= 3; ++k) {
      s->sol_sat_water(k, kHru) = 50.0f;
      s->sol_no3(k, kHru) = no3[k - 1];
    }
    s->sol_perc(1, kHru) = 2.0f;
    nlch(*s);
    EXPECT_EQ(s->hru_surq_no3(kHru), 0.0f);
    EXPECT_EQ(s->sol_no3(1, kHru), 0.0f);
    EXPECT_EQ(s->sol_no3(2, kHru), static_cast<real>(c.layer2_no3));
    EXPECT_EQ(s->hru_lat_no3(kHru), static_cast<real>(c.lateral_no3));
    EXPECT_EQ(s->sol_no3(3, kHru), 5.0f);
    EXPECT_EQ(s->hru_no3_perc(kHru), 0.0f);
    EXPECT_FALSE(std::signbit(s->hru_no3_perc(kHru)));
  }
}

// Two layers, the tile drain in layer 2, runoff and layer-1 lateral flow at 0.2 of the
// percolate's concentration.
std::unique_ptr<ModelState> drained_pair(real anion_excl) {
  auto s = column(2);
  s->bsn_nitrate_perc_coef = 0.2f;
  s->hru_anion_excl(kHru) = anion_excl;
  s->hru_drain_layer(kHru) = 2;
  return s;
}

// A drain layer that loses water to its tile alone, or to it and a trickle of lateral flow:
// the mobile water is then (nearly) only the 1e-10 mm that keeps the concentration finite, and
// its nitrate share 1 - e^-x, x = mobile water over anion pores, is x itself to many digits,
// so the concentration is the layer's nitrate over its anion pores. Whatever the layer loses
// is found in the lateral-and-tile load; the surface layer, without flows, keeps its own.
TEST(Nlch, TileFlowAloneCarriesTheDrainLayersNitrate) {
  struct Case {
    const char* name;
    real anion_excl, tile_mm, lat_mm;
    double lateral_no3;
  };
  // 10 kg/ha in layer 2, 50 mm at saturation.
  const std::vector<Case> cases = {
      // Half the pores open, 25 mm: 0.4 kg/ha per mm, 5 mm of tile flow take 2.
      {"half the pores open to anions", 0.5f, 5.0f, 0.0f, 2.0},
      // 0.8 of the pores open, 40 mm: 0.25 kg/ha per mm, 5 mm take 1.25.
      {"a fifth excluded", 0.2f, 5.0f, 0.0f, 1.25},
      // 30 mm at 0.4 kg/ha per mm ask 12: the tile takes all 10.
      {"the tile asks more than the layer holds", 0.5f, 30.0f, 0.0f, 10.0},
      // 0.001 mm of lateral flow over 25 mm: x = 4e-5, 1 - e^-x = 3.99992e-5 (x - x^2/2), 0.399992
      // kg/ha per mm over 5.001 mm: 2.00036.
      {"with a trickle of lateral flow", 0.5f, 5.0f, 0.001f, 5.001 * 0.399992},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = drained_pair(c.anion_excl);
    s->tile_flow_day = c.tile_mm;
    s->sol_sat_water(1, kHru) = 4.0f;
    s->sol_sat_water(2, kHru) = 50.0f;
    s->sol_no3(1, kHru) = 3.0f;
    s->sol_no3(2, kHru) = 10.0f;
    s->sol_lat_flow(2, kHru) = c.lat_mm;
    const double start = profile_no3(*s);
    nlch(*s);
    expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), 0.0},
                   {"hru_lat_no3", s->hru_lat_no3(kHru), c.lateral_no3},
                   {"hru_no3_perc", s->hru_no3_perc(kHru), 0.0},
                   {"sol_no3(1)", s->sol_no3(1, kHru), 3.0},
                   {"sol_no3(2)", s->sol_no3(2, kHru), 10.0 - c.lateral_no3}});
    // What left the profile is in the loads: runoff, lateral and tile flow, percolation.
    const double out = s->hru_surq_no3(kHru) + s->hru_lat_no3(kHru) + s->hru_no3_perc(kHru);
    EXPECT_NEAR(start - profile_no3(*s), out, 1e-6 * start);
  }
}

// Layers no water leaves, between and below layers it does: each keeps its own nitrate and
// what percolated into it, the layer below starts from its own, and the zero loads carry the
// sign of the zero flows (+0 times the flow), drain layer without tile flow or not.
TEST(Nlch, LayersWithoutOutflowBetweenLayersWithOutflow) {
  struct Case {
    const char* name;
    real zero_mm;  // the flows of layers 2 and 4
    integer drain_layer;
  };
  const std::vector<Case> cases = {{"+0 flows", 0.0f, 0},
                                   {"-0 flows", -0.0f, 0},
                                   {"-0 flows, dry tile drain in layer 2", -0.0f, 2},
                                   {"+0 flows, dry tile drain in layer 4", 0.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(4);
    s->bsn_nitrate_perc_coef = 0.2f;
    s->hru_anion_excl(kHru) = 1.0f;  // all of a layer's nitrate is in its mobile water
    s->hru_drain_layer(kHru) = c.drain_layer;
    s->tile_flow_day = 0.0f;
    const real no3[] = {6.0f, 10.0f, 4.0f, 5.0f};
    const real perc[] = {2.0f, c.zero_mm, 1.0f, c.zero_mm};
    const real lat[] = {0.0f, c.zero_mm, 1.0f, c.zero_mm};
    for (integer k = 1; k <= 4; ++k) {
      s->sol_sat_water(k, kHru) = 50.0f;
      s->sol_no3(k, kHru) = no3[k - 1];
      s->sol_perc(k, kHru) = perc[k - 1];
      s->sol_lat_flow(k, kHru) = lat[k - 1];
    }
    nlch(*s);
    // Layer 1: 6 kg/ha in 2 mm of percolate, all of it to layer 2, which keeps 16. Layer 3: 4
    // kg/ha in 2 mm, 2 kg/ha per mm: 2 with lateral flow, 2 to layer 4, which keeps 7.
    expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), 0.0},
                   {"hru_lat_no3", s->hru_lat_no3(kHru), 2.0},
                   {"hru_no3_perc", s->hru_no3_perc(kHru), 0.0},
                   {"sol_no3(1)", s->sol_no3(1, kHru), 0.0},
                   {"sol_no3(2)", s->sol_no3(2, kHru), 16.0},
                   {"sol_no3(3)", s->sol_no3(3, kHru), 0.0},
                   {"sol_no3(4)", s->sol_no3(4, kHru), 7.0}});
    EXPECT_EQ(std::signbit(s->hru_no3_perc(kHru)), std::signbit(c.zero_mm));
  }
}

// No pore water open to anions (all excluded, or a layer without water at saturation): the
// mobile water mixes with all of the layer's nitrate, and each removal is limited to what the
// layer still holds, lateral and tile flow before percolation.
TEST(Nlch, WithoutPoresOpenToAnionsTheWholeLayerNitrateIsMobile) {
  struct Case {
    const char* name;
    real anion_excl;
    real sat_mm;
  };
  const std::vector<Case> cases = {{"all anions excluded", 1.0f, 50.0f},
                                   {"no water at saturation", 0.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = drained_pair(c.anion_excl);
    s->sol_sat_water(1, kHru) = c.sat_mm;
    s->sol_sat_water(2, kHru) = c.sat_mm;
    s->sol_no3(1, kHru) = 6.0f;
    s->sol_no3(2, kHru) = 10.0f;
    s->hru_surq(kHru) = 4.0f;
    s->sol_perc(1, kHru) = 2.0f;
    s->sol_perc(2, kHru) = 6.0f;
    s->tile_flow_day = 30.0f;
    nlch(*s);
    // Layer 1: 6 kg/ha in 6 mm, 1 kg/ha per mm: runoff 0.2 x 4, percolate 2. Layer 2: 12 kg/ha
    // in the 6 mm of percolate, 2 kg/ha per mm: the 30 mm of tile flow would take 60, so it
    // takes all 12 and nothing is left to percolate.
    expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), 0.8},
                   {"hru_lat_no3", s->hru_lat_no3(kHru), 12.0},
                   {"hru_no3_perc", s->hru_no3_perc(kHru), 0.0},
                   {"sol_no3(1)", s->sol_no3(1, kHru), 3.2},
                   {"sol_no3(2)", s->sol_no3(2, kHru), 0.0}});
  }
}

// Each removal is limited to what the layer still holds, in the order runoff, lateral flow,
// percolation; a tile drain in the surface layer carries no nitrate of its own, its layer's
// lateral flow takes the surface concentration.
TEST(Nlch, RemovalsInTheirOrderAndTheSurfaceLayerRule) {
  struct Case {
    const char* name;
    real perc_coef, surq_mm, lat_mm, perc_mm;
    integer drain_layer;
    double runoff_no3, lateral_no3, perc_no3;
  };
  // 8 kg/ha in a layer without pores open to anions: all of it in the mobile water.
  const std::vector<Case> cases = {
      // 8 mm mobile, 1 kg/ha per mm, 2 at the surface: runoff asks 8, takes all of it.
      {"runoff first", 2.0f, 4.0f, 4.0f, 0.0f, 0, 8.0, 0.0, 0.0},
      // 4 mm lateral flow at 2 kg/ha per mm ask 8 before the percolate's 4.
      {"lateral flow before percolation", 2.0f, 0.0f, 4.0f, 4.0f, 0, 0.0, 8.0, 0.0},
      // 0.2 of 1 kg/ha per mm: 0.8 with 4 mm of runoff, 0.4 with 2 mm of lateral flow (the 30 mm
      // of tile flow of the drain in layer 1 take nothing), 2 mm of percolate 2.
      {"drain in the surface layer", 0.2f, 4.0f, 2.0f, 2.0f, 1, 0.8, 0.4, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(1);
    s->bsn_nitrate_perc_coef = c.perc_coef;
    s->hru_anion_excl(kHru) = 1.0f;
    s->sol_sat_water(1, kHru) = 4.0f;
    s->hru_drain_layer(kHru) = c.drain_layer;
    s->tile_flow_day = c.drain_layer == 1 ? 30.0f : 0.0f;
    s->sol_no3(1, kHru) = 8.0f;
    s->hru_surq(kHru) = c.surq_mm;
    s->sol_lat_flow(1, kHru) = c.lat_mm;
    s->sol_perc(1, kHru) = c.perc_mm;
    nlch(*s);
    expect_values({{"hru_surq_no3", s->hru_surq_no3(kHru), c.runoff_no3},
                   {"hru_lat_no3", s->hru_lat_no3(kHru), c.lateral_no3},
                   {"hru_no3_perc", s->hru_no3_perc(kHru), c.perc_no3},
                   {"sol_no3(1)", s->sol_no3(1, kHru),
                    8.0 - c.runoff_no3 - c.lateral_no3 - c.perc_no3}});
  }
}

TEST(Solp, RunoffAndLeachingTakeSurfaceLayerPhosphorus) {
  struct Case {
    const char* name;
    integer layers;
    real surq_mm, perc_mm;
    double runoff_p, leached_p;
  };
  // 10 kg/ha of soluble P in 10 mm at 1.3 Mg/m3 with a partitioning coefficient of 175: 20 mm
  // of runoff take 10 x 20 / 2275 = 0.0879121; 15 mm of percolate leach 9.9120879 x 15 /
  // (130 t/ha x 10) = 0.1143702; 1000 mm would leach 7.62, held to half of what is left.
  const std::vector<Case> cases = {
      {"runoff and leaching", 2, 20.0f, 15.0f, 0.0879121, 0.1143702},
      {"at most half leached", 2, 20.0f, 1000.0f, 0.0879121, 4.9560440},
      {"no runoff", 2, 0.0f, 15.0f, 0.0, 10.0 * 15.0 / 1300.0},
      {"one layer: the leached P leaves the soil", 1, 20.0f, 15.0f, 0.0879121, 0.1143702},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = column(c.layers);
    s->hru_area_frac(kHru) = 0.5f;
    s->bsn_p_partition_coef = 175.0f;
    s->bsn_p_perc_coef = 10.0f;
    s->sol_solp(1, kHru) = 10.0f;
    s->sol_solp(2, kHru) = 3.0f;
    s->hru_surq(kHru) = c.surq_mm;
    s->sol_perc(1, kHru) = c.perc_mm;
    solp(*s);
    const double layer2 = c.layers >= 2 ? 3.0 + c.leached_p : 3.0;
    expect_values({{"hru_surq_solp", s->hru_surq_solp(kHru), c.runoff_p},
                   {"sol_solp(1)", s->sol_solp(1, kHru), 10.0 - c.runoff_p - c.leached_p},
                   {"sol_solp(2)", s->sol_solp(2, kHru), layer2},
                   {"out_bsn_p_leached", s->out_bsn_p_leached, 0.5 * c.leached_p}});
  }
}

TEST(Solp, RunoffNeverTakesMoreThanTheLayerHolds) {
  auto s = column(2);
  s->bsn_p_partition_coef = 1.0f;
  s->bsn_p_perc_coef = 10.0f;
  s->sol_solp(1, kHru) = 2.0f;
  s->hru_surq(kHru) = 100.0f;  // 2 x 100 / 13 = 15.4 kg/ha asked of 2
  s->sol_perc(1, kHru) = 50.0f;
  solp(*s);
  expect_values({{"hru_surq_solp", s->hru_surq_solp(kHru), 2.0},
                 {"sol_solp(1)", s->sol_solp(1, kHru), 0.0},
                 {"sol_solp(2)", s->sol_solp(2, kHru), 0.0}});
}

// Coefficients near the smallest normal float, which the basin reader takes as given: the
// runoff then takes all the soluble P and the percolate half of what is left, without the
// overflow of the share (200 / 2.6e-37) that would stop a run.
TEST(Solp, TinyCoefficientsTakeAllOrHalfWithoutOverflow) {
  auto s = column(2);
  s->bsn_p_partition_coef = 2e-38f;
  s->bsn_p_perc_coef = 2e-38f;
  s->sol_solp(1, kHru) = 10.0f;
  s->hru_surq(kHru) = 20.0f;
  s->sol_perc(1, kHru) = 1000.0f;
  std::feclearexcept(FE_ALL_EXCEPT);
  solp(*s);
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID));
  expect_values({{"hru_surq_solp", s->hru_surq_solp(kHru), 10.0},
                 {"sol_solp(1)", s->sol_solp(1, kHru), 0.0},
                 {"sol_solp(2)", s->sol_solp(2, kHru), 0.0}});

  // 10 kg/ha left after a small runoff: half of it leached.
  s->sol_solp(1, kHru) = 10.0f;
  s->hru_surq(kHru) = 0.0f;
  std::feclearexcept(FE_ALL_EXCEPT);
  solp(*s);
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID));
  expect_values({{"hru_surq_solp", s->hru_surq_solp(kHru), 0.0},
                 {"sol_solp(1)", s->sol_solp(1, kHru), 5.0},
                 {"sol_solp(2)", s->sol_solp(2, kHru), 5.0}});
}

}  // namespace
}  // namespace vorn
