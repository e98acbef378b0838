// The soil set-ups of an HRU: water limits, travel times, cracks and profile totals, the
// nutrient and pesticide pools, the curve numbers they lead to, against values worked out
// by hand from the equations; the limits where a layer cannot drain or hold water; one
// derivation per reading of the input; and the alternative reshaping against the reader's.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "input/curves.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "soilchem/soilchem.hpp"
#include "state/model_state.hpp"
#include "state/pesticide_holding.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/database_entries.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::fatal_message;
using testing::pad;
using testing::right;
using testing::TempBasinDir;

constexpr UnitId kChemUnit = 106;
constexpr UnitId kSoilUnit = 107;
constexpr float kInf = std::numeric_limits<float>::infinity();

// A state of three HRUs with room for `layers` layers and three pesticides; basin area
// 4 km2, active humus N share 0.02, P availability index 0.4.
std::unique_ptr<ModelState> setup_state(integer layers = 12) {
  auto s = testing::sized_state(
      [layers](Dimensions& d) {
        d.max_hrus = 3;
        d.max_hyd_storage = d.max_command_lines = 4;
        d.max_crop_db = 3;
        d.max_pesticide_db = 6;
        d.max_pesticides_used = 3;
        d.max_soil_layers = layers;
        d.max_crops_per_year = 2;
        testing::operation_slots(d, 2);
        d.max_years = 1;
      },
      {2, 3, 5});
  // The database entries of the pesticides in use, as the pesticide database's reader stores them.
  for (integer n : {2, 3, 5}) {
    s->pest_name(n) = "Pesticide " + std::to_string(n);
    testing::mark_stored(*s, Database::pesticide, n);
  }
  s->bsn_area_km2 = 4.0f;
  s->bsn_active_n_frac = 0.02f;
  s->bsn_p_avail_index = 0.4f;
  s->crop_max_root_depth(1) = 1.3f;
  s->pest_koc(2) = 50.0f;
  s->pest_koc(3) = 100.0f;
  s->pest_koc(5) = 200.0f;
  for (integer j = 1; j <= 3; ++j) {
    s->hru_area_km2(j) = 1.0f;
    s->hru_cn2(j) = 75.0f;
    s->hru_usle_p(j) = 1.0f;
    s->hru_usle_ls(j) = 1.0f;
  }
  return s;
}

struct Layer {
  float depth, bulk_density, awc, ksat, org_carbon, clay;
  float no3 = 0, orgn = 0, orgp = 0, solp = 0;  // mg/kg as read, 0 when not given
};

// HRU j as the soil reader leaves it.
void place_profile(ModelState& s, integer j, const std::vector<Layer>& layers) {
  s.hru_layer_count(j) = static_cast<integer>(layers.size());
  for (integer k = 1; k <= s.hru_layer_count(j); ++k) {
    const Layer& l = layers[static_cast<std::size_t>(k - 1)];
    s.sol_depth(k, j) = l.depth;
    s.sol_bulk_density(k, j) = l.bulk_density;
    s.sol_awc(k, j) = l.awc;
    s.sol_ksat(k, j) = l.ksat;
    s.sol_org_carbon(k, j) = l.org_carbon;
    s.sol_clay(k, j) = l.clay;
    s.sol_no3(k, j) = l.no3;
    s.sol_orgn_stable(k, j) = l.orgn;
    s.sol_orgp(k, j) = l.orgp;
    s.sol_solp(k, j) = l.solp;
  }
}

void run_setups(ModelState& s, integer j) {
  s.sim_day = j;
  soil_chem(s);
  soil_phys(s);
}

// Traps on invalid operations, division by zero and overflow while it lives, as the
// program runs: a 0/0 or x/0 anywhere in a set-up ends the test with SIGFPE.
class FpTraps {
 public:
  FpTraps() {
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  ~FpTraps() { fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
};

void expect_rel(float actual, double expected, const char* what, double rel = 2e-5) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected) + 1e-6) << what;
}

// Two layers: 0-300 mm loam (bulk density 1.4, clay 20 %, AWC 0.15, 10 mm/h) and 300-1000
// mm of dense clay (1.9, 40 %, 0.1) that does not conduct.
std::vector<Layer> two_layers() {
  return {{300, 1.4f, 0.15f, 10, 1.5f, 20}, {1000, 1.9f, 0.1f, 0, 0.5f, 40, 3, 500, 50, 10}};
}

// HRU j with the five-layer soil and its chemistry (tests/fixtures/soil/five.sol and
// five.chm) as the readers leave them, two pesticides in use.
std::unique_ptr<ModelState> five_layer_soil(integer j) {
  TempBasinDir dir;
  for (const char* name : {"five.sol", "five.chm"})
    fs::copy_file(testing::fixture_path("soil", name), dir.path() / name);
  auto s = setup_state();
  s->current_hru = j;
  s->units.open_read(kChemUnit, "five.chm");
  readchm(*s);
  s->units.open_read(kSoilUnit, "five.sol");
  readsol(*s);
  s->pesticide_count = 2;  // the count of pesticides in use, as the finishing sequence sets it
  return s;
}

TEST(SoilPhys, TwoLayerProfileByHand) {
  FpTraps traps;
  auto s = setup_state();
  place_profile(*s, 2, two_layers());
  s->hru_sw_init_frac(2) = 0.5f;
  s->hru_crack_vol_potential(2) = 0.02f;
  s->hru_rock_top(2) = 10.0f;
  s->hru_usle_k(2) = 0.3f;
  s->hru_usle_ls(2) = 0.5f;
  s->hru_silt_top(2) = 40.0f;
  s->hru_snow_water(2) = 20.0f;
  s->rain_runoff_route_opt = 1;
  run_setups(*s, 2);

  // Layer 1: wp = 0.4 x 20 x 1.4 / 100 = 0.112, fc = 0.262, porosity 1 - 1.4/2.65 = 0.471698.
  expect_rel(s->sol_wp(1, 2), 0.112, "wp 1");
  expect_rel(s->sol_fc(1, 2), 0.262, "fc 1");
  expect_rel(s->sol_porosity(1, 2), 0.4716981, "porosity 1");
  // Over 300 mm: saturation (0.471698 - 0.112) 300 = 107.9094, field capacity 45, half of it
  // at the start; travel time (107.9094 - 45) / 10 = 6.29094 h; wilting point 33.6 mm.
  expect_rel(s->sol_sat_water(1, 2), 107.909434, "sat 1");
  expect_rel(s->sol_fc_water(1, 2), 45.0, "fc water 1");
  expect_rel(s->sol_water(1, 2), 22.5, "water 1");
  expect_rel(s->sol_perc_ttime(1, 2), 6.2909434, "travel time 1");
  expect_rel(s->sol_wp_water(1, 2), 33.6, "wp water 1");
  // Cracks: 0.916 x 0.02 x exp(-0.0012 x 300) x 300 = 3.834429, half open at half of fc.
  expect_rel(s->sol_crack_max(1, 2), 3.8344291, "crack max 1");
  expect_rel(s->sol_crack_vol(1, 2), 1.9172145, "crack vol 1");

  // Layer 2: fc 0.304 + 0.1 = 0.404 is above porosity 1 - 1.9/2.65 = 0.283019, so fc =
  // 0.233019 and wp = 0.133019; over 700 mm: 105 mm at saturation, 70 at field capacity.
  expect_rel(s->sol_fc(2, 2), 0.2330189, "fc 2");
  expect_rel(s->sol_wp(2, 2), 0.1330189, "wp 2");
  expect_rel(s->sol_sat_water(2, 2), 105.0, "sat 2", 5e-5);
  expect_rel(s->sol_fc_water(2, 2), 70.0, "fc water 2", 5e-5);
  expect_rel(s->sol_wp_water(2, 2), 93.113208, "wp water 2");
  // No conductivity: no percolation, however much water waits.
  EXPECT_EQ(s->sol_perc_ttime(2, 2), kInf);
  // 0.916 x 0.02 x exp(-1.2) x 700 = 3.862515.
  expect_rel(s->sol_crack_max(2, 2), 3.8625146, "crack max 2");
  expect_rel(s->sol_crack_vol(2, 2), 1.9312573, "crack vol 2");

  // Profile: sums of the layers; mean porosity (141.5094 + 198.1132) / 1000 = 0.339623,
  // whose bulk density 2.65 x (1 - 0.339623) = 1.75 is the thickness-weighted mean.
  expect_rel(s->hru_soil_sat(2), 212.909434, "profile sat");
  expect_rel(s->hru_soil_fc(2), 115.0, "profile fc");
  expect_rel(s->hru_soil_water(2), 57.5, "profile water");
  expect_rel(s->hru_soil_wp(2), 126.713208, "profile wp");
  expect_rel(s->hru_soil_por_avg(2), 0.3396226, "mean porosity");
  expect_rel(s->hru_soil_bd_avg(2), 1.75, "mean bulk density");

  // Rock 10 %: factor exp(-0.53) = 0.588605 in place of the content; 11.8 x 0.588605 x
  // 0.3 x 1 x 0.5 = 1.041831.
  expect_rel(s->hru_rock_top(2), 0.5886050, "coarse fragment factor");
  expect_rel(s->hru_musle_kpls(2), 1.0418308, "erosion factor");
  // Suction of porosity 0.471698, clay 20 %, sand 40 %: 183.843 mm.
  expect_rel(s->hru_ga_suction(2), 183.84312, "wetting-front suction", 1e-4);
  // A quarter of the basin: 57.5 / 4 mm of water and 20 / 4 mm of snow.
  expect_rel(s->bsn_sw_balance, 14.375, "basin soil water");
  expect_rel(s->bsn_snow_init, 5.0, "basin snow");
  // Only HRU 2 was set up.
  EXPECT_EQ(s->hru_soil_fc(1), 0.0f);
}

TEST(SoilPhys, FiveLayerSoilReadThroughTheReaders) {
  FpTraps traps;
  auto s = five_layer_soil(1);
  s->hru_sw_init_frac(1) = 0.6f;
  s->hru_usle_k(1) = 0.32f;
  s->hru_cn2(1) = 78.0f;
  s->rain_runoff_route_opt = 0;
  s->hru_ga_suction(1) = -7.0f;
  s->hru_drain_depth(1) = 700.0f;
  run_setups(*s, 1);

  // Layers 10, 150, 400, 700, 1100, 1600 mm: the surface layer on the file's five.
  ASSERT_EQ(s->hru_layer_count(1), 6);
  struct Expected {
    double sat, fc_water, water, ttime, crack_max, crack_vol;
  };
  // Worked from bulk densities 1.3, 1.3, 1.35, 1.4, 1.5, 1.55, AWC 0.21, 0.21, 0.20, 0.18,
  // 0.16, 0.15, clay 28, 28, 30, 32, 30, 26 %, conductivity 12, 12, 9.5, 6, 4.2, 3 mm/h,
  // crack potential 0.03, 60 % of field capacity at the start. The surface layer drains
  // in (3.638 - 2.1) / 12 = 0.13 h, held at 1 h.
  const Expected layers[] = {
      {3.6383396, 2.1, 1.26, 1.0, 0.27152211, 0.10860884},
      {50.936755, 29.4, 17.64, 1.7947296, 3.2134516, 1.2853806},
      {82.141509, 50.0, 30.0, 3.3833168, 4.2510419, 1.7004168},
      {87.749434, 54.0, 32.4, 5.6249057, 3.5590216, 1.4236086},
      {101.584906, 64.0, 38.4, 8.9487871, 2.9363512, 1.1745405},
      {126.947170, 75.0, 45.0, 17.315723, 2.0143797, 0.80575186},
  };
  for (integer k = 1; k <= 6; ++k) {
    SCOPED_TRACE("layer " + std::to_string(k));
    const Expected& e = layers[k - 1];
    expect_rel(s->sol_sat_water(k, 1), e.sat, "sat");
    expect_rel(s->sol_fc_water(k, 1), e.fc_water, "fc water");
    expect_rel(s->sol_water(k, 1), e.water, "water");
    expect_rel(s->sol_perc_ttime(k, 1), e.ttime, "travel time");
    expect_rel(s->sol_crack_max(k, 1), e.crack_max, "crack max");
    expect_rel(s->sol_crack_vol(k, 1), e.crack_vol, "crack vol");
  }
  expect_rel(s->hru_soil_sat(1), 452.998113, "profile sat");
  expect_rel(s->hru_soil_fc(1), 274.5, "profile fc");
  expect_rel(s->hru_soil_water(1), 164.7, "profile water");
  expect_rel(s->hru_soil_wp(1), 268.7, "profile wp");
  expect_rel(s->hru_soil_bd_avg(1), 1.4546875, "mean bulk density");
  // Rock 1 %: 11.8 x exp(-0.053) x 0.32 = 3.581083.
  expect_rel(s->hru_musle_kpls(1), 3.5810829, "erosion factor");
  // A drain at exactly the bottom of layer 4 lies in layer 5.
  EXPECT_EQ(s->hru_drain_layer(1), 5);
  // Without Green-Ampt the suction keeps what it held.
  EXPECT_EQ(s->hru_ga_suction(1), -7.0f);
  // Curve number 78: condition I 60.475, III 90.445, Smax 166.006 mm.
  expect_rel(s->hru_cn1(1), 60.475316, "cn1");
  expect_rel(s->hru_cn3(1), 90.445443, "cn3");
  expect_rel(s->hru_cn_smax(1), 166.006075, "smax", 5e-5);
}

// Nutrient pools of the two-layer profile: layer 1 gives nothing, so every default
// applies; layer 2 gives every concentration.
TEST(SoilChem, TwoLayerPoolsByHand) {
  FpTraps traps;
  auto s = setup_state();
  place_profile(*s, 2, two_layers());
  s->sol_residue(1, 2) = 1000.0f;
  s->hru_has_pesticide(2) = 1;
  s->pesticide_count = 2;
  s->pesticide_db_index(1) = 3;
  s->pesticide_db_index(2) = 0;  // a slot without a pesticide is left alone
  s->sol_pst(1, 2, 1) = 2.0f;
  s->sol_pst(2, 2, 1) = 5.0f;
  s->sim_day = 2;
  soil_chem(*s);

  // Layer 1: w = 300 x 1.4 / 100 = 4.2. Nitrate 7 exp(-0.3) = 5.18573 mg/kg = 21.7801 kg/ha;
  // humus N 10000 x 1.5 / 14 x 4.2 = 4500, 2 % active; humus P 0.125 x 4410; soluble P
  // 5 x 4.2 = 21, active mineral 21 x 0.6 / 0.4 = 31.5, stable 126.
  // Layer 2: w = 700 x 1.9 / 100 = 13.3; given 3, 500, 50, 10 mg/kg.
  struct Expected {
    double mass, no3, orgn_active, orgn_stable, orgp, solp, minp_active, minp_stable, orgmatter;
  };
  const Expected layers[] = {
      {4.2e6, 21.780081, 90.0, 4410.0, 551.25, 21.0, 31.5, 126.0, 108360.0},
      {13.3e6, 39.9, 133.0, 6517.0, 665.0, 133.0, 199.5, 798.0, 114380.0},
  };
  for (integer k = 1; k <= 2; ++k) {
    SCOPED_TRACE("layer " + std::to_string(k));
    const Expected& e = layers[k - 1];
    expect_rel(s->sol_mass(k, 2), e.mass, "soil mass");
    expect_rel(s->sol_no3(k, 2), e.no3, "nitrate");
    expect_rel(s->sol_orgn_active(k, 2), e.orgn_active, "active humus N");
    expect_rel(s->sol_orgn_stable(k, 2), e.orgn_stable, "stable humus N");
    expect_rel(s->sol_orgp(k, 2), e.orgp, "humus P");
    expect_rel(s->sol_solp(k, 2), e.solp, "soluble P");
    expect_rel(s->sol_minp_active(k, 2), e.minp_active, "active mineral P");
    expect_rel(s->sol_minp_stable(k, 2), e.minp_stable, "stable mineral P");
    expect_rel(s->sol_orgmatter(k, 2), e.orgmatter, "organic matter");
  }
  // Residue: 0.3 kg P and 1.5 kg N per 1000 kg.
  expect_rel(s->sol_orgp_fresh(1, 2), 0.3, "fresh P");
  expect_rel(s->sol_orgn_fresh(1, 2), 1.5, "fresh N");
  EXPECT_EQ(s->hru_surface_residue(2), 1000.0f);
  // Pesticide 3 (Koc 100), 2 mg/kg in every layer: 8.4 and 26.6 kg/ha, Kd 1.5 and 0.5.
  expect_rel(s->sol_pst(1, 2, 1), 8.4, "pesticide 1");
  expect_rel(s->sol_pst(1, 2, 2), 26.6, "pesticide 2");
  expect_rel(s->sol_pst_kd(1, 2, 1), 1.5, "kd 1");
  expect_rel(s->sol_pst_kd(1, 2, 2), 0.5, "kd 2");
  EXPECT_EQ(s->sol_pst(2, 2, 1), 5.0f);
  EXPECT_EQ(s->sol_pst(2, 2, 2), 0.0f);
  EXPECT_EQ(s->sol_pst_kd(2, 2, 1), 0.0f);
  // A quarter of the basin: nitrate 61.680081, organic N 90 + 4410 + 1.5 + 133 + 6517,
  // mineral P 21 + 31.5 + 126 + 133 + 199.5 + 798, organic P 551.25 + 0.3 + 665.
  expect_rel(s->out_bsn_init_no3, 61.680081 / 4, "basin nitrate");
  expect_rel(s->out_bsn_init_orgn, 11151.5 / 4, "basin organic N");
  expect_rel(s->out_bsn_init_minp, 1309.0 / 4, "basin mineral P");
  expect_rel(s->out_bsn_init_orgp, 1216.55 / 4, "basin organic P");
}

TEST(SoilChem, FiveLayerSoilReadThroughTheReaders) {
  FpTraps traps;
  auto s = five_layer_soil(3);
  ASSERT_EQ(s->pesticide_db_index(1), 2);
  ASSERT_EQ(s->pesticide_db_index(2), 5);
  s->sim_day = 3;
  soil_chem(*s);

  // Layers 10, 150, 400, 700, 1100, 1600 mm; the surface layer and the one below carry
  // the file's first layer (12, 2400, 300, 18 mg/kg; bulk density 1.3; 2.9 % carbon).
  // w = 0.13, 1.82, 3.375, 4.2, 6.0, 7.75.
  struct Expected {
    double no3, orgn_stable, orgp, solp, pest2, pest5, kd5;
  };
  const Expected layers[] = {
      {1.56, 305.76, 39.0, 2.34, 0.156, 0.052, 5.8},
      {21.84, 4280.64, 546.0, 32.76, 2.184, 0.728, 5.8},
      {21.9375, 6284.25, 810.0, 30.375, 4.05, 1.35, 4.2},  // soluble P "900" reads 9.00
      {14.7, 3292.8, 420.0, 16.8, 5.04, 1.68, 1.8},
      {12.0, 2352.0, 300.0, 12.0, 7.2, 2.4, 0.8},
      {7.75, 1519.0, 193.75, 15.5, 9.3, 3.1, 0.4},
  };
  for (integer k = 1; k <= 6; ++k) {
    SCOPED_TRACE("layer " + std::to_string(k));
    const Expected& e = layers[k - 1];
    expect_rel(s->sol_no3(k, 3), e.no3, "nitrate");
    expect_rel(s->sol_orgn_stable(k, 3), e.orgn_stable, "stable humus N");
    expect_rel(s->sol_orgp(k, 3), e.orgp, "humus P");
    expect_rel(s->sol_solp(k, 3), e.solp, "soluble P");
    expect_rel(s->sol_pst(1, 3, k), e.pest2, "pesticide 2 (1.2 mg/kg)");
    expect_rel(s->sol_pst(2, 3, k), e.pest5, "pesticide 5 (0.4 mg/kg)");
    expect_rel(s->sol_pst_kd(2, 3, k), e.kd5, "kd of pesticide 5 (Koc 200)");
  }
  expect_rel(s->out_bsn_init_no3, 79.7875 / 4, "basin nitrate");
  expect_rel(s->out_bsn_init_orgn, 18402.5 / 4, "basin organic N");
  expect_rel(s->out_bsn_init_minp, 933.0875 / 4, "basin mineral P");
  expect_rel(s->out_bsn_init_orgp, 2308.75 / 4, "basin organic P");
}

// A concentration below 0, which the chemistry reader keeps as read and reports, counts as
// not given, as 0 does: the two-layer profile with -5, -1000, -2 and -1 mg/kg in layer 1 has
// the default pools worked out for it in TwoLayerPoolsByHand.
TEST(SoilChem, NegativeConcentrationsTakeTheDefaults) {
  FpTraps traps;
  auto s = setup_state();
  std::vector<Layer> layers = two_layers();
  layers[0].no3 = -5;
  layers[0].orgn = -1000;
  layers[0].solp = -2;
  layers[0].orgp = -1;
  place_profile(*s, 2, layers);
  s->sim_day = 2;
  soil_chem(*s);
  expect_rel(s->sol_no3(1, 2), 21.780081, "nitrate");
  expect_rel(s->sol_orgn_active(1, 2), 90.0, "active humus N");
  expect_rel(s->sol_orgn_stable(1, 2), 4410.0, "stable humus N");
  expect_rel(s->sol_orgp(1, 2), 551.25, "humus P");
  expect_rel(s->sol_solp(1, 2), 21.0, "soluble P");
}

// Products of the set-ups that leave single precision stop the run naming the HRU, the
// layer and the values, never with a floating-point trap: whatever put the values in the
// state (the soil reader names its file for its own values first).
TEST(SoilSetup, ProductsBeyondSinglePrecisionStopNamingTheHru) {
  struct Case {
    const char* name;
    std::function<void(ModelState&)> spoil;
    std::function<void(ModelState&)> run;
    std::vector<std::string> message;
  };
  const auto chem = [](ModelState& s) { soil_chem(s); };
  const auto phys = [](ModelState& s) { soil_phys(s); };
  const Case cases[] = {
      {"a layer reaching 1e38 mm",
       [](ModelState& s) { s.sol_depth(2, 1) = 1e38f; },
       chem,
       {"soil chemical set-up: HRU 1: the soil layer from 300 to 1e+38 mm", "its soil mass"}},
      {"a nitrate of 1e38 mg/kg",
       [](ModelState& s) { s.sol_no3(1, 1) = 1e38f; },
       chem,
       {"HRU 1: the soil layer from 0 to 300 mm", "nitrate 1e+38", "its nitrate in kg/ha"}},
      {"a P availability index of 1e-38",
       [](ModelState& s) { s.bsn_p_avail_index = 1e-38f; },
       chem,
       {"HRU 1: the soil layer from 0 to 300 mm", "its active mineral P",
        "P availability index 1e-38"}},
      {"a pesticide Koc of 3e38",
       [](ModelState& s) {
         s.hru_has_pesticide(1) = 1;
         s.pesticide_count = 1;
         s.pesticide_db_index(1) = 2;
         s.pest_koc(2) = 3e38f;
       },
       chem,
       {"HRU 1: the soil layer from 0 to 300 mm", "partition coefficient of pesticide 2"}},
      // kd = 1e38 x 1.5 % = 1.5e36 fits; the day's holding capacity 1.5e36 x 1.4 Mg/m3 x
      // 300 mm = 6.3e38 mm does not (it overflows in the leaching of the first day).
      {"a pesticide Koc of 1e38",
       [](ModelState& s) {
         s.hru_has_pesticide(1) = 1;
         s.pesticide_count = 1;
         s.pesticide_db_index(1) = 2;
         s.pest_koc(2) = 1e38f;
       },
       chem,
       {"HRU 1: the soil layer from 0 to 300 mm", "sorption capacity", "Koc 1e+38"}},
      {"a pesticide Koc of -1e38",
       [](ModelState& s) {
         s.hru_has_pesticide(1) = 1;
         s.pesticide_count = 1;
         s.pesticide_db_index(1) = 2;
         s.pest_koc(2) = -1e38f;
       },
       chem,
       {"HRU 1: the soil layer from 0 to 300 mm", "sorption capacity", "Koc -1e+38"}},
      {"a starting soil water fraction of 1e38",
       [](ModelState& s) { s.hru_sw_init_frac(1) = 1e38f; },
       phys,
       {"soil physical set-up: HRU 1: the soil layer from 0 to 300 mm", "its starting water"}},
      {"a support practice factor of 1e38",
       [](ModelState& s) {
         s.hru_usle_k(1) = 0.3f;
         s.hru_usle_p(1) = 1e38f;
       },
       phys,
       {"soil physical set-up: HRU 1: the erosion factor", "P 1e+38"}},
      {"an HRU area of 1e38 km2",
       [](ModelState& s) { s.hru_area_km2(1) = 1e38f; },
       chem,
       {"soil chemical set-up: HRU 1: its share of the basin's starting"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FpTraps traps;
    auto s = setup_state();
    place_profile(*s, 1, two_layers());
    s->sim_day = 1;
    c.spoil(*s);
    const std::string message = fatal_message([&] { c.run(*s); });
    for (const std::string& part : c.message)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
    EXPECT_NE(message.find("beyond the range of single precision"), std::string::npos) << message;
  }
}

// The water a layer holds for a pesticide at the edge of single precision. Per unit of Koc
// (m3/Mg) the sorption sites of the two layers are 1.5 % x 1.4 Mg/m3 x 300 mm = 6.3 mm and
// 0.5 % x 1.9 x 700 = 6.65 mm; with the pores (at most the thickness) layer 2 holds
// 6.65 Koc + 700 mm, within the largest real (3.4028235e38) up to a Koc of 5.117e37. A Koc of
// 5.1e37 holds 3.3915e38 mm: the set-up runs and the day's leaching through both layers stays
// finite; 5.2e37 (3.458e38 mm) stops naming layer 2, as does -5.2e37 (sites of -3.458e38 mm).
TEST(SoilSetup, SorptionCapacityAtTheEdgeOfSinglePrecision) {
  struct Case {
    const char* name;
    float koc;
    bool refused;
  };
  const Case cases[] = {
      {"Koc 5.1e37", 5.1e37f, false},
      {"Koc -5.1e37", -5.1e37f, false},
      {"Koc 5.2e37", 5.2e37f, true},
      {"Koc -5.2e37", -5.2e37f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FpTraps traps;
    auto s = setup_state();
    place_profile(*s, 1, two_layers());
    s->sim_day = 1;
    s->current_hru = 1;
    s->hru_has_pesticide(1) = 1;
    s->pesticide_count = 1;
    s->pesticide_db_index(1) = 2;
    s->pest_koc(2) = c.koc;
    if (c.refused) {
      const std::string message = fatal_message([&] { soil_chem(*s); });
      for (const char* part : {"HRU 1: the soil layer from 300 to 1000 mm", "sorption capacity",
                               "beyond the range of single precision"})
        EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
      continue;
    }
    run_setups(*s, 1);
    // A day that moves water through both layers: 10 mm of runoff, 20 of lateral flow and 50
    // of percolation from each; 1 kg/ha of pesticide in each layer.
    s->bsn_pest_perc_coef = 0.5f;
    s->pest_solubility(2) = 1000.0f;
    s->hru_surq(1) = 10.0f;
    for (integer k = 1; k <= 2; ++k) {
      s->sol_perc(k, 1) = 50.0f;
      s->sol_lat_flow(k, 1) = 20.0f;
      s->sol_pst(1, 1, k) = 1.0f;
    }
    pestlch(*s);
    const double sites = static_cast<double>(c.koc) * 0.015 * 1.4 * 300.0;
    expect_rel(s->hru_pst_surf_cap(1, 1), s->sol_sat_water(1, 1) + sites, "layer-1 capacity", 1e-5);
    // Sorbed so strongly (or, below 0, holding nothing) that next to nothing or all moves; the
    // pools stay finite and none negative.
    for (integer k = 1; k <= 2; ++k) {
      EXPECT_TRUE(std::isfinite(s->sol_pst(1, 1, k))) << "layer " << k;
      EXPECT_GE(s->sol_pst(1, 1, k), 0.0f) << "layer " << k;
    }
    EXPECT_TRUE(
        pesticide_holding(s->sol_sat_water(2, 1), s->sol_pst_kd(1, 1, 2), 1.9f, 700.0f).fits);
  }
}

// A rock content above 100 % is reported by the soil reader and used as given: the
// coarse-fragment factor exp(-0.053 x 150) = 0.000352662, the erosion factor 11.8 x
// 0.000352662 x 0.3 = 0.00124842.
TEST(SoilPhys, RockContentAbove100PercentIsUsedAsGiven) {
  FpTraps traps;
  auto s = setup_state();
  place_profile(*s, 1, two_layers());
  s->hru_rock_top(1) = 150.0f;
  s->hru_usle_k(1) = 0.3f;
  s->sim_day = 1;
  soil_phys(*s);
  expect_rel(s->hru_rock_top(1), 0.00035266216, "coarse-fragment factor");
  expect_rel(s->hru_musle_kpls(1), 0.0012484241, "erosion factor");
}

// Organic carbon missing below the second layer decays from the layer above with the
// distance below the bottom of layer 2.
TEST(SoilChem, DeepOrganicCarbonFill) {
  struct Case {
    const char* name;
    std::vector<float> carbon;  // layers at 100, 300, 600, 1000 mm (as many as given)
    std::vector<double> expected;
  };
  const Case cases[] = {
      // exp(-0.3) = 0.740818, then 0.740818 x exp(-0.7) = exp(-1).
      {"layers 3 and 4 missing", {2.0f, 1.0f, 0.0f, 0.0f}, {2.0, 1.0, 0.7408182, 0.3678794}},
      {"layer 3 given: nothing filled", {2.0f, 1.0f, 0.3f, 0.0f}, {2.0, 1.0, 0.3, 0.0}},
      {"layer 4 given, layer 3 missing", {2.0f, 1.0f, 0.0f, 0.2f}, {2.0, 1.0, 0.7408182, 0.2}},
      {"two layers: nothing filled", {2.0f, 0.0f}, {2.0, 0.0}},
  };
  const float depths[] = {100, 300, 600, 1000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = setup_state();
    std::vector<Layer> layers;
    for (std::size_t k = 0; k < c.carbon.size(); ++k)
      layers.push_back({depths[k], 1.4f, 0.15f, 10, c.carbon[k], 20});
    place_profile(*s, 1, layers);
    s->sim_day = 1;
    soil_chem(*s);
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      expect_rel(s->sol_org_carbon(static_cast<integer>(k + 1), 1), c.expected[k], "carbon");
  }
}

// Water contents of single layers: the field capacity pulled below porosity, the floor
// of the wilting point, and the coarse-fragment factor (worked by hand).
TEST(SoilPhys, WaterLimitsOfOneLayer) {
  struct Case {
    const char* name;
    float bulk_density, clay, awc;
    double wp, fc, porosity;
  };
  const Case cases[] = {
      {"loam", 1.4f, 20, 0.15f, 0.112, 0.262, 0.4716981},
      // 0.304 + 0.1 = 0.404 >= 0.283019: fc = porosity - 0.05, wp = fc - awc.
      {"field capacity above porosity", 1.9f, 40, 0.1f, 0.1330189, 0.2330189, 0.2830189},
      // fc - 0.3 would be negative: a quarter and three quarters of porosity.
      {"wilting point would be negative", 1.9f, 40, 0.3f, 0.0707547, 0.2122642, 0.2830189},
      {"no clay: least wilting point", 1.4f, 0, 0.15f, 0.005, 0.155, 0.4716981},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = setup_state();
    place_profile(*s, 1, {{300, c.bulk_density, c.awc, 10, 1, c.clay}});
    s->sim_day = 1;
    soil_phys(*s);
    expect_rel(s->sol_wp(1, 1), c.wp, "wp");
    expect_rel(s->sol_fc(1, 1), c.fc, "fc");
    expect_rel(s->sol_porosity(1, 1), c.porosity, "porosity");
  }
}

TEST(SoilPhys, DrainLayer) {
  struct Case {
    float drain_depth;
    integer layer;
  };
  // Bottoms 10, 300, 600, 1000: a drain at a bottom lies in the layer below it.
  const Case cases[] = {{300, 3}, {299, 2}, {5, 1}, {1200, 0}, {1000, 0}, {0, 0}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("drain at " + std::to_string(c.drain_depth));
    auto s = setup_state();
    place_profile(*s, 1,
                  {{10, 1.4f, 0.15f, 10, 1, 20},
                   {300, 1.4f, 0.15f, 10, 1, 20},
                   {600, 1.4f, 0.15f, 10, 1, 20},
                   {1000, 1.4f, 0.15f, 10, 1, 20}});
    s->hru_drain_layer(1) = 9;
    s->hru_drain_depth(1) = c.drain_depth;
    s->sim_day = 1;
    soil_phys(*s);
    EXPECT_EQ(s->hru_drain_layer(1), c.layer);
  }
}

// Curve numbers for the row-crop CN2 of hydrologic groups A to D on the two-layer profile:
// the retention curve passes through S3 at field capacity (115 mm) and 2.54 mm at
// saturation (212.91 mm). The group and slope act only through the CN2 the management
// file gives.
TEST(SoilPhys, CurveNumbersFromTheProfile) {
  struct Case {
    const char* group;
    float cn2;
    double cn1, cn3, smax, s3;
  };
  const Case cases[] = {
      {"A", 67, 47.893782, 83.659051, 276.340247, 49.613294},
      {"B", 75, 56.862814, 88.740210, 192.689111, 32.228757},
      {"C", 85, 69.886729, 94.027403, 109.445257, 16.134017},
      {"D", 89, 76.250160, 95.837627, 79.114057, 11.031605},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("group ") + c.group);
    auto s = setup_state();
    place_profile(*s, 1, two_layers());
    s->hru_cn2(1) = c.cn2;
    s->sim_day = 1;
    soil_phys(*s);
    expect_rel(s->hru_cn1(1), c.cn1, "cn1");
    expect_rel(s->hru_cn3(1), c.cn3, "cn3");
    expect_rel(s->hru_cn_smax(1), c.smax, "smax", 5e-5);
    expect_rel(s->hru_cn_retention(1), 0.9 * c.smax, "starting retention", 5e-5);
    const auto retention = [&](double sw) {
      const double w1 = s->hru_cn_shape(1, 1), w2 = s->hru_cn_shape(2, 1);
      return c.smax * (1.0 - sw / (sw + std::exp(w1 - w2 * sw)));
    };
    EXPECT_NEAR(retention(115.0), c.s3, 2e-3 * c.s3);
    EXPECT_NEAR(retention(212.909434), 2.54, 2e-3 * 2.54);
  }
}

// Limits where a layer cannot conduct or hold water: infinite travel time, no cracks, never
// a trap or a NaN.
TEST(SoilPhys, LayersThatCannotDrainOrHoldWater) {
  FpTraps traps;
  auto s = setup_state();
  place_profile(*s, 1,
                {{300, 1.4f, 0.15f, 0, 1, 20},       // no conductivity
                 {300, 1.4f, 0.15f, 0, 1, 20},       // no thickness and no conductivity
                 {600, 1.4f, 0.15f, 1e-38f, 1, 20},  // a time beyond every real
                 {900, 1.4f, 0.15f, 1e6f, 1, 20}});  // drains in well under an hour
  s->hru_sw_init_frac(1) = 0.5f;
  s->hru_crack_vol_potential(1) = 0.03f;
  s->sim_day = 1;
  soil_phys(*s);
  EXPECT_EQ(s->sol_perc_ttime(1, 1), kInf);
  EXPECT_EQ(s->sol_perc_ttime(2, 1), kInf);
  EXPECT_EQ(s->sol_perc_ttime(3, 1), kInf);
  EXPECT_EQ(s->sol_perc_ttime(4, 1), 1.0f);
  EXPECT_EQ(s->sol_fc_water(2, 1), 0.0f);
  EXPECT_EQ(s->sol_crack_max(2, 1), 0.0f);
  EXPECT_EQ(s->sol_crack_vol(2, 1), 0.0f);
  for (integer k = 1; k <= 4; ++k) EXPECT_FALSE(std::isnan(s->sol_crack_vol(k, 1))) << k;
  expect_rel(s->hru_soil_fc(1), 0.15 * 900, "profile fc");
  EXPECT_TRUE(std::isfinite(s->hru_cn_shape(1, 1)) && std::isfinite(s->hru_cn_shape(2, 1)));
}

// One derivation per reading: a second call on the same reading changes nothing, and the
// next reading of the soil derives afresh to the same values.
TEST(SoilSetup, DerivesOncePerReadingOfTheSoil) {
  TempBasinDir dir;
  fs::copy_file(fs::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "soil" / "two.sol",
                dir.path() / "two.sol");
  auto s = setup_state();
  const auto read = [&] {
    s->current_hru = 1;
    s->units.open_read(kSoilUnit, "two.sol");
    readsol(*s);
    s->hru_rock_top(1) = 10.0f;
    s->hru_sw_init_frac(1) = 1.0f;
  };
  read();
  run_setups(*s, 1);
  const float no3 = s->sol_no3(2, 1), fc = s->hru_soil_fc(1), rock = s->hru_rock_top(1);
  const float basin_water = s->bsn_sw_balance, basin_no3 = s->out_bsn_init_no3;
  ASSERT_GT(no3, 0.0f);
  expect_rel(rock, 0.5886050, "rock factor");

  run_setups(*s, 1);
  EXPECT_EQ(s->sol_no3(2, 1), no3);
  EXPECT_EQ(s->hru_soil_fc(1), fc);
  EXPECT_EQ(s->hru_rock_top(1), rock);
  EXPECT_EQ(s->bsn_sw_balance, basin_water);
  EXPECT_EQ(s->out_bsn_init_no3, basin_no3);

  // A rerun: the starting values of the layer pools and the totals, then the file again.
  s->sol_no3.fill(0.0f);
  s->sol_orgn_stable.fill(0.0f);
  s->sol_orgp.fill(0.0f);
  s->sol_solp.fill(0.0f);
  s->bsn_sw_balance = s->out_bsn_init_no3 = 0.0f;
  read();
  run_setups(*s, 1);
  EXPECT_EQ(s->sol_no3(2, 1), no3);
  EXPECT_EQ(s->hru_soil_fc(1), fc);
  EXPECT_EQ(s->hru_rock_top(1), rock);
  EXPECT_EQ(s->bsn_sw_balance, basin_water);
  EXPECT_EQ(s->out_bsn_init_no3, basin_no3);
}

// What the set-ups refuse, each with a message that names the HRU and the value.
TEST(SoilSetup, RefusesStatesOutsideTheArraysOrWithoutAProfile) {
  struct Case {
    const char* name;
    std::function<void(ModelState&)> spoil;
    std::function<void(ModelState&)> run;
    const char* message;
  };
  const auto chem = [](ModelState& s) { soil_chem(s); };
  const auto phys = [](ModelState& s) { soil_phys(s); };
  const auto par = [](ModelState& s) { soil_par(s); };
  const Case cases[] = {
      {"HRU 0", [](ModelState& s) { s.sim_day = 0; }, chem, "HRU 0 (in sim_day) is outside"},
      {"HRU beyond the state", [](ModelState& s) { s.sim_day = 4; }, phys,
       "HRU 4 (in sim_day) is outside the HRUs 1 to 3"},
      {"HRU beyond the state (par)", [](ModelState& s) { s.sim_day = 4; }, par,
       "HRU 4 (in sim_day) is outside"},
      {"no layers", [](ModelState& s) { s.hru_layer_count(1) = 0; }, phys, "has 0 soil layers"},
      {"more layers than the arrays", [](ModelState& s) { s.hru_layer_count(1) = 13; }, chem,
       "has 13 soil layers, but the layer arrays hold 12"},
      {"more layers than the arrays (par)", [](ModelState& s) { s.hru_layer_count(1) = 13; }, par,
       "has 13 soil layers, but the layer arrays hold 12"},
      {"depths that do not deepen", [](ModelState& s) { s.sol_depth(2, 1) = 200.0f; }, phys,
       "the bottom of soil layer 2, 200"},
      {"bulk density without pore space", [](ModelState& s) { s.sol_bulk_density(2, 1) = 2.7f; },
       phys, "bulk density of soil layer 2 2.7"},
      {"rock content beyond 100 %", [](ModelState& s) { s.hru_rock_top(1) = -5000.0f; }, phys,
       "rock fragment content of the top layer -5000"},
      {"no watershed area", [](ModelState& s) { s.bsn_area_km2 = 0.0f; }, chem,
       "the watershed area is 0"},
      {"no P availability index", [](ModelState& s) { s.bsn_p_avail_index = 0.0f; }, chem,
       "phosphorus availability index is 0"},
      {"absurd texture for the suction",
       [](ModelState& s) {
         s.rain_runoff_route_opt = 1;
         s.sol_clay(1, 1) = 1000.0f;
         s.hru_silt_top(1) = -1000.0f;
       },
       phys, "wetting-front suction of clay 1000 %, silt -1000 % and sand 100 %"},
      {"more pesticides than the arrays",
       [](ModelState& s) {
         s.hru_has_pesticide(1) = 1;
         s.pesticide_count = 4;
       },
       chem, "4 pesticides in use"},
      {"reshaping a derived profile",
       [](ModelState& s) {
         s.sim_day = 1;
         soil_phys(s);
       },
       par, "has been derived already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FpTraps traps;
    auto s = setup_state();
    place_profile(*s, 1, two_layers());
    s->sim_day = 1;
    c.spoil(*s);
    const std::string message = fatal_message([&] { c.run(*s); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

// The alternative reshaping on values placed in the state, and the soil reader on the same
// profile read from a file, each against the profile worked out by hand: where the surface
// layer goes, where the rooting depth puts a boundary, which file layer every layer of the
// result carries (chemistry concentrations included), and the defaults of bulk density
// and available water.
TEST(SoilPar, ReshapesAsWorkedOutByHandLikeTheSoilReader) {
  struct Case {
    const char* name;
    std::vector<float> depths;  // of the three file layers
    float root;                 // soil's maximum rooting depth, mm
    integer plant;              // first plant of the rotation, 0 for none
    float bulk_density_2;       // of the second file layer
    float awc_1;                // of the first file layer
    // Worked out by hand:
    float root_used;
    std::vector<float> depths_used;
    std::vector<int> file_layer;  // the file layer each layer of the result carries
    std::vector<float> bulk_density_used, awc_used;
  };
  const Case cases[] = {
      // 10-mm layer on top; 590 is within 51 mm of 600 and 410 mm from 1000: 600 moves.
      {"root boundary moves to 590",
       {300, 600, 1000},
       590,
       0,
       1.4f,
       0.15f,
       590,
       {10, 300, 590, 1000},
       {1, 1, 2, 3},
       {1.3f, 1.3f, 1.4f, 1.5f},
       {0.15f, 0.15f, 0.17f, 0.15f}},
      // 450 lies 150 mm from 300 and 600: the layer 300-600 is split there.
      {"layer 300-600 split at 450",
       {300, 600, 1000},
       450,
       0,
       1.4f,
       0.15f,
       450,
       {10, 300, 450, 600, 1000},
       {1, 1, 2, 2, 3},
       {1.3f, 1.3f, 1.4f, 1.4f, 1.5f},
       {0.15f, 0.15f, 0.17f, 0.17f, 0.15f}},
      // No soil root depth: the bottom, 2000, then the plant's 1300; 1300 lies 300 mm from
      // 1600, so 300-1600 is split. Bulk density 0 and available water 0 take 1.3 and 0.005.
      {"root from the plant, 1.3 m, splits 300-1600",
       {300, 1600, 2000},
       0,
       1,
       0.0f,
       0.0f,
       1300,
       {10, 300, 1300, 1600, 2000},
       {1, 1, 2, 2, 3},
       {1.3f, 1.3f, 1.3f, 1.3f, 1.5f},
       {0.005f, 0.005f, 0.17f, 0.17f, 0.15f}},
      // A first layer of 10.05 mm is thin enough; 2000 lies below the profile; 2.4 is cut
      // to 2.
      {"no surface layer under 10.05 mm",
       {10.05f, 600, 1000},
       2000,
       0,
       2.4f,
       0.15f,
       2000,
       {10.05f, 600, 1000},
       {1, 2, 3},
       {1.3f, 2.0f, 1.5f},
       {0.15f, 0.17f, 0.15f}},
      // 900 lies in the deepest layer, which is never split.
      {"deepest layer not split",
       {300, 600, 1000},
       900,
       0,
       1.4f,
       0.15f,
       900,
       {10, 300, 600, 1000},
       {1, 1, 2, 3},
       {1.3f, 1.3f, 1.4f, 1.5f},
       {0.15f, 0.15f, 0.17f, 0.15f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    const auto line = [](const std::string& label, const std::vector<std::string>& fields) {
      std::string text = pad(label, 27);
      for (const std::string& f : fields) text += right(f, 12);
      return text + "\n";
    };
    const auto fields = [&](const std::vector<float>& v) {
      std::vector<std::string> out;
      for (float x : v) out.push_back(std::to_string(x));
      return out;
    };
    const std::vector<float> bd = {1.3f, c.bulk_density_2, 1.5f};
    const std::vector<float> awc = {c.awc_1, 0.17f, 0.15f};
    const std::vector<float> ksat = {32, 20, 11}, carbon = {2, 0.7f, 0.2f}, clay = {22, 26, 20};
    std::string file = "title\n" + pad("", 12) + "SOIL\n" + pad("", 24) + "B\n" + pad("", 28) +
                       right(std::to_string(c.root), 12) + "\n" + pad("", 51) + "0.000\n" +
                       pad("", 33) + "0.020\ntitle\n";
    file += line("depth", fields(c.depths)) + line("bd", fields(bd)) + line("awc", fields(awc)) +
            line("ksat", fields(ksat)) + line("carbon", fields(carbon)) +
            line("clay", fields(clay));
    for (const char* v : {"40", "30", "2", "0.05", "0.3"}) file += line("top", {v});
    dir.write("p.sol", file);

    auto s = setup_state();
    for (integer j = 1; j <= 2; ++j) {
      s->hru_rotation_years(j) = c.plant > 0 ? 1 : 0;
      s->sched_plant_code(1, 1, j) = c.plant;
      s->hru_residue_init(j) = 500.0f;
    }
    // HRU 2 in the state as read, HRU 1 from the file; both with the chemistry
    // concentrations that the chemistry reader leaves, nitrate 1, 2, 3 mg/kg in file layers
    // 1, 2, 3 and humus N a hundred times that, which move with their layers.
    std::vector<Layer> layers;
    for (std::size_t k = 0; k < c.depths.size(); ++k)
      layers.push_back({c.depths[k], bd[k], awc[k], ksat[k], carbon[k], clay[k], float(k + 1),
                        100.0f * float(k + 1), 10.0f + float(k), 5.0f + float(k)});
    place_profile(*s, 2, layers);
    place_profile(*s, 1, layers);
    s->hru_layer_count(1) = 0;
    s->current_hru = 1;
    s->units.open_write(1, "input.std");  // the reader's warnings of the zeros
    s->units.open_read(kSoilUnit, "p.sol");
    readsol(*s);

    s->hru_root_depth_max(2) = c.root;
    s->hru_soil_albedo(2) = 0.05f;
    s->hru_anion_excl(2) = 0.0f;
    s->sim_day = 2;
    soil_par(*s);

    for (integer j : {1, 2}) {
      SCOPED_TRACE(j == 1 ? "the soil reader" : "the alternative set-up");
      const integer n = static_cast<integer>(c.depths_used.size());
      ASSERT_EQ(s->hru_layer_count(j), n);
      EXPECT_FLOAT_EQ(s->hru_root_depth_max(j), c.root_used);
      EXPECT_FLOAT_EQ(s->hru_soil_albedo(j), 0.1f);  // 0.05 raised to the least albedo
      EXPECT_FLOAT_EQ(s->hru_anion_excl(j), 0.5f);   // 0 takes the default
      EXPECT_FLOAT_EQ(s->sol_residue(1, j), 500.0f);
      for (integer k = 1; k <= n; ++k) {
        SCOPED_TRACE("layer " + std::to_string(k));
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const std::size_t from = static_cast<std::size_t>(c.file_layer[i] - 1);
        EXPECT_FLOAT_EQ(s->sol_depth(k, j), c.depths_used[i]);
        EXPECT_FLOAT_EQ(s->sol_bulk_density(k, j), c.bulk_density_used[i]);
        EXPECT_FLOAT_EQ(s->sol_awc(k, j), c.awc_used[i]);
        EXPECT_FLOAT_EQ(s->sol_ksat(k, j), ksat[from]);
        EXPECT_FLOAT_EQ(s->sol_org_carbon(k, j), carbon[from]);
        EXPECT_FLOAT_EQ(s->sol_clay(k, j), clay[from]);
        EXPECT_FLOAT_EQ(s->sol_no3(k, j), float(from + 1));
        EXPECT_FLOAT_EQ(s->sol_orgn_stable(k, j), 100.0f * float(from + 1));
        EXPECT_FLOAT_EQ(s->sol_orgp(k, j), 10.0f + float(from));
        EXPECT_FLOAT_EQ(s->sol_solp(k, j), 5.0f + float(from));
      }
    }
  }
}

// Unlike the soil reader, the alternative reshaping takes the first plant's root depth from
// crop slot 1 of rotation year 1 whether or not the HRU has rotation years.
TEST(SoilPar, FirstPlantBoundsTheRootDepthWithoutRotationYears) {
  struct Case {
    const char* name;
    integer rotation_years;
    integer plant;
    float root;      // soil's maximum rooting depth, mm
    float expected;  // after the set-up
  };
  const Case cases[] = {
      {"rotation years, plant 1.3 m", 1, 1, 2000.0f, 1300.0f},
      {"no rotation years, plant 1.3 m", 0, 1, 2000.0f, 1300.0f},
      {"no rotation years, root from the profile then the plant", 0, 1, 0.0f, 1000.0f},
      {"no plant in the slot", 0, 0, 2000.0f, 2000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = setup_state();
    place_profile(*s, 1,
                  {{10, 1.3f, 0.15f, 30, 1, 20},
                   {300, 1.3f, 0.15f, 30, 1, 20},
                   {600, 1.3f, 0.15f, 30, 1, 20},
                   {1000, 1.3f, 0.15f, 30, 1, 20}});
    s->hru_rotation_years(1) = c.rotation_years;
    s->sched_plant_code(1, 1, 1) = c.plant;
    s->hru_root_depth_max(1) = c.root;
    s->sim_day = 1;
    soil_par(*s);
    EXPECT_EQ(s->hru_root_depth_max(1), c.expected);
    EXPECT_EQ(s->hru_layer_count(1), 4);
  }
}

}  // namespace
}  // namespace vorn
