// Actual evaporation of one HRU-day: canopy, snow and soil layers against hand calculations,
// and over many generated days the conservation of water and nitrate and the limit of the
// evaporation by the day's demand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hydrology/hydrology.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::Expected;

constexpr testing::ValueCheck kHandValues{1e-5, 1.0};

// One HRU of subbasin 1 with `layers` soil layers (at most 4), no elevation bands, nothing on
// the canopy or in the snow pack, the default evaporation compensation factor.
std::unique_ptr<ModelState> hru_with_layers(integer layers) {
  auto s = testing::sized_state([](Dimensions& d) { d.max_soil_layers = 4; });
  s->current_hru = 1;
  s->hru_subbasin(1) = 1;
  s->hru_area_frac(1) = 1.0f;
  s->hru_layer_count(1) = layers;
  s->hru_soil_evap_comp(1) = 0.95f;
  s->hru_tmean(1) = 10.0f;
  s->pet_method = 0;
  return s;
}

void set_layer(ModelState& s, integer ly, real depth, real fc, real water, real no3 = 0.0f) {
  s.sol_depth(ly, 1) = depth;
  s.sol_fc_water(ly, 1) = fc;
  s.sol_water(ly, 1) = water;
  s.sol_no3(ly, 1) = no3;
}

// PET 6 mm, 1 mm on the canopy, LAI 2, Hargreaves, 1000 kg/ha of residue, no snow,
// compensation 0.9; layers (bottom depth, field capacity, water): (10, 2, 1.5),
// (400, 60, 30), (600, 40, 40), (1200, 80, 80); nitrate 3 and 10 kg/ha in layers 1 and 2.
//   canopy: 1 mm evaporates, E = 5; transpiration 5 x 2 / 3 = 3.333333;
//   cover exp(-0.00005 x 1000.1) = 0.9512247, Es = 4.756123, shared with transpiration
//   4.756123 x 5 / 8.089457 = 2.939705; with transpiration above the PET of 6: Es = 6 -
//   3.333333 = 2.666667, above E: Es = 5 x 2.666667 / 6 = 2.222222, transpiration
//   5 x 3.333333 / 5.555556 = 3.
//   layer 1: evz = 2.222222 x 10 / (10 + exp(2.3027)) = 1.1110473, dry: x exp(2.5 x -0.5 / 2)
//   = 0.5947008; layer 2: evz 2.2187830, sev = 2.2187830 - 0.9 x 1.1110473 = 1.2188404,
//   dry: x exp(2.5 x -30 / 60) = 0.3492036; layer 3: evz 2.2216706, sev 0.2247659 at field
//   capacity; layer 4 starts at 600 mm and keeps its water.
//   nitrate up: 0.1 x 0.3492036 x 10 / 29.650796 = 0.0117772 kg/ha.
void canopy_and_layers_day(ModelState& s) {
  s.pet_day = 6.0f;
  s.hru_canopy_water(1) = 1.0f;
  s.hru_lai(1) = 2.0f;
  s.pet_method = 2;
  s.hru_surface_residue(1) = 1000.0f;
  s.hru_soil_evap_comp(1) = 0.9f;
  set_layer(s, 1, 10.0f, 2.0f, 1.5f, 3.0f);
  set_layer(s, 2, 400.0f, 60.0f, 30.0f, 10.0f);
  set_layer(s, 3, 600.0f, 40.0f, 40.0f);
  set_layer(s, 4, 1200.0f, 80.0f, 80.0f);
}

TEST(Etact, CanopyThenSoilLayersByDepth) {
  auto s = hru_with_layers(4);
  canopy_and_layers_day(*s);
  s->out_bsn_no3_evap_up = 0.5f;
  s->hru_area_frac(1) = 0.25f;
  etact(*s);
  kHandValues(
      {{"canopy_evap_day", s->canopy_evap_day, 1.0f},
       {"hru_canopy_water", s->hru_canopy_water(1), 0.0f},
       {"transp_max_day", s->transp_max_day, 3.0f},
       {"sol_water 1", s->sol_water(1, 1), 1.5f - 0.5947008f},
       {"sol_water 2", s->sol_water(2, 1), 30.0f - 0.3492036f},
       {"sol_water 3", s->sol_water(3, 1), 40.0f - 0.2247659f},
       {"sol_water 4", s->sol_water(4, 1), 80.0f},
       {"sol_no3 1", s->sol_no3(1, 1), 3.0117772f},
       {"sol_no3 2", s->sol_no3(2, 1), 9.9882228f},
       {"out_bsn_no3_evap_up", s->out_bsn_no3_evap_up, 0.5f + 0.25f * 0.0117772f},
       {"soil_evap_day", s->soil_evap_day, 0.5947008f + 0.3492036f + 0.2247659f},
       {"sublimation_day", s->sublimation_day, 0.0f},
       {"hru_soil_water", s->hru_soil_water(1), 1.5f + 30.0f + 40.0f + 80.0f - 1.1686703f}});
}

// Layers given new depths evaporate by the new depths: a day on a profile of 10, 300, 450 and
// 1000 mm, then the day above on its own depths gives the same layer evaporation as above.
TEST(Etact, LayersEvaporateByTheirDepthsOfTheDay) {
  auto s = hru_with_layers(4);
  canopy_and_layers_day(*s);
  s->sol_depth(2, 1) = 300.0f;
  s->sol_depth(3, 1) = 450.0f;
  s->sol_depth(4, 1) = 1000.0f;
  etact(*s);
  EXPECT_LT(s->sol_water(4, 1), 80.0f);  // from 450 mm it still evaporates
  canopy_and_layers_day(*s);
  etact(*s);
  kHandValues({{"sol_water 1", s->sol_water(1, 1), 1.5f - 0.5947008f},
               {"sol_water 2", s->sol_water(2, 1), 30.0f - 0.3492036f},
               {"sol_water 3", s->sol_water(3, 1), 40.0f - 0.2247659f},
               {"sol_water 4", s->sol_water(4, 1), 80.0f}});
}

// The ground that the surface residue leaves bare, c = exp(-5e-5 (residue + 0.1)), from day to
// day and when tillage buries residue between the albedo and the evaporation of one day: each
// takes the residue it finds. Soil albedo 0.15 under LAI 2: albedo 0.23 (1 - c) + 0.15 c.
// Penman-Monteith (no transpiration here), PET 2 mm, one layer of 400 mm at field capacity
// (60 mm): Es = 2 c, of which the layer gives 400 / (400 + exp(2.374 - 2.852)) = 0.9984523.
//   residue 1000: c 0.9512247, albedo 0.1539020, evaporation 1.8995050 mm;
//   residue 0:    c 0.9999950, albedo 0.1500004, evaporation 1.9968947 mm;
//   residue 5000: c 0.7787969, albedo 0.1676962, evaporation 1.5551832 mm.
TEST(Etact, ResidueCoverOfTheDaysResidue) {
  struct Day {
    const char* what;
    real residue_at_albedo, residue_at_evaporation;
    double albedo, soil_evap;
  };
  const std::vector<Day> days = {
      {"1000 kg/ha", 1000.0f, 1000.0f, 0.1539020, 1.8995050},
      {"the same again", 1000.0f, 1000.0f, 0.1539020, 1.8995050},
      {"buried after the albedo", 1000.0f, 0.0f, 0.1539020, 1.9968947},
      {"bare", 0.0f, 0.0f, 0.1500004, 1.9968947},
      {"5000 kg/ha", 5000.0f, 5000.0f, 0.1676962, 1.5551832},
      {"1000 kg/ha again", 1000.0f, 1000.0f, 0.1539020, 1.8995050},
  };
  auto s = hru_with_layers(1);
  s->pet_method = 1;
  s->hru_lai(1) = 2.0f;
  s->hru_soil_albedo(1) = 0.15f;
  for (const Day& d : days) {
    SCOPED_TRACE(d.what);
    s->hru_surface_residue(1) = d.residue_at_albedo;
    albedo(*s);
    s->hru_surface_residue(1) = d.residue_at_evaporation;
    s->pet_day = 2.0f;
    s->transp_max_day = 0.0f;
    set_layer(*s, 1, 400.0f, 60.0f, 60.0f);
    etact(*s);
    kHandValues({{"albedo", s->albedo_day, d.albedo},
                 {"soil_evap_day", s->soil_evap_day, d.soil_evap},
                 {"sol_water", s->sol_water(1, 1), 60.0 - d.soil_evap}});
  }
}

// The depth curve's denominators are kept by depth for the whole basin: three HRUs of one
// bare layer at field capacity, PET 2 mm (Es = 2 exp(-5e-6) = 1.99999), the first and third
// 400 mm deep, the second 339 mm, a depth that takes the same place in the table as 400 mm.
// Each day the layer gives Es z / (z + exp(2.374 - 0.00713 z)):
//   400 mm: 1.99999 x 0.9984523 = 1.9968947;  339 mm: 1.99999 x 0.9971825 = 1.9943549.
TEST(Etact, DepthTermsSharedByDepthAcrossHrus) {
  struct Day {
    integer hru;
    real depth;
    double soil_evap;
  };
  const Day days[] = {
      {1, 400.0f, 1.9968947}, {2, 339.0f, 1.9943549}, {1, 400.0f, 1.9968947},
      {3, 400.0f, 1.9968947}, {2, 339.0f, 1.9943549}, {2, 339.0f, 1.9943549},
      {3, 400.0f, 1.9968947},
  };
  ASSERT_EQ(evap_depth_slot(339.0f), evap_depth_slot(400.0f));
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_hrus = 3;
    d.max_soil_layers = 2;
  });
  s->pet_method = 1;
  for (integer j = 1; j <= 3; ++j) {
    s->hru_subbasin(j) = 1;
    s->hru_area_frac(j) = 1.0f / 3.0f;
    s->hru_layer_count(j) = 1;
    s->hru_soil_evap_comp(j) = 0.95f;
    s->hru_tmean(j) = 10.0f;
  }
  for (const Day& d : days) {
    SCOPED_TRACE("HRU " + std::to_string(d.hru) + " at " + std::to_string(d.depth) + " mm");
    const integer j = d.hru;
    s->current_hru = j;
    s->pet_day = 2.0f;
    s->transp_max_day = 0.0f;
    s->sol_depth(1, j) = d.depth;
    s->sol_fc_water(1, j) = 60.0f;
    s->sol_water(1, j) = 60.0f;
    etact(*s);
    kHandValues({{"soil_evap_day", s->soil_evap_day, d.soil_evap},
                 {"sol_water", s->sol_water(1, j), 60.0 - d.soil_evap}});
  }
}

// PET 4 mm, LAI 0, 1 mm of snow at 2 deg C without elevation bands, two layers (10 mm, fc 2,
// water 2) and (300 mm, fc 50, water 50); compensation 0.95.
//   snow cover 0.5: Es = 2; the snow sublimates whole (1 mm), leaving D = 1;
//   layer 1: evz = 1 x 10 / (10 + exp(2.3027)) = 0.4999713, at field capacity;
//   layer 2: evz 0.9958013, sev 0.9958013 - 0.95 x 0.4999713 = 0.5208286, more than the
//   0.5000287 left of the demand: the layer gives what is left.
//   nitrate up: 0.1 x 0.5000287 x 5 / 49.499971 = 0.0050508 kg/ha.
TEST(Etact, SnowSublimatesFirstAndTheDemandLimitsTheLayers) {
  auto s = hru_with_layers(2);
  s->pet_day = 4.0f;
  s->hru_snow_water(1) = 1.0f;
  s->hru_tmean(1) = 2.0f;
  set_layer(*s, 1, 10.0f, 2.0f, 2.0f, 1.0f);
  set_layer(*s, 2, 300.0f, 50.0f, 50.0f, 5.0f);
  etact(*s);
  kHandValues({{"sublimation_day", s->sublimation_day, 1.0f},
               {"hru_snow_water", s->hru_snow_water(1), 0.0f},
               {"transp_max_day", s->transp_max_day, 0.0f},
               {"sol_water 1", s->sol_water(1, 1), 2.0f - 0.4999713f},
               {"sol_water 2", s->sol_water(2, 1), 50.0f - 0.5000287f},
               {"sol_no3 1", s->sol_no3(1, 1), 1.0050508f},
               {"sol_no3 2", s->sol_no3(2, 1), 4.9949492f},
               {"soil_evap_day", s->soil_evap_day, 2.0f}});
}

struct BandCase {
  std::string name;
  real frac[4];   // band fractions of the subbasin, the last one 0
  real tmean[3];  // band air temperatures
  real snow[3];   // band snow, mm
  real sublimation;
  real band_snow_after[3];
};

// PET 4 mm on bare soil under snow: Es = 4 x 0.5 = 2 mm of demand for the snow (4 mm
// without snow cover).
TEST(Etact, SublimationFromTheWarmElevationBands) {
  const std::vector<BandCase> cases = {
      // Warm bands 1 and 2 hold 0.5 x 4 + 0.3 x 10 = 5 mm: each loses 2 / 5 of its snow.
      {"share of the warm snow",
       {0.5f, 0.3f, 0.2f, 0.0f},
       {3.0f, 1.0f, -2.0f},
       {4.0f, 10.0f, 50.0f},
       2.0f,
       {2.4f, 6.0f, 50.0f}},
      // Warm snow 0.5 x 2 = 1 mm is less than the demand: band 1 loses all of it.
      {"less warm snow than demand",
       {0.5f, 0.3f, 0.2f, 0.0f},
       {3.0f, -1.0f, -2.0f},
       {2.0f, 10.0f, 50.0f},
       1.0f,
       {0.0f, 10.0f, 50.0f}},
      // Warm snow of exactly 0.01 mm is taken whole.
      {"0.01 mm of warm snow",
       {1.0f, 0.0f, 0.0f, 0.0f},
       {3.0f, 0.0f, 0.0f},
       {0.01f, 0.0f, 0.0f},
       0.01f,
       {0.0f, 0.0f, 0.0f}},
      // A band of 0 area ends the bands: band 3 is never looked at.
      {"bands end at the first empty one",
       {0.6f, 0.0f, 0.4f, 0.0f},
       {3.0f, 3.0f, 3.0f},
       {2.0f, 10.0f, 50.0f},
       1.2f,
       {0.0f, 10.0f, 50.0f}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hru_with_layers(1);
    s->pet_day = 4.0f;
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    real snow = 0.0f;
    s->sub_band_elev(1, 1) = 800.0f;
    for (int b = 1; b <= 4; ++b) s->sub_band_frac(b, 1) = c.frac[b - 1];
    for (int b = 1; b <= 3; ++b) {
      s->hru_band_tmean(b, 1) = c.tmean[b - 1];
      s->hru_band_snow(b, 1) = c.snow[b - 1];
      snow += c.frac[b - 1] * c.snow[b - 1];
    }
    s->hru_snow_water(1) = snow;
    etact(*s);
    kHandValues({{"sublimation_day", s->sublimation_day, c.sublimation},
                 {"hru_snow_water", s->hru_snow_water(1), snow - c.sublimation},
                 {"band 1", s->hru_band_snow(1, 1), c.band_snow_after[0]},
                 {"band 2", s->hru_band_snow(2, 1), c.band_snow_after[1]},
                 {"band 3", s->hru_band_snow(3, 1), c.band_snow_after[2]}});
    // What the snow did not meet is left to the soil: 2 mm of demand in all under a snow
    // cover of 0.5 mm or more, about 4 mm below it.
    EXPECT_LE(s->soil_evap_day, (snow >= 0.5f ? 2.0f : 4.0f) + 1e-6f);
    EXPECT_GE(s->soil_evap_day, s->sublimation_day);
  }
}

TEST(Etact, EdgesOfTheCanopyAndTheSnow) {
  // More water on the canopy than the PET: the canopy keeps the rest, nothing else
  // evaporates, and no transpiration is left even under Penman-Monteith.
  {
    auto s = hru_with_layers(1);
    s->pet_method = 1;
    s->pet_day = 2.0f;
    s->transp_max_day = 1.5f;
    s->hru_canopy_water(1) = 3.0f;
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    etact(*s);
    expect_values({{"canopy_evap_day", s->canopy_evap_day, 2.0f},
                   {"hru_canopy_water", s->hru_canopy_water(1), 1.0f},
                   {"transp_max_day", s->transp_max_day, 0.0f},
                   {"soil_evap_day", s->soil_evap_day, 0.0f},
                   {"sol_water", s->sol_water(1, 1), 2.0f}});
  }
  // Penman-Monteith's transpiration stays: PET 5, 2 mm of transpiration.
  {
    auto s = hru_with_layers(1);
    s->pet_method = 1;
    s->pet_day = 5.0f;
    s->transp_max_day = 2.0f;
    s->hru_lai(1) = 1.0f;
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    s->hru_snow_water(1) = 0.5f;  // exactly 0.5 mm already counts as snow cover: Es = 5 x 0.5
    etact(*s);
    EXPECT_EQ(s->transp_max_day, 2.0f);
    // 2.5 x 5 / 4.5 = 2.777778 is above 2.5: Es stays 2.5; the 0.5 mm of snow sublimates
    // (10 deg C) and layer 1 gives 2 x 10 / (10 + exp(2.3027)) = 0.9999425, less than 0.8 x 2.
    kHandValues({{"sublimation_day", s->sublimation_day, 0.5f},
                 {"soil_evap_day", s->soil_evap_day, 0.5f + 0.9999425f}});
  }
  // No bands, air at exactly 0 deg C: the snow stays.
  {
    auto s = hru_with_layers(1);
    s->pet_day = 4.0f;
    s->hru_tmean(1) = 0.0f;
    s->hru_snow_water(1) = 5.0f;
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    etact(*s);
    EXPECT_EQ(s->sublimation_day, 0.0f);
    EXPECT_EQ(s->hru_snow_water(1), 5.0f);
  }
  // A top layer reaching 500 mm (its own bottom counts as its top) gives no water.
  {
    auto s = hru_with_layers(1);
    s->pet_day = 4.0f;
    set_layer(*s, 1, 500.0f, 50.0f, 50.0f);
    etact(*s);
    EXPECT_EQ(s->sol_water(1, 1), 50.0f);
    EXPECT_EQ(s->soil_evap_day, 0.0f);
  }
  // LAI of 3 and more gives the whole demand to transpiration; and no soil evaporation is
  // left when transpiration takes the whole PET.
  for (real lai : {3.0f, 6.0f}) {
    auto s = hru_with_layers(1);
    s->pet_day = 3.0f;
    s->hru_lai(1) = lai;
    set_layer(*s, 1, 10.0f, 5.0f, 5.0f);
    etact(*s);
    EXPECT_EQ(s->transp_max_day, 3.0f) << lai;
    EXPECT_EQ(s->soil_evap_day, 0.0f) << lai;
    EXPECT_EQ(s->sol_water(1, 1), 5.0f) << lai;
  }
}

// Canopy water less than a millionth of a millimetre below the PET: the canopy empties and
// the demand left (4.8e-7 mm) is too small for anything else, so the maximum transpiration
// keeps the value it came with (Penman-Monteith's 1.5 mm; 0 from the day's reset for the
// other methods, which would otherwise compute it here) and the soil and snow are untouched.
TEST(Etact, CanopyWithinAMillionthOfThePet) {
  for (integer method : {0, 1}) {
    SCOPED_TRACE(method);
    auto s = hru_with_layers(1);
    s->pet_method = method;
    s->pet_day = 2.0f;
    s->hru_canopy_water(1) = 1.9999995f;
    s->transp_max_day = method == 1 ? 1.5f : 0.0f;
    s->hru_lai(1) = 4.0f;
    s->hru_snow_water(1) = 3.0f;
    s->hru_soil_water(1) = 7.0f;  // not summed again
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    etact(*s);
    EXPECT_EQ(s->canopy_evap_day, 1.9999995f);
    EXPECT_EQ(s->hru_canopy_water(1), 0.0f);
    EXPECT_EQ(s->transp_max_day, method == 1 ? 1.5f : 0.0f);
    EXPECT_EQ(s->sublimation_day, 0.0f);
    EXPECT_EQ(s->soil_evap_day, 0.0f);
    EXPECT_EQ(s->hru_snow_water(1), 3.0f);
    EXPECT_EQ(s->sol_water(1, 1), 2.0f);
    EXPECT_EQ(s->hru_soil_water(1), 7.0f);
  }
}

TEST(Etact, LayerFloors) {
  struct Case {
    std::string name;
    real water, fc, demand;
    real after, evaporated;
  };
  // A 10-mm layer gives about half the demand (evz = D x 10 / 20.00115), at most 0.8 of its
  // water; a layer left with a trace keeps 1e-6 mm (and counts what it gave), an empty one
  // stays at 0.
  const std::vector<Case> cases = {
      {"plenty", 10.0f, 10.0f, 2.0f, 9.0000575f, 0.9999425f},
      {"capped at 0.8 of the water", 1.0f, 1.0f, 4.0f, 0.2f, 0.8f},
      // 1.999885 x exp(2.5 x (4e-6 - 1)) = 0.164 mm wanted, 0.8 x 4e-6 given.
      {"a trace", 4e-6f, 1.0f, 4.0f, 1e-6f, 3.2e-6f},
      {"empty", 0.0f, 1.0f, 4.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = hru_with_layers(1);
    s->pet_day = c.demand;
    s->hru_surface_residue(1) = -0.1f;  // cover index exactly 1
    set_layer(*s, 1, 10.0f, c.fc, c.water);
    etact(*s);
    testing::ValueCheck{2e-5, 1e-4}({{"sol_water", s->sol_water(1, 1), c.after}});
    // The demand of 4 mm is kept in single precision: its rounding is 2.4e-7 mm.
    EXPECT_NEAR(s->soil_evap_day, c.evaporated, 5e-7);
  }
}

// A tiny generator of test days: the same sequence on every run.
class Days {
 public:
  real uniform(real low, real high) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const double u = static_cast<double>(state_ >> 11) / 9007199254740992.0;
    return static_cast<real>(low + (high - low) * u);
  }
  bool chance(double p) { return uniform(0.0f, 1.0f) < p; }

 private:
  std::uint64_t state_ = 20240518ull;
};

// Band fractions without band elevations: the weather and the snow pack treat the HRU as
// one unit (no band temperatures, no band snow), and so does the sublimation. PET 4 mm on
// bare soil under 3 mm of snow at 2 deg C: cover 0.5, demand 2 mm, all of it from the
// HRU's snow, which keeps 1 mm; band 1 would have been read at its unset 0 deg C, not warm.
TEST(Etact, BandFractionsWithoutElevationsSublimateTheWholeHru) {
  for (const real elevation : {0.0f, -5.0f}) {
    SCOPED_TRACE(elevation);
    auto s = hru_with_layers(1);
    s->pet_day = 4.0f;
    set_layer(*s, 1, 10.0f, 2.0f, 2.0f);
    s->sub_band_elev(1, 1) = elevation;
    s->sub_band_frac(1, 1) = 0.6f;
    s->sub_band_frac(2, 1) = 0.4f;
    s->hru_tmean(1) = 2.0f;
    s->hru_snow_water(1) = 3.0f;
    etact(*s);
    kHandValues({{"sublimation_day", s->sublimation_day, 2.0f},
                 {"hru_snow_water", s->hru_snow_water(1), 1.0f},
                 {"soil_evap_day", s->soil_evap_day, 2.0f}});
  }
}

// Over many generated days: the water leaving the canopy, the snow and the soil is the
// canopy evaporation plus the soil evaporation (which holds the sublimation), the snow lost is
// the sublimation, no layer goes below 0, nitrate only moves between layers 1 and 2,
// and the evaporation never exceeds the day's PET.
TEST(Etact, ConservesWaterAndNitrateAndStaysWithinTheDemand) {
  Days days;
  for (int day = 0; day < 2000; ++day) {
    SCOPED_TRACE(day);
    const integer layers = 1 + static_cast<integer>(days.uniform(0.0f, 3.999f));
    auto s = hru_with_layers(layers);
    s->pet_method = days.chance(0.3) ? 1 : 0;
    s->pet_day = days.uniform(0.0f, 10.0f);
    s->transp_max_day = s->pet_method == 1 ? days.uniform(0.0f, s->pet_day) : 0.0f;
    s->hru_canopy_water(1) = days.chance(0.3) ? days.uniform(0.0f, 4.0f) : 0.0f;
    s->hru_lai(1) = days.uniform(0.0f, 6.0f);
    s->hru_surface_residue(1) = days.uniform(0.0f, 20000.0f);
    s->hru_tmean(1) = days.uniform(-5.0f, 10.0f);
    s->hru_soil_evap_comp(1) = days.uniform(0.01f, 1.0f);
    s->hru_area_frac(1) = 0.3f;
    if (days.chance(0.4)) {
      const int bands = 1 + static_cast<int>(days.uniform(0.0f, 4.999f));
      real snow = 0.0f;
      s->sub_band_elev(1, 1) = 800.0f;
      for (int b = 1; b <= bands; ++b) {
        s->sub_band_frac(b, 1) = 1.0f / static_cast<real>(bands);
        s->hru_band_tmean(b, 1) = days.uniform(-3.0f, 6.0f);
        s->hru_band_snow(b, 1) =
            days.chance(0.3) ? days.uniform(0.0f, 0.03f) : days.uniform(0.0f, 30.0f);
        snow += s->sub_band_frac(b, 1) * s->hru_band_snow(b, 1);
      }
      s->hru_snow_water(1) = snow;
    } else if (days.chance(0.5)) {
      s->hru_snow_water(1) = days.uniform(0.0f, 5.0f);
    }
    real depth = 10.0f;
    for (integer ly = 1; ly <= layers; ++ly) {
      const real fc = days.uniform(0.5f, 80.0f);
      const real water = days.chance(0.1) ? 0.0f : days.uniform(0.0f, 1.2f * fc);
      set_layer(*s, ly, depth, fc, water, days.uniform(0.0f, 30.0f));
      depth += days.uniform(50.0f, 400.0f);
    }

    const real canopy0 = s->hru_canopy_water(1);
    const real snow0 = s->hru_snow_water(1);
    std::vector<real> water0;
    real soil0 = 0.0f;
    for (integer ly = 1; ly <= layers; ++ly) {
      water0.push_back(s->sol_water(ly, 1));
      soil0 += s->sol_water(ly, 1);
    }
    s->hru_soil_water(1) = soil0;
    const real no3_0 = s->sol_no3(1, 1) + (layers >= 2 ? s->sol_no3(2, 1) : 0.0f);
    const real no3_2 = layers >= 2 ? s->sol_no3(2, 1) : 0.0f;

    testing::TrappedFlags flags;
    etact(*s);
    ASSERT_STREQ(flags.raised(), "");

    // Differences taken in double: what remains is the rounding inside the routine.
    double soil_taken = 0.0;
    real soil1 = 0.0f;
    double floors = 0.0;  // the 1e-6 mm a layer keeps when it gives nearly all its water
    for (integer ly = 1; ly <= layers; ++ly) {
      const real w = s->sol_water(ly, 1);
      soil1 += w;
      soil_taken += double{water0[static_cast<std::size_t>(ly - 1)]} - w;
      ASSERT_GE(w, 0.0f) << ly;
      if (w > 0.0f && w <= 1e-6f) floors += 1e-6;
    }
    const double taken = (double{canopy0} - s->hru_canopy_water(1)) +
                         (double{snow0} - s->hru_snow_water(1)) + soil_taken;
    const double evaporated = double{s->canopy_evap_day} + s->soil_evap_day;
    ASSERT_NEAR(taken, evaporated, 1e-6 * (soil0 + snow0 + canopy0) + 1e-6 * s->pet_day + floors);
    ASSERT_NEAR(snow0 - s->hru_snow_water(1), s->sublimation_day, 2e-5 * std::max(1.0f, snow0));
    ASSERT_NEAR(s->hru_soil_water(1), soil1, 1e-5 * std::max(1.0f, soil1));
    ASSERT_GE(s->canopy_evap_day, 0.0f);
    ASSERT_GE(s->sublimation_day, 0.0f);
    ASSERT_LE(evaporated, double{s->pet_day} * (1 + 1e-6) + 1e-6);

    const real no3_1 = s->sol_no3(1, 1) + (layers >= 2 ? s->sol_no3(2, 1) : 0.0f);
    ASSERT_NEAR(no3_1, no3_0, 1e-5 * std::max(1.0f, no3_0));
    const real moved = no3_2 - (layers >= 2 ? s->sol_no3(2, 1) : 0.0f);
    ASSERT_GE(moved, 0.0f);
    ASSERT_NEAR(s->out_bsn_no3_evap_up, 0.3f * moved, 1e-6f);
  }
}

}  // namespace
}  // namespace vorn
