// Percolation through the soil layers: percolation and lateral flow of each layer, water above
// saturation, crack bypass flow and tile drainage, and the water that must be conserved.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;

// One HRU with a two-layer soil (or `layers` layers, 100 mm apart below the first):
//   layer 1: 0-100 mm, field capacity 20 mm, saturation 40 mm, 10 mm/h, travel time 24 h;
//   layer 2: 100-500 mm, field capacity 80 mm, saturation 160 mm, 5 mm/h, travel time 48 h;
// slope 0.1 over 50 m, impervious layer at 3000 mm, tiles at 1000 mm draining in 48 h, the
// profile thawed (10 deg C), no crack flow.
std::unique_ptr<ModelState> two_layer_hru(integer layers = 2) {
  auto s = testing::sized_state([layers](Dimensions& d) { d.max_soil_layers = layers; });
  s->current_hru = 1;
  s->hru_layer_count(1) = layers;
  const real depth[] = {100.0f, 500.0f};
  const real fc[] = {20.0f, 80.0f};
  const real sat[] = {40.0f, 160.0f};
  const real ksat[] = {10.0f, 5.0f};
  const real ttime[] = {24.0f, 48.0f};
  for (integer ly = 1; ly <= layers; ++ly) {
    const int k = ly <= 2 ? ly - 1 : 1;
    s->sol_depth(ly, 1) = ly <= 2 ? depth[k] : 500.0f + 100.0f * static_cast<real>(ly - 2);
    s->sol_fc_water(ly, 1) = fc[k];
    s->sol_sat_water(ly, 1) = sat[k];
    s->sol_ksat(ly, 1) = ksat[k];
    s->sol_perc_ttime(ly, 1) = ttime[k];
    s->sol_temp(ly, 1) = 10.0f;
  }
  s->hru_soil_fc(1) = 100.0f;
  s->hru_soil_sat(1) = 200.0f;
  s->hru_slope(1) = 0.1f;
  s->hru_lat_slope_length(1) = 50.0f;
  s->hru_impervious_depth(1) = 3000.0f;
  s->hru_drain_depth(1) = 1000.0f;
  s->hru_drain_time(1) = 48.0f;
  return s;
}

real profile_water(const ModelState& s) {
  real sum = 0.0f;
  for (integer ly = 1; ly <= s.hru_layer_count(1); ++ly) sum += s.sol_water(ly, 1);
  return sum;
}

// Sets the layers' water and the profile water as last summed, and the day's infiltration.
void start_day(ModelState& s, std::vector<real> water, real infiltration) {
  real sum = 0.0f;
  for (size_t k = 0; k < water.size(); ++k) {
    s.sol_water(static_cast<integer>(k + 1), 1) = water[k];
    sum += water[k];
  }
  s.hru_soil_water(1) = sum;
  s.infiltration_day = infiltration;
}

// What went in (the day's infiltration and the water held before) equals what is held after
// and what left: out of the profile's bottom, laterally and through the tiles.
void expect_conserved(const ModelState& s, double held_before) {
  const double in = static_cast<double>(s.infiltration_day) + held_before;
  const double out = static_cast<double>(profile_water(s)) + s.hru_perc_bottom(1) + s.hru_latq(1) +
                     s.tile_flow_day;
  EXPECT_NEAR(out, in, 4e-7 * in);
  EXPECT_FLOAT_EQ(s.hru_soil_water(1), profile_water(s));
}

TEST(Percmain, TwoLayersWithLateralFlowAndTileDrainByHand) {
  auto s = two_layer_hru();
  start_day(*s, {25.0f, 90.0f}, 10.0f);
  percmain(*s);

  // Layer 1: 35 mm, 15 above field capacity. Saturated thickness 2 x 15 / (20 / 100) = 150 mm;
  // lateral 150 x 10 x 0.1 / 50 x 0.024; percolation 15 (1 - e^-1).
  const double lat1 = 150.0 * 10.0 * 0.1 / 50.0 * 0.024;
  const double perc1 = 15.0 * (1.0 - std::exp(-1.0));
  const double water1 = 35.0 - perc1 - lat1;
  // Layer 2: 90 + perc1, excess over 80; saturated thickness 2 excess / (80 / 400); its
  // percolation slowed by the impervious layer 2.5 m below: 2.5 / (2.5 + e^(8.833 - 2.598 x 2.5)).
  const double excess2 = 90.0 + perc1 - 80.0;
  const double lat2 = 2.0 * excess2 / 0.2 * 5.0 * 0.1 / 50.0 * 0.024;
  const double perc2 =
      excess2 * (1.0 - std::exp(-0.5)) * 2.5 / (2.5 + std::exp(8.833 - 2.598 * 2.5));
  // Tiles: the profile's 115 mm at the day's start (field capacity 100, saturation 200): the
  // saturated share (115 - 100) / (110 - 100) is capped at 1, so the water table stands 3000 mm
  // above the impervious layer, 1000 mm above the drains: 15 x 1000 / 3000 = 5 mm drainable, of
  // which 1 - e^(-24/48) drains today, all of it from layer 1's water above field capacity.
  const double tile = 5.0 * (1.0 - std::exp(-0.5));
  expect_values(
      {{"layer 1 lateral", s->sol_lat_flow(1, 1), lat1},
       {"layer 1 percolation", s->sol_perc(1, 1), perc1},
       {"layer 2 lateral", s->sol_lat_flow(2, 1), lat2},
       {"layer 2 percolation", s->sol_perc(2, 1), perc2},
       {"out of the profile", s->hru_perc_bottom(1), perc2},
       {"HRU lateral flow", s->hru_latq(1), lat1 + lat2},
       {"tile flow", s->tile_flow_day, tile},
       {"layer 1 water", s->sol_water(1, 1), water1 - tile},
       {"layer 2 water", s->sol_water(2, 1), 90.0 + perc1 - perc2 - lat2},
       {"profile water", s->hru_soil_water(1), water1 - tile + 90.0 + perc1 - perc2 - lat2}});
  expect_conserved(*s, 115.0);
}

// Water held no more than 0.00001 mm above field capacity stays put; a frozen layer gives
// nothing but still passes on what exceeds its saturation; a bottom layer that lies on the
// impervious layer lets nothing out.
TEST(Percmain, LayersThatHoldTheirWater) {
  struct Case {
    const char* name;
    real water1, water2, infiltration, temp1;
    double perc1;  // expected
  };
  const Case cases[] = {
      // 20.000008 is 0.000008 mm above field capacity, held within float rounding.
      {"at the threshold", 20.000008f, 80.0f, 0.0f, 10.0f, 0.0},
      // Layer 1 frozen with 30 + 25 = 55 mm: 15 above saturation go down, nothing flows.
      {"frozen layer 1 over saturation", 30.0f, 80.0f, 25.0f, -1.0f, 15.0},
      // Layer 1 frozen below saturation: the infiltration stays in it.
      {"frozen layer 1", 30.0f, 80.0f, 5.0f, 0.0f, 0.0},
      // Layer 2 holds 20 mm above field capacity, but none of it leaves through the bottom.
      {"layer 2 over field capacity", 20.0f, 100.0f, 0.0f, 10.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = two_layer_hru();
    s->hru_drain_depth(1) = 0.0f;  // no tiles
    s->sol_temp(1, 1) = c.temp1;
    // The bottom of layer 2 (500 mm) lies within 0.1 mm of the impervious layer.
    s->hru_impervious_depth(1) = 500.05f;
    start_day(*s, {c.water1, c.water2}, c.infiltration);
    percmain(*s);
    expect_values({{"layer 1 percolation", s->sol_perc(1, 1), c.perc1},
                   {"layer 1 lateral", s->sol_lat_flow(1, 1), 0.0},
                   {"out of the profile", s->hru_perc_bottom(1), 0.0}});
    if (c.perc1 == 0.0)
      EXPECT_FLOAT_EQ(s->sol_water(1, 1), c.water1 + c.infiltration);
    else
      EXPECT_FLOAT_EQ(s->sol_water(1, 1), 40.0f);  // left at saturation
    expect_conserved(*s, static_cast<double>(c.water1) + c.water2);
  }
}

// Water moves only out of a layer above field capacity; the HRU's lateral flow and the water
// out of the profile add to what earlier steps of the day left in them, and the day's last
// layer values are the bottom layer's.
TEST(Percmain, OnlyLayersAboveFieldCapacityPassWaterOn) {
  // Three layers: 0-100, 100-500 and 500-600 mm (the third as the second, 100 mm thick), no
  // tiles; 1.5 mm of lateral flow and 0.25 mm out of the profile already counted today.
  auto s = two_layer_hru(3);
  s->hru_drain_depth(1) = 0.0f;
  s->hru_latq(1) = 1.5f;
  s->hru_perc_bottom(1) = 0.25f;
  start_day(*s, {10.0f, 100.0f, 50.0f}, 5.0f);
  percmain(*s);

  // Layer 1: 15 mm, below its 20 mm field capacity: it keeps the infiltration.
  // Layer 2: 20 mm above field capacity; saturated thickness 2 x 20 / (80 / 400) = 200 mm,
  // lateral 200 x 5 x 0.1 / 50 x 0.024 = 0.048 mm, percolation 20 (1 - e^-0.5).
  const double lat2 = 200.0 * 5.0 * 0.1 / 50.0 * 0.024;
  const double perc2 = 20.0 * (1.0 - std::exp(-0.5));
  // Layer 3: 50 mm + perc2, still below its 80 mm field capacity: it keeps all of it.
  const double water3 = 50.0 + perc2;
  expect_values({{"layer 1 water", s->sol_water(1, 1), 15.0},
                 {"layer 1 percolation", s->sol_perc(1, 1), 0.0},
                 {"layer 1 lateral", s->sol_lat_flow(1, 1), 0.0},
                 {"layer 2 lateral", s->sol_lat_flow(2, 1), lat2},
                 {"layer 2 percolation", s->sol_perc(2, 1), perc2},
                 {"layer 2 water", s->sol_water(2, 1), 100.0 - lat2 - perc2},
                 {"layer 3 water", s->sol_water(3, 1), water3},
                 {"layer 3 percolation", s->sol_perc(3, 1), 0.0},
                 {"layer 3 lateral", s->sol_lat_flow(3, 1), 0.0},
                 {"HRU lateral flow", s->hru_latq(1), 1.5 + lat2},
                 {"out of the profile", s->hru_perc_bottom(1), 0.25},
                 {"last layer's excess", s->layer_excess_water, water3 - 80.0},
                 {"last layer's percolation", s->layer_perc, 0.0},
                 {"last layer's lateral flow", s->layer_lat_flow, 0.0}});

  // Another day: layers 1 and 2 at saturation, layer 3 10 mm above field capacity, no slope
  // (so no lateral flow): every layer passes water on, the bottom one out onto the 0.25 mm.
  s->hru_slope(1) = 0.0f;
  s->hru_latq(1) = 0.0f;
  start_day(*s, {40.0f, 160.0f, 90.0f}, 0.0f);
  s->sol_perc.fill(0.0f);
  percmain(*s);
  // Layer 1: 20 mm excess, percolation 20 (1 - e^-1); layer 2 (80 mm excess plus what came)
  // percolates (80 + perc1)(1 - e^-0.5); layer 3, 10 mm + perc2 above field capacity, sends
  // (10 + perc2)(1 - e^-0.5) towards the impervious layer 2.4 m below, slowed by
  // 2.4 / (2.4 + e^(8.833 - 2.598 x 2.4)).
  const double p1 = 20.0 * (1.0 - std::exp(-1.0));
  const double p2 = (80.0 + p1) * (1.0 - std::exp(-0.5));
  const double p3 =
      (10.0 + p2) * (1.0 - std::exp(-0.5)) * 2.4 / (2.4 + std::exp(8.833 - 2.598 * 2.4));
  expect_values({{"layer 1 percolation", s->sol_perc(1, 1), p1},
                 {"layer 2 percolation", s->sol_perc(2, 1), p2},
                 {"layer 3 percolation", s->sol_perc(3, 1), p3},
                 {"out of the profile", s->hru_perc_bottom(1), 0.25 + p3},
                 {"HRU lateral flow", s->hru_latq(1), 0.0},
                 {"last layer's excess", s->layer_excess_water, 10.0 + p2},
                 {"last layer's percolation", s->layer_perc, p3}});
}

// Layer 1 pushed past saturation: percolation plus the surplus take it exactly to saturation,
// whatever the exponential gives.
TEST(Percmain, WaterAboveSaturationGoesDownWithThePercolation) {
  auto s = two_layer_hru();
  s->hru_slope(1) = 0.0f;
  s->hru_drain_depth(1) = 0.0f;
  start_day(*s, {30.0f, 80.0f}, 50.0f);
  percmain(*s);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 40.0f);
  EXPECT_NEAR(s->sol_perc(1, 1), 40.0, 1e-5);
  expect_conserved(*s, 110.0);
}

// The bottom layer cannot pass water above its saturation downwards: it backs up into the
// layers above, and what even layer 1 cannot hold stays in layer 1.
TEST(SatExcess, BottomLayerSurplusBacksUp) {
  struct Case {
    const char* name;
    real water1;
    double after1;
  };
  const Case cases[] = {
      {"layer 1 takes it all", 10.0f, 30.0},               // 10 + 20 < 40
      {"layer 1 keeps it above saturation", 30.0f, 50.0},  // 30 + 20 > 40: nothing is lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = two_layer_hru();
    // Layer 1 frozen (keeps its water); layer 2 on the impervious layer without slope, so it
    // neither percolates nor flows, and holds 180 mm: 20 above its saturation of 160.
    s->sol_temp(1, 1) = -5.0f;
    s->hru_slope(1) = 0.0f;
    s->hru_impervious_depth(1) = 500.0f;
    s->hru_drain_depth(1) = 0.0f;
    start_day(*s, {c.water1, 180.0f}, 0.0f);
    percmain(*s);
    EXPECT_FLOAT_EQ(s->sol_water(2, 1), 160.0f);
    EXPECT_FLOAT_EQ(s->sol_water(1, 1), static_cast<real>(c.after1));
    EXPECT_EQ(s->hru_perc_bottom(1), 0.0f);
    expect_conserved(*s, c.water1 + 180.0);
  }
}

TEST(SatExcess, UpwardPassStopsAtTheFirstLayerWithRoom) {
  // Three layers; the bottom one 30 mm over saturation. Layer 2 (saturation 160) holds 150 and
  // takes 10 of them; the other 20 go on into layer 1 (20 -> 40).
  auto s = two_layer_hru(3);
  s->sol_sat_water(3, 1) = 100.0f;
  start_day(*s, {20.0f, 150.0f, 130.0f}, 0.0f);
  s->layer_perc = 0.0f;
  sat_excess(*s, 3);
  EXPECT_FLOAT_EQ(s->sol_water(3, 1), 100.0f);
  EXPECT_FLOAT_EQ(s->sol_water(2, 1), 160.0f);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 40.0f);
  EXPECT_EQ(s->layer_perc, 0.0f);

  // 0.0001 mm or less above saturation is left where it is.
  start_day(*s, {20.0f, 150.0f, 100.00009f}, 0.0f);
  sat_excess(*s, 3);
  EXPECT_FLOAT_EQ(s->sol_water(3, 1), 100.00009f);
  EXPECT_FLOAT_EQ(s->sol_water(2, 1), 150.0f);
}

TEST(SatExcess, SingleLayerProfileKeepsItsSurplus) {
  auto s = two_layer_hru(1);
  start_day(*s, {55.0f}, 0.0f);
  sat_excess(*s, 1);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 55.0f);
}

TEST(Percmicro, LateralFlowCappedAtTheExcessThenSharedWithPercolation) {
  struct Case {
    const char* name;
    real excess, ksat, sat;
    double perc, lat;
  };
  // Layer 1 (100 mm thick, travel time 24 h, percolation share 1 - e^-1 of the excess):
  const double p = 1.0 - std::exp(-1.0);
  const Case cases[] = {
      // Lateral 2 x 10 / (20 / 100) x 10000 x 0.1 / 50 x 0.024 = 48 mm, capped at the 10 mm
      // excess; percolation 10 p; then both scaled to sum to 10 in the ratio p : 1.
      {"capped", 10.0f, 10000.0f, 40.0f, 10.0 * p / (p + 1.0), 10.0 / (p + 1.0)},
      // Without drainable porosity there is no saturated thickness and no lateral flow.
      {"no porosity", 10.0f, 1000.0f, 20.0f, 10.0 * p, 0.0},
      // Well below the cap: lateral 2 x 1 / 0.2 x 10 x 0.1 / 50 x 0.024 = 0.0048 mm.
      {"free", 1.0f, 10.0f, 40.0f, p, 0.0048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = two_layer_hru();
    s->sol_ksat(1, 1) = c.ksat;
    s->sol_sat_water(1, 1) = c.sat;
    s->layer_excess_water = c.excess;
    percmicro(*s, 1);
    expect_values({{"percolation", s->layer_perc, c.perc}, {"lateral", s->layer_lat_flow, c.lat}});
  }
}

// Tile drainage needs a thawed layer 2, profile water above field capacity (as summed before
// the day's percolation), tiles, and a perched water table above the drains.
TEST(Percmain, TileDrainageTable) {
  struct Case {
    const char* name;
    real temp2, stale_profile, drain_depth, impervious;
    double tile;
  };
  const double drain = 1.0 - std::exp(-0.5);  // share drained in a day, 48 h drain time
  const Case cases[] = {
      {"layer 2 frozen", 0.0f, 115.0f, 1000.0f, 3000.0f, 0.0},
      {"at field capacity", 10.0f, 100.0f, 1000.0f, 3000.0f, 0.0},
      {"no tiles", 10.0f, 115.0f, 0.0f, 3000.0f, 0.0},
      // Share (104 - 100) / 10 = 0.4: table 0.4 x 3000 = 1200 mm, drains at 3000 - 1000 = 2000.
      {"table below the drains", 10.0f, 104.0f, 1000.0f, 3000.0f, 0.0},
      // Share 0.5: table 1000 mm, drains at 2000 - 1000 = 1000: equal, nothing drains.
      {"table at the drains", 10.0f, 105.0f, 1000.0f, 2000.0f, 0.0},
      // Share 0.8: table 2000 mm, drains at 1500: 8 x 500 / 2000 = 2 mm drainable.
      {"partly saturated", 10.0f, 108.0f, 1000.0f, 2500.0f, 2.0 * drain},
      // Saturated: 15 x 1000 / 3000 = 5 mm drainable.
      {"saturated", 10.0f, 115.0f, 1000.0f, 3000.0f, 5.0 * drain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = two_layer_hru();
    s->hru_slope(1) = 0.0f;
    s->sol_temp(2, 1) = c.temp2;
    s->hru_drain_depth(1) = c.drain_depth;
    s->hru_impervious_depth(1) = c.impervious;
    // Layers at 30 and 80 mm whatever the stale sum says; nothing enters today. Layer 1
    // percolates; the tiles then take from what it and layer 2 hold above field capacity.
    start_day(*s, {30.0f, 80.0f}, 0.0f);
    s->hru_soil_water(1) = c.stale_profile;
    percmain(*s);
    expect_values({{"tile flow", s->tile_flow_day, c.tile}});
    expect_conserved(*s, 110.0);
  }
}

TEST(Percmain, TileFlowLimitedToTheWaterAboveFieldCapacity) {
  // The stale sum says 115 mm, but the layers hold only 0.5 mm above field capacity after the
  // day's percolation: the tiles get what there is and the layers end at field capacity.
  auto s = two_layer_hru();
  s->hru_slope(1) = 0.0f;
  s->hru_drain_time(1) = 1.0f;  // 24 h of drainage empties the drainable water all but e^-24
  s->sol_temp(1, 1) = -1.0f;    // layer 1 holds its water
  start_day(*s, {20.5f, 70.0f}, 0.0f);
  s->hru_soil_water(1) = 115.0f;
  percmain(*s);
  EXPECT_FLOAT_EQ(s->tile_flow_day, 0.5f);
  EXPECT_FLOAT_EQ(s->sol_water(1, 1), 20.0f);
  EXPECT_FLOAT_EQ(s->sol_water(2, 1), 70.0f);  // below field capacity: gives nothing
  expect_conserved(*s, 90.5);
}

// Crack flow, with the profile frozen so that only the crack step and the matrix entry move
// water: layer 2 (400 mm thick) has 40 mm of cracks, so the direct bypass out of the profile is
// 0.5 x 40 / 400 x the crack volume.
TEST(Percmacro, CrackBypassByHand) {
  struct Case {
    const char* name;
    real crack_volume, infiltration, water1, water2, crack2;
    double after1, after2, perc1, bottom;
  };
  const Case cases[] = {
      // 6 of the 10 mm go through the cracks: 0.3 out of the profile, 2 fill layer 2 to field
      // capacity (percolation of layer 1), 3.7 into layer 1; the matrix brings layer 1 the other 4.
      {"layers fill", 6.0f, 10.0f, 15.0f, 78.0f, 40.0f, 15.0 + 3.7 + 4.0, 80.0, 2.0, 0.3},
      // Layers at field capacity: all 6 leave the profile, 0.3 directly and 5.7 as remainder.
      {"layers full", 6.0f, 10.0f, 20.0f, 80.0f, 40.0f, 24.0, 80.0, 0.0, 6.0},
      // Crack volume above the infiltration: layer 1 receives nothing from above; the 4 mm
      // reach the cracks; the direct bypass 0.5 x 0.1 x 8 = 0.4 leaves, 3.6 fill layer 2.
      {"cracks take all", 8.0f, 4.0f, 15.0f, 70.0f, 40.0f, 15.0, 73.6, 3.6, 0.4},
      // 0.00005 mm of crack water is too little to route: layer 1 gets the whole 10 mm.
      {"too little to route", 0.00005f, 10.0f, 15.0f, 70.0f, 40.0f, 25.0, 70.0, 0.0, 0.0},
      // No cracks in layer 2; 1 mm of crack water meets a deficit of 1 - 2^-14 mm there, and
      // the 2^-14 mm (0.000061) left leaves the profile rather than vanishing.
      {"small remainder", 1.0f, 1.0f, 20.0f, 79.00006103515625f, 0.0f, 20.0, 80.0, 1.0 - 0x1p-14,
       0x1p-14},
      // Cracks through the whole of layer 2 (400 mm of cracks in 400 mm): the direct bypass
      // 0.5 x 6 = 3 mm is more than the 2 mm of crack water, so all 2 leave the profile and
      // layer 2, though below field capacity, gets none; layer 1 gets nothing from above.
      {"bypass takes all", 6.0f, 2.0f, 15.0f, 70.0f, 400.0f, 15.0, 70.0, 0.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = two_layer_hru();
    s->crack_flow_code = 1;
    for (integer ly = 1; ly <= 2; ++ly) s->sol_temp(ly, 1) = -1.0f;
    s->crack_volume = c.crack_volume;
    s->sol_crack_vol(2, 1) = c.crack2;
    start_day(*s, {c.water1, c.water2}, c.infiltration);
    percmain(*s);
    expect_values({{"layer 1 water", s->sol_water(1, 1), c.after1},
                   {"layer 2 water", s->sol_water(2, 1), c.after2},
                   {"layer 1 percolation", s->sol_perc(1, 1), c.perc1},
                   {"out of the profile", s->hru_perc_bottom(1), c.bottom},
                   {"layer 2 percolation", s->sol_perc(2, 1), c.bottom}});
    EXPECT_EQ(s->hru_latq(1), 0.0f);
    EXPECT_EQ(s->tile_flow_day, 0.0f);
    expect_conserved(*s, static_cast<double>(c.water1) + c.water2);
  }
}

// The crack step stops once less than 1e-6 mm is left: layer 2 (field capacity 2 mm, no cracks
// of its own) holds 1 + 2^-21 mm and takes 1 - 2^-21 of the 1 mm of crack water; the 2^-21 mm
// (4.8e-7) left does not go on into layer 1, which lacks 5 mm, but leaves the profile.
TEST(Percmacro, StopsBelowOneMillionthAndSendsTheRestOut) {
  auto s = two_layer_hru();
  s->crack_flow_code = 1;
  for (integer ly = 1; ly <= 2; ++ly) s->sol_temp(ly, 1) = -1.0f;
  s->sol_fc_water(2, 1) = 2.0f;
  s->sol_sat_water(2, 1) = 4.0f;
  s->crack_volume = 1.0f;
  start_day(*s, {15.0f, 1.0f + 0x1p-21f}, 1.0f);
  percmain(*s);
  EXPECT_EQ(s->sol_water(1, 1), 15.0f);
  EXPECT_EQ(s->sol_water(2, 1), 2.0f);
  EXPECT_EQ(s->sol_perc(1, 1), 1.0f - 0x1p-21f);
  EXPECT_EQ(s->hru_perc_bottom(1), 0x1p-21f);
  EXPECT_EQ(s->sol_perc(2, 1), 0x1p-21f);
}

// Percolation out of the bottom layer 0.5 mm above the impervious layer (z = 0.0005 m, beyond
// the 0.0001 m cut-off): slowed by z / (z + e^(8.833 - 2.598 z)), a factor of about 7.3e-8.
TEST(Percmicro, BottomLayerJustAboveTheImperviousLayer) {
  auto s = two_layer_hru();
  s->hru_slope(1) = 0.0f;
  s->hru_impervious_depth(1) = 500.5f;
  s->layer_excess_water = 20.0f;
  percmicro(*s, 2);
  const double z = 0.0005;
  const double expected = 20.0 * (1.0 - std::exp(-0.5)) * z / (z + std::exp(8.833 - 2.598 * z));
  EXPECT_NEAR(s->layer_perc, expected, 1e-5 * expected);
  EXPECT_EQ(s->layer_lat_flow, 0.0f);
}

// Day after day in one layer, the percolation share 1 - e^(-24 h / travel time) follows the
// layer's travel time as it changes: 10 mm of excess without drainable porosity (no lateral
// flow). In the bottom layer, the slowing z / (z + e^(8.833 - 2.598 z)) follows the gap z (m)
// to the impervious layer as it changes.
TEST(Percmicro, SharesFollowTheTravelTimeAndTheGapDayAfterDay) {
  auto s = two_layer_hru();
  s->sol_sat_water(1, 1) = s->sol_fc_water(1, 1);
  s->sol_sat_water(2, 1) = s->sol_fc_water(2, 1);
  for (const real ttime : {24.0f, 24.0f, 48.0f, 12.0f, 24.0f}) {
    SCOPED_TRACE(ttime);
    s->sol_perc_ttime(1, 1) = ttime;
    s->layer_excess_water = 10.0f;
    percmicro(*s, 1);
    const double expected = 10.0 * (1.0 - std::exp(-24.0 / ttime));
    EXPECT_NEAR(s->layer_perc, expected, 1e-6 * expected);
  }
  // Layer 2 ends at 500 mm; its travel time of 48 h passes 1 - e^-0.5 of the excess.
  for (const real impervious : {1500.0f, 1500.0f, 2500.0f, 1000.0f}) {
    SCOPED_TRACE(impervious);
    s->hru_impervious_depth(1) = impervious;
    s->layer_excess_water = 10.0f;
    percmicro(*s, 2);
    const double z = (impervious - 500.0) / 1000.0;
    const double expected = 10.0 * (1.0 - std::exp(-0.5)) * z / (z + std::exp(8.833 - 2.598 * z));
    EXPECT_NEAR(s->layer_perc, expected, 1e-5 * expected);
  }
}

// The excess threshold is 0.00001 mm: 20.00002 mm in a layer of 20 mm field capacity is
// 10 float steps of 2^-19 mm, 1.9073486e-5 mm, above it, and that excess moves.
TEST(Percmain, ExcessJustAboveTheThresholdMoves) {
  auto s = two_layer_hru();
  s->hru_drain_depth(1) = 0.0f;
  s->sol_temp(2, 1) = -1.0f;  // layer 2 frozen: it keeps what it receives
  start_day(*s, {20.00002f, 80.0f}, 0.0f);
  percmain(*s);
  const double excess = 10.0 * 0x1p-19;
  // Saturated thickness 2 x excess / (20 / 100) = 10 excess; lateral 10 excess x 10 x 0.1 / 50
  // x 0.024 = 0.0048 excess; percolation (1 - e^-1) of the excess.
  EXPECT_NEAR(s->sol_perc(1, 1), excess * (1.0 - std::exp(-1.0)), 1e-10);
  EXPECT_NEAR(s->sol_lat_flow(1, 1), excess * 0.0048, 1e-12);
  EXPECT_NEAR(s->sol_water(2, 1), 80.0 + excess * (1.0 - std::exp(-1.0)), 1e-5);
}

// A layer that gives all its water (no field capacity; the lateral flow, capped at the
// excess, takes all of it, and the bottom on the impervious layer lets nothing percolate)
// keeps 1e-6 mm: the floor adds that much water to the profile.
TEST(Percmain, LayerWaterNeverBelowOneMillionthOfAMillimetre) {
  auto s = two_layer_hru(1);
  s->sol_fc_water(1, 1) = 0.0f;
  s->sol_ksat(1, 1) = 10000.0f;  // lateral 2 x 10 / 0.4 x 10000 x 0.1 / 50 x 0.024 = 24 mm
  s->hru_impervious_depth(1) = 100.0f;
  s->hru_drain_depth(1) = 0.0f;
  start_day(*s, {10.0f}, 0.0f);
  percmain(*s);
  EXPECT_EQ(s->hru_latq(1), 10.0f);
  EXPECT_EQ(s->hru_perc_bottom(1), 0.0f);
  EXPECT_EQ(s->sol_water(1, 1), 1e-6f);
  EXPECT_EQ(s->hru_soil_water(1), 1e-6f);
}

// The soil reader accepts a layer as deep as the one above it (with a warning): it has no
// thickness, no water capacity and no cracks. Crack bypass through it and percolation out of
// it divide by nothing: the crack step's direct bypass is 0, the saturated thickness is 0, and
// the water still balances.
TEST(Percmain, BottomLayerWithoutThickness) {
  auto s = two_layer_hru(3);
  s->hru_slope(1) = 0.0f;
  s->sol_depth(3, 1) = 500.0f;
  s->sol_fc_water(3, 1) = 0.0f;
  s->sol_sat_water(3, 1) = 0.0f;
  s->sol_perc_ttime(3, 1) = 1.0f;
  s->crack_flow_code = 1;
  s->crack_volume = 6.0f;
  s->hru_drain_depth(1) = 0.0f;
  start_day(*s, {18.0f, 70.0f, 0.5f}, 10.0f);
  const testing::TrappedFlags flags;
  percmain(*s);
  EXPECT_STREQ(testing::TrappedFlags::raised(), "");
  // The 6 mm of crack water all go into layer 2's 10 mm deficit; layer 1 gets the other 4 and
  // passes 2 (1 - e^-1) of its 2 mm excess on. Layer 3 lets (1 - e^-24) of its 0.5 mm go,
  // slowed by 2.5 / (2.5 + e^(8.833 - 2.598 x 2.5)) with the impervious layer 2.5 m below,
  // and backs the rest, all above its saturation of 0, up into layer 2.
  const double perc1 = 2.0 * (1.0 - std::exp(-1.0));
  const double perc3 =
      0.5 * (1.0 - std::exp(-24.0)) * 2.5 / (2.5 + std::exp(8.833 - 2.598 * 2.5));
  expect_values({{"layer 1 percolation", s->sol_perc(1, 1), 6.0 + perc1},
                 {"out of the profile", s->hru_perc_bottom(1), perc3},
                 {"layer 1 water", s->sol_water(1, 1), 22.0 - perc1},
                 {"layer 2 water", s->sol_water(2, 1), 76.0 + perc1 + 0.5 - perc3},
                 {"layer 3 water", s->sol_water(3, 1), 0.0}});
  expect_conserved(*s, 88.5);
}

// Every combination of wetness, crack flow, frost and tiles conserves water: what entered and
// was held equals what is held and what left, to single-precision rounding.
TEST(Percmain, ConservesWaterAcrossDays) {
  for (integer cracks : {0, 1}) {
    for (real temp1 : {-2.0f, 8.0f}) {
      for (real drain_depth : {0.0f, 1500.0f}) {
        SCOPED_TRACE(::testing::Message() << "cracks " << cracks << ", layer 1 at " << temp1
                                          << " deg C, drains at " << drain_depth << " mm");
        auto s = two_layer_hru();
        s->crack_flow_code = cracks;
        s->sol_crack_vol(1, 1) = 2.0f;
        s->sol_crack_vol(2, 1) = 12.0f;
        s->sol_temp(1, 1) = temp1;
        s->hru_drain_depth(1) = drain_depth;
        start_day(*s, {18.0f, 70.0f}, 0.0f);
        // Ten days of varied infiltration and crack volume, the profile re-summed each day.
        const real infiltration[] = {0.0f, 45.0f, 3.0f, 120.0f, 0.5f,
                                     0.0f, 60.0f, 8.0f, 0.0f,   25.0f};
        for (int day = 0; day < 10; ++day) {
          s->hru_perc_bottom(1) = 0.0f;
          s->hru_latq(1) = 0.0f;
          s->sol_perc.fill(0.0f);
          s->infiltration_day = infiltration[day];
          s->crack_volume = static_cast<real>(day % 4) * 3.0f;
          const double held = profile_water(*s);
          percmain(*s);
          expect_conserved(*s, held);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorn
