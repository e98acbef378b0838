// The HRU general file: its values, the pothole lines of the pothole HRU, the defaults, the
// USLE topographic factor, the HRU's area and the pothole volumes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/subhru_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using namespace testing::subhru;

// HRU 2 of subbasin 1, a subbasin of 0.5 km2 in a basin whose impervious layer lies at
// 1200 mm and whose compensation factors (held by every HRU until its file replaces them)
// are 0.85 and 0.7.
class HruGeneralFile : public SubhruFileTest {
 protected:
  void reset() override {
    SubhruFileTest::reset();
    s_->sub_area_km2(1) = 0.5f;
    s_->bsn_depth_impervious = 1200.0f;
    s_->hru_soil_evap_comp.fill(0.85f);
    s_->hru_plant_uptake_comp.fill(0.7f);
  }
  // Reads file for HRU 2, whose runoff drains into the pothole of HRU `pothole` (2 makes
  // HRU 2 the pothole itself, 0 means the subbasin has none). crop.hru routes 0.3 of its
  // runoff into a pothole, so it is read draining into HRU 1's, as first.sub has it.
  void read(const std::string& file, integer pothole) {
    s_->hru_pothole_hru(2) = pothole;
    read_hru_file(readhru, 108, file, 2);
  }
};

TEST_F(HruGeneralFile, PotholeHruStoresEveryLineAndItsDerivedValues) {
  read("pot.hru", 2);
  const ModelState& s = *s_;
  // 0.1 of 0.5 km2 is 5 ha; 1 mm over 5 ha is 50 m3.
  expect_values({
      {"hru_sub_area_frac", s.hru_sub_area_frac(2), 0.1},
      {"hru_slope_length", s.hru_slope_length(2), 121.9},
      {"hru_slope", s.hru_slope(2), 0.005},
      {"hru_overland_n", s.hru_overland_n(2), 0.14},
      {"hru_lat_ttime", s.hru_lat_ttime(2), 4.0},
      {"hru_lat_sed_conc (250 mg/l)", s.hru_lat_sed_conc(2), 0.25},
      {"hru_lat_slope_length", s.hru_lat_slope_length(2), 121.9},
      {"hru_canopy_max", s.hru_canopy_max(2), 0.0},
      {"hru_soil_evap_comp", s.hru_soil_evap_comp(2), 0.95},
      {"hru_plant_uptake_comp", s.hru_plant_uptake_comp(2), 1.0},
      {"hru_residue_init", s.hru_residue_init(2), 1500.0},
      {"hru_er_orgn", s.hru_er_orgn(2), 2.5},
      {"hru_er_orgp", s.hru_er_orgp(2), 1.8},
      {"hru_pot_frac", s.hru_pot_frac(2), 0.0},
      {"pot_tile_max (5 mm)", s.pot_tile_max(2), 5.0 * 50.0},
      {"pot_volume_max (150 mm)", s.pot_volume_max(2), 150.0 * 50.0},
      {"pot_volume (50 mm)", s.pot_volume(2), 50.0 * 50.0},
      {"pot_sed_normal_conc", s.pot_sed_normal_conc(2), 150.0},
      {"pot_no3_decay", s.pot_no3_decay(2), 0.05},
      {"hru_impervious_depth (basin value)", s.hru_impervious_depth(2), 1200.0},
      {"hru_drain_time", s.hru_drain_time(2), 24.0},
      {"hru_drain_lag", s.hru_drain_lag(2), 96.0},
      {"hru_drain_depth", s.hru_drain_depth(2), 1000.0},
      // m = 0.6 (1 - exp(-35.835 x 0.005)) = 0.0984242; f = 65.41 sin^2 + 4.56 sin + 0.065
      // = 0.0894349 with sin = sin(atan 0.005); (121.9 / 22.128)^m f.
      {"hru_usle_ls", s.hru_usle_ls(2), 0.1057902},
      {"hru_area_km2", s.hru_area_km2(2), 0.05},
      {"hru_area_ha", s.hru_area_ha(2), 5.0},
  });
  EXPECT_FALSE(s_->units.is_open(108));
  EXPECT_FALSE(trapped_);
}

// Lines 19-23 are values of the pothole HRU only; any other HRU passes over them as text,
// and line 24 is its impervious depth all the same. Their starting values are converted
// from mm to m3 like read ones.
TEST_F(HruGeneralFile, PotholeLinesAreReadOnlyForThePotholeHru) {
  struct Case {
    const char* file;
    integer pothole;
    double impervious;
    double pot_volume;  // m3
  };
  // wet.hru holds numbers on lines 19-23; 1800 mm on line 24. Its HRU is 0.4 x 0.5 km2,
  // 20 ha, 200 m3 per mm; a starting pot_volume of 3 mm (set below) gives 600 m3.
  const Case cases[] = {
      {"wet.hru", 0, 1800.0, 3.0 * 200.0},   // no pothole in the subbasin
      {"wet.hru", 1, 1800.0, 3.0 * 200.0},   // draining into HRU 1's pothole
      {"wet.hru", 2, 1800.0, 50.0 * 200.0},  // the pothole itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", pothole HRU " + std::to_string(c.pothole));
    reset();
    s_->pot_volume(2) = 3.0f;
    read(c.file, c.pothole);
    expect_values({{"hru_impervious_depth", s_->hru_impervious_depth(2), c.impervious},
                   {"pot_volume", s_->pot_volume(2), c.pot_volume},
                   {"pot_volume_max", s_->pot_volume_max(2), c.pothole == 2 ? 150.0 * 200.0 : 0.0},
                   {"pot_no3_decay", s_->pot_no3_decay(2), c.pothole == 2 ? 0.05 : 0.0},
                   {"hru_canopy_max", s_->hru_canopy_max(2), 1.0}});
  }
}

// A file of the eight required lines: the optional values keep what they hold, the
// impervious depth and drains take their defaults, the compensation factors stay the
// basin's.
TEST_F(HruGeneralFile, EightLineFileKeepsTheRestAndTakesTheDefaults) {
  s_->hru_canopy_max(2) = 7.0f;
  s_->hru_residue_init(2) = 123.0f;
  s_->hru_er_orgn(2) = 0.5f;
  s_->pot_sed_normal_conc(2) = 9.0f;
  read("grass.hru", 0);
  expect_values({{"hru_canopy_max", s_->hru_canopy_max(2), 7.0},
                 {"hru_residue_init", s_->hru_residue_init(2), 123.0},
                 {"hru_er_orgn", s_->hru_er_orgn(2), 0.5},
                 {"pot_sed_normal_conc", s_->pot_sed_normal_conc(2), 9.0},
                 {"hru_impervious_depth", s_->hru_impervious_depth(2), 1200.0},
                 {"hru_drain_depth", s_->hru_drain_depth(2), 1000.0},
                 {"hru_drain_time", s_->hru_drain_time(2), 24.0},
                 {"hru_drain_lag", s_->hru_drain_lag(2), 96.0},
                 {"hru_soil_evap_comp", s_->hru_soil_evap_comp(2), 0.85},
                 {"hru_plant_uptake_comp", s_->hru_plant_uptake_comp(2), 0.7},
                 {"hru_slope", s_->hru_slope(2), 0.06},
                 {"hru_area_ha", s_->hru_area_ha(2), 15.0}});
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: grass.hru line 9: the file ends before this line, but its layout reads 27 "
            "lines; the values of the lines missing keep their starting values or take their "
            "defaults\n");
}

// A deleted line shifts every later value: a file one line short is told once, at the
// line after its last.
TEST_F(HruGeneralFile, FileCutShortIsReportedOnce) {
  struct Case {
    int lines;  // lines kept of crop.hru
    std::string warning;
  };
  const Case cases[] = {
      {27, ""},
      {26,
       " WARNING: crop.hru line 27: the file ends before this line, but its layout reads 27 "
       "lines; the values of the lines missing keep their starting values or take their "
       "defaults\n"},
      {12,
       " WARNING: crop.hru line 13: the file ends before this line, but its layout reads 27 "
       "lines; the values of the lines missing keep their starting values or take their "
       "defaults\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    reset();
    std::vector<std::string> lines = file_lines("crop.hru");
    ASSERT_EQ(lines.size(), 27u);
    lines.resize(static_cast<std::size_t>(c.lines));
    std::ofstream("crop.hru", std::ios::binary) << join_lines(lines);
    read("crop.hru", 1);
    EXPECT_EQ(input_std_text(*s_), c.warning);
  }
}

// Lines 10 and 11 replace the basin's factors only above 0.0001; a factor left at 0 or
// less takes 0.95 and 1, and an uptake factor above 1 is 1.
TEST_F(HruGeneralFile, CompensationFactors) {
  struct Case {
    const char* line10;
    const char* line11;
    float basin_esco, basin_epco;
    double esco, epco;
  };
  const Case cases[] = {
      {"0.00005", "0.0001", 0.85f, 0.7f, 0.85, 0.7},
      {"0.5", "1.5", 0.85f, 0.7f, 0.5, 1.0},
      {"0", "0", 0.0f, 0.0f, 0.95, 1.0},
      {"-1", "-1", 0.85f, 1.2f, 0.85, 1.0},
      {"0.00011", "0.00011", 0.85f, 0.7f, 0.00011, 0.00011},
      // The whole demand of a layer's depth: the largest soil evaporation factor.
      {"1", "1", 0.85f, 0.7f, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("lines 10, 11: ") + c.line10 + ", " + c.line11);
    reset();
    s_->hru_soil_evap_comp(2) = c.basin_esco;
    s_->hru_plant_uptake_comp(2) = c.basin_epco;
    edit_line("crop.hru", 10, c.line10);
    edit_line("crop.hru", 11, c.line11);
    read("crop.hru", 1);
    expect_values({{"hru_soil_evap_comp", s_->hru_soil_evap_comp(2), c.esco},
                   {"hru_plant_uptake_comp", s_->hru_plant_uptake_comp(2), c.epco}});
  }
}

// Slope, slope lengths and area fraction: their defaults and the USLE topographic factor
// (L / 22.128)^m x (65.41 sin^2 t + 4.56 sin t + 0.065), m = 0.6 (1 - exp(-35.835 s)),
// t = atan s.
TEST_F(HruGeneralFile, SlopeDefaultsAndTopographicFactor) {
  struct Case {
    const char* fraction;  // line 2
    const char* length;    // line 3
    const char* slope;     // line 4
    const char* lateral;   // line 8
    double slope_value, length_value, lateral_value, ls, area_km2;
  };
  const Case cases[] = {
      // No slope, no lengths: 0.0002 and 50 m, which the lateral length takes too.
      {"0.6", "0", "0", "0", 0.0002, 50.0, 50.0, 0.06614525, 0.3},
      {"0.6", "-3", "-0.1", "0", 0.0002, 50.0, 50.0, 0.06614525, 0.3},
      // A length of 22.128 m leaves the steepness factor alone.
      {"0.6", "22.128", "0.08", "30", 0.08, 22.128, 30.0, 0.8446001, 0.3},
      {"0.6", "10", "0.3", "10", 0.3, 10.0, 10.0, 4.20747, 0.3},
      {"0.6", "200", "1.0", "80", 1.0, 200.0, 80.0, 134.8614, 0.3},
      {"0.6", "61", "0.04", "0", 0.04, 61.0, 61.0, 0.5590357, 0.3},
      // The steepest slope taken, 100 m/m: exp(-3583.5) is 0 in single precision, so m = 0.6;
      // sin t = 100 / sqrt(10001), f = 65.41 x 0.99990001 + 4.56 x 0.99995 + 0.065 = 70.02823.
      // Steeper ones stop the run (ValuesBeyondAnyHruStopTheRunAndTheBoundsAreKept).
      {"0.6", "22.128", "100", "0", 100.0, 22.128, 22.128, 70.02823, 0.3},
      // No fraction: 1e-7 of the subbasin.
      {"0", "61", "0.04", "61", 0.04, 61.0, 61.0, 0.5590357, 0.5e-7},
      {"-0.2", "61", "0.04", "61", 0.04, 61.0, 61.0, 0.5590357, 0.5e-7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("fraction ") + c.fraction + ", length " + c.length + ", slope " +
                 c.slope + ", lateral length " + c.lateral);
    reset();
    edit_line("field.hru", 2, c.fraction);
    edit_line("field.hru", 3, c.length);
    edit_line("field.hru", 4, c.slope);
    edit_line("field.hru", 8, c.lateral);
    read("field.hru", 0);
    expect_values({{"hru_slope", s_->hru_slope(2), c.slope_value},
                   {"hru_slope_length", s_->hru_slope_length(2), c.length_value},
                   {"hru_lat_slope_length", s_->hru_lat_slope_length(2), c.lateral_value},
                   {"hru_usle_ls", s_->hru_usle_ls(2), c.ls},
                   {"hru_area_km2", s_->hru_area_km2(2), c.area_km2},
                   {"hru_area_ha", s_->hru_area_ha(2), c.area_km2 * 100.0}});
    EXPECT_FALSE(trapped_) << "a floating-point trap would have ended the run";
  }
}

TEST_F(HruGeneralFile, OptionalValueThatCannotBeReadIsReportedAndSkipped) {
  s_->hru_canopy_max(2) = 7.0f;
  edit_line("crop.hru", 9, "abc     | maximum canopy storage");
  edit_line("crop.hru", 10, "0.5");
  read("crop.hru", 1);
  expect_values({{"hru_canopy_max", s_->hru_canopy_max(2), 7.0},
                 {"hru_soil_evap_comp", s_->hru_soil_evap_comp(2), 0.5},
                 {"hru_impervious_depth", s_->hru_impervious_depth(2), 2500.0}});
  EXPECT_EQ(input_std_text(*s_),
            " WARNING: crop.hru line 9: expected a number for the maximum canopy storage (mm), "
            "found \"abc\"; the value is skipped\n");
}

// The whole subbasin is a share the HRU may have: 1.0 of 0.5 km2 is 50 ha; so is the least
// share single precision carries, 2^-24: 5.9604645e-8 of 0.5 km2 is 2.98e-6 ha.
TEST_F(HruGeneralFile, ShareOfTheWholeSubbasinIsRead) {
  edit_line("crop.hru", 2, "1.0");
  read("crop.hru", 1);
  expect_values({{"hru_sub_area_frac", s_->hru_sub_area_frac(2), 1.0},
                 {"hru_area_ha", s_->hru_area_ha(2), 50.0}});
  reset();
  edit_line("crop.hru", 2, "5.9604645e-8");
  read("crop.hru", 1);
  expect_values({{"hru_sub_area_frac", s_->hru_sub_area_frac(2), 5.9604645e-8},
                 {"hru_area_ha", s_->hru_area_ha(2), 2.98023225e-6}});
}

// A tiny area that single precision still holds is kept: 0.1 of 1e-36 km2 is 1e-37 km2,
// 1e-35 ha.
TEST_F(HruGeneralFile, TinyAreaWithinSinglePrecisionIsKept) {
  edit_line("crop.hru", 2, "0.1");
  s_->sub_area_km2(1) = 1e-36f;
  read("crop.hru", 1);
  EXPECT_FLOAT_EQ(s_->hru_area_km2(2), 1e-37f);
  EXPECT_FLOAT_EQ(s_->hru_area_ha(2), 1e-35f);
}

// A negative storage, mass or concentration would enter the HRU's balances as negative
// water or mass: the run stops. A negative value with a default takes it, and is told.
TEST_F(HruGeneralFile, NegativeValues) {
  struct Case {
    int line;
    const char* text;
    std::string stop;     // empty: the file is read
    std::string warning;  // what input.std holds then
  };
  const Case cases[] = {
      {7, "-20",
       "crop.hru line 7: expected a sediment concentration of lateral and groundwater "
       "flow of 0 or more (mg/l), found \"-20\"",
       ""},
      {9, "-1",
       "crop.hru line 9: expected a maximum canopy storage of 0 or more (mm), found "
       "\"-1\"",
       ""},
      {12, "-100",
       "crop.hru line 12: expected an initial residue cover of 0 or more (kg/ha), "
       "found \"-100\"",
       ""},
      {21, "-50",
       "crop.hru line 21: expected an initial volume of the pothole of 0 or more (mm), "
       "found \"-50\"",
       ""},
      {3, "-10", "",
       " WARNING: crop.hru line 3: the average slope length (m) -10 is negative; 50 "
       "is used\n"},
      {4, "-0.1", "",
       " WARNING: crop.hru line 4: the average slope steepness (m/m) -0.1 is "
       "negative; 0.0002 is used\n"},
      {24, "-5", "",
       " WARNING: crop.hru line 24: the depth to the impervious layer (mm) -5 is "
       "negative; the basin's 1200 is used\n"},
      {27, "-900", "",
       " WARNING: crop.hru line 27: the depth of the tile drains (mm) -900 is "
       "negative; 1000 is used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
    reset();
    // Read as the pothole HRU, which needs a maximum volume.
    edit_line("crop.hru", 20, "100.000");
    edit_line("crop.hru", c.line, c.text);
    if (!c.stop.empty()) {
      EXPECT_EQ(fatal_message([&] { read("crop.hru", 2); }), c.stop);
      continue;
    }
    read("crop.hru", 2);
    EXPECT_EQ(input_std_text(*s_), c.warning);
  }
  // The pothole lines of an HRU that is not the pothole are text: a negative number there
  // is not read.
  reset();
  edit_line("crop.hru", 21, "-50");
  read("crop.hru", 1);
  EXPECT_EQ(input_std_text(*s_), "");
}

// Values beyond any HRU stop the run at their line, naming the accepted range; the bounds
// themselves are read (the HRU is the pothole HRU, so line 22 is a value).
TEST_F(HruGeneralFile, ValuesBeyondAnyHruStopTheRunAndTheBoundsAreKept) {
  struct Bound {
    int line;
    const char* too_much;
    std::string stop;
    const char* bound;
    std::function<float(const ModelState&)> kept;
    float expect;
  };
  const Bound cases[] = {
      {4, "1e38",
       "crop.hru line 4: expected an average slope steepness of 100 or less (m/m), found "
       "\"1e+38\"",
       "100", [](const ModelState& m) { return m.hru_slope(2); }, 100.0f},
      // Kept in mg/l x 0.001: 2650000 mg/l is 2650 kg/m3.
      {7, "1e38",
       "crop.hru line 7: expected a sediment concentration of lateral and groundwater flow of "
       "2650000 or less (mg/l), found \"1e+38\"",
       "2650000", [](const ModelState& m) { return m.hru_lat_sed_conc(2); }, 2650.0f},
      {9, "1000.5",
       "crop.hru line 9: expected a maximum canopy storage of 1000 or less (mm), found "
       "\"1000.5\"",
       "1000", [](const ModelState& m) { return m.hru_canopy_max(2); }, 1000.0f},
      {12, "3.4e38",
       "crop.hru line 12: expected an initial residue cover of 1000000 or less (kg/ha), found "
       "\"3.4e+38\"",
       "1e6", [](const ModelState& m) { return m.hru_residue_init(2); }, 1e6f},
      {13, "101",
       "crop.hru line 13: expected an enrichment ratio of organic N of 100 or less, found "
       "\"101\"",
       "100", [](const ModelState& m) { return m.hru_er_orgn(2); }, 100.0f},
      {14, "3.4e38",
       "crop.hru line 14: expected an enrichment ratio of organic P of 100 or less, found "
       "\"3.4e+38\"",
       "100", [](const ModelState& m) { return m.hru_er_orgp(2); }, 100.0f},
      {22, "3.4e38",
       "crop.hru line 22: expected a normal sediment concentration of the pothole of 2650000 or "
       "less (mg/l), found \"3.4e+38\"",
       "2650000", [](const ModelState& m) { return m.pot_sed_normal_conc(2); }, 2.65e6f},
  };
  for (const Bound& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    reset();
    edit_line("crop.hru", 20, "100.000");
    edit_line("crop.hru", c.line, c.too_much);
    EXPECT_EQ(fatal_message([&] { read("crop.hru", 2); }), c.stop);
    reset();
    edit_line("crop.hru", 20, "100.000");
    edit_line("crop.hru", c.line, c.bound);
    read("crop.hru", 2);
    EXPECT_FLOAT_EQ(c.kept(*s_), c.expect);
  }
}

// A pothole HRU must have room for water: its spill carries sediment and nitrate at the
// concentration of the full pothole. Runoff routed into a pothole needs a pothole HRU to
// take it.
TEST_F(HruGeneralFile, PotholeThatCannotHoldTheRunoffStopsTheRun) {
  struct Case {
    const char* what;
    const char* file;
    integer pothole;  // hru_pothole_hru of HRU 2
    int line;         // 0: the file as it is
    const char* text;
    int keep_lines;       // 0: the whole file
    std::string message;  // empty: the file is read
  };
  const Case cases[] = {
      {"a pothole HRU without a maximum volume", "pot.hru", 2, 20, "0.000", 0,
       "pot.hru line 20: HRU 2 is its subbasin's pothole HRU, but its maximum pothole volume "
       "is 0 mm (0 m3); expected a maximum volume above 0"},
      {"a pothole HRU file that ends before its maximum volume", "pot.hru", 2, 0, "", 19,
       "pot.hru line 20: HRU 2 is its subbasin's pothole HRU, but its maximum pothole volume "
       "is 0 mm (0 m3); expected a maximum volume above 0"},
      {"a pothole HRU with a volume of 0.01 mm", "pot.hru", 2, 20, "0.01", 0, ""},
      // Any room at all will do: water beyond it spills, and a spill larger than the room
      // takes all the sediment and nitrate without forming their concentration. The least
      // normal real, 1.2e-38 mm (6e-37 m3 over 5 ha), is read.
      {"a pothole HRU with a volume of 0.001 mm", "pot.hru", 2, 20, "0.001", 0, ""},
      {"a pothole HRU with a volume of 0.000999 mm", "pot.hru", 2, 20, "0.000999", 0, ""},
      {"a pothole HRU with a volume of 1.2e-38 mm", "pot.hru", 2, 20, "1.2e-38", 0, ""},
      // HRU 2 is no pothole: its pothole lines are text.
      {"an HRU draining into HRU 1's pothole", "crop.hru", 1, 0, "", 0, ""},
      {"runoff routed into no pothole", "crop.hru", 0, 0, "", 0,
       "crop.hru line 15: HRU 2 routes 0.3 of its surface runoff into a pothole, but drains "
       "into no pothole HRU (its subbasin has none, or the HRU stands on a special HRU line); "
       "expected a fraction of 0"},
      {"no runoff routed and no pothole", "field.hru", 0, 0, "", 0, ""},
      // The pothole HRU may route its own runoff into its pothole.
      {"a pothole HRU routing its own runoff", "pot.hru", 2, 15, "0.5", 0, ""},
      // Its nitrate decays by a share of what it holds: all of it at most, and never grows.
      {"a pothole losing all its nitrate each day", "pot.hru", 2, 23, "1.000", 0, ""},
      {"a pothole losing more nitrate than it holds", "pot.hru", 2, 23, "1.5", 0,
       "pot.hru line 23: the fraction of pothole nitrate lost per day 1.5 is outside 0 to 1: "
       "the pothole would hold negative nitrate and pass it on to the HRU's runoff, or gain "
       "nitrate from nothing"},
      {"a pothole gaining nitrate", "pot.hru", 2, 23, "-0.05", 0,
       "pot.hru line 23: the fraction of pothole nitrate lost per day -0.05 is outside 0 to 1: "
       "the pothole would hold negative nitrate and pass it on to the HRU's runoff, or gain "
       "nitrate from nothing"},
      // The pothole lines of an HRU that is not the pothole are text, their bounds too.
      {"a nitrate loss beyond 1 on an HRU that is no pothole", "crop.hru", 1, 23, "1.5", 0, ""},
      {"an initial volume of 1e30 mm on an HRU that is no pothole", "crop.hru", 1, 21, "1e30", 0,
       ""},
      {"a maximum volume of 1e30 mm on an HRU that is no pothole", "crop.hru", 1, 20, "1e30", 0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.line > 0) edit_line(c.file, c.line, c.text);
    if (c.keep_lines > 0) {
      std::vector<std::string> lines = file_lines(c.file);
      lines.resize(static_cast<std::size_t>(c.keep_lines));
      std::ofstream(c.file, std::ios::binary) << join_lines(lines);
    }
    if (c.message.empty()) {
      read(c.file, c.pothole);
      EXPECT_EQ(s_->pot_volume_max(2) > 0.0f, c.pothole == 2);
    } else {
      EXPECT_EQ(fatal_message([&] { read(c.file, c.pothole); }), c.message);
    }
  }
}

// A pothole holds at most 10 m of water over its HRU (1e4 mm), its largest volume and the
// volume it starts with alike: an initial volume of 1e30 mm spills at once into the reach,
// whose hourly sediment routing overflows, and 1e10 mm fills the HRU and subbasin tables
// with asterisks. The bound, 0.999 of it and the least positive real are read; 1e-45 mm over
// pot.hru's 5 ha is 7e-44 m3, a real below the normal range, which the run flushes to 0.
TEST_F(HruGeneralFile, PotholeVolumesBeyondWhatAPotholeHoldsStopTheRun) {
  struct Case {
    int line;  // of pot.hru: 20 maximum volume, 21 initial volume
    const char* text;
    std::string message;  // empty: read
  };
  const std::string most =
      "expected a maximum volume of the pothole of 10000 or less (mm over "
      "the HRU), found \"";
  const std::string initial =
      "expected an initial volume of the pothole of 10000 or less (mm "
      "over the HRU), found \"";
  const Case cases[] = {
      {21, "1e30", "pot.hru line 21: " + initial + "1e+30\""},
      {21, "1e10", "pot.hru line 21: " + initial + "1e+10\""},
      {21, "10000.001", "pot.hru line 21: " + initial + "10000.001\""},
      {20, "10000.001", "pot.hru line 20: " + most + "10000.001\""},
      {20, "3.4e38", "pot.hru line 20: " + most + "3.4e+38\""},
      {21, "10000", ""},
      {21, "9990", ""},
      {21, "1e-45", ""},
      {20, "10000", ""},
      {20, "9990", ""},
      {20, "0.001", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    reset();
    edit_line("pot.hru", c.line, c.text);
    if (c.message.empty()) {
      read("pot.hru", 2);
      // 1 mm over 5 ha is 50 m3.
      const real given = std::strtof(c.text, nullptr);
      EXPECT_EQ(c.line == 21 ? s_->pot_volume(2) : s_->pot_volume_max(2), given * 50.0f);
    } else {
      EXPECT_EQ(fatal_message([&] { read("pot.hru", 2); }), c.message);
    }
  }
}

TEST_F(HruGeneralFile, RequiredLinesAndImpossibleValuesStopTheRun) {
  struct Case {
    const char* what;
    int line;
    std::vector<std::string> text;  // empty: the file ends after line 5
    float sub_area;
    std::string message;
  };
  const Case cases[] = {
      {"an unreadable slope",
       4,
       {"steep"},
       0.5f,
       "crop.hru line 4: expected a number for the average slope steepness (m/m), found "
       "\"steep\""},
      {"a file of five lines",
       6,
       {},
       0.5f,
       "crop.hru line 6: expected a number for the lateral flow travel time (days), found the "
       "end of the file"},
      // A share above the whole subbasin is refused where the file gives it.
      {"a share of the subbasin above 1",
       2,
       {"1.2"},
       0.5f,
       "crop.hru line 2: the HRU's fraction of the subbasin area is 1.2, above 1; the HRU would "
       "be larger than its subbasin"},
      // A share below 2^-24, the relative precision of single precision: the HRU's ponds,
      // sized as the subbasin's to the power b < 1 of the share, spread over areas far larger
      // than the HRU, and a share of 1e-30 gives a pond evaporation of -28,701 mm.
      {"a share of 1e-30",
       2,
       {"1e-30"},
       0.5f,
       "crop.hru line 2: the HRU's fraction of the subbasin area is 1e-30, below 5.9604645e-08 "
       "(2^-24), the least share single precision carries beside the rest of the subbasin; "
       "expected 5.9604645e-08 to 1 (0 or less: 1e-07)"},
      // The least share the message names, 5.9604645e-08, is read (ShareOfTheWholeSubbasin);
      // 5.96e-08, the bound rounded to three digits, lies below it and is refused.
      {"a share just below 2^-24",
       2,
       {"5.96e-8"},
       0.5f,
       "crop.hru line 2: the HRU's fraction of the subbasin area is 5.96e-08, below "
       "5.9604645e-08 (2^-24), the least share single precision carries beside the rest of the "
       "subbasin; expected 5.9604645e-08 to 1 (0 or less: 1e-07)"},
      // Stopped with a message rather than by an overflow trap.
      {"an area beyond single precision",
       2,
       {"1"},
       1e38f,
       "crop.hru line 2: the area of the HRU in ha (1e+38 x 100) is "
       "beyond the range of single precision"},
      // 0.1 of 1e-37 km2 is 1e-38 km2, below the smallest normal float (2^-126, 1.18e-38):
      // single precision holds no such area, and the HRU would divide its water and loads
      // by 0.
      {"an area below single precision",
       2,
       {"0.1"},
       1e-37f,
       "crop.hru line 2: the area of HRU 2, 0.1 of the subbasin's 1e-37 km2 (its drainage "
       "area), is below 1.1754944e-38 km2, the smallest area single precision holds; an HRU "
       "needs an area"},
      // A share of 0 takes 1e-7, which gives no area either: 1e-7 x 1e-31 km2 = 1e-38 km2.
      {"a share of 0 of a tiny subbasin",
       2,
       {"0"},
       1e-31f,
       "crop.hru line 2: the area of HRU 2, 1e-07 of the subbasin's 1e-31 km2 (its drainage "
       "area), is below 1.1754944e-38 km2, the smallest area single precision holds; an HRU "
       "needs an area"},
      // The upper layers would draw more than their depth's evaporation demand.
      {"a soil evaporation compensation factor above 1",
       10,
       {"1.5"},
       0.5f,
       "crop.hru line 10: the soil evaporation compensation factor 1.5 is outside 0 to 1: the "
       "upper layers would take more than the evaporation demand of their depth"},
      {"a soil evaporation compensation factor beyond any share",
       10,
       {"3.4e38"},
       0.5f,
       "crop.hru line 10: the soil evaporation compensation factor 3.4e+38 is outside 0 to 1: "
       "the upper layers would take more than the evaporation demand of their depth"},
      // 0.6 of 0.5 km2 is 30 ha, 300 m3 per mm (in floats); crop.hru is the pothole HRU here.
      {"a tile outflow beyond single precision",
       19,
       {"2e36"},
       0.5f,
       "crop.hru line 19: the maximum daily tile outflow in m3 (2e+36 x 300.00003) is beyond the "
       "range of single precision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    if (c.text.empty()) {
      std::vector<std::string> lines = file_lines("crop.hru");
      lines.resize(5);
      std::ofstream("crop.hru", std::ios::binary) << join_lines(lines);
    } else {
      edit_line("crop.hru", c.line, c.text);
    }
    s_->sub_area_km2(1) = c.sub_area;
    EXPECT_EQ(fatal_message([&] { read("crop.hru", 2); }), c.message);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0)
        << "the run must stop on its message, not on a floating-point trap";
  }
  // An HRU number outside the HRU arrays is refused before anything is read.
  reset();
  s_->units.open_read(108, "crop.hru");
  s_->current_hru = 6;
  s_->sim_day = 1;
  EXPECT_EQ(fatal_message([&] { readhru(*s_); }),
            "crop.hru: read for HRU 6, outside the HRUs 1 to 5 that the sizing pass counted");
}

}  // namespace
}  // namespace vorn
