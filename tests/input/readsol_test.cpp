// The soil file of an HRU: what each line gives, the 10-mm surface layer, the layer
// boundary at the rooting depth (with the chemistry values that move along), the defaults,
// the files the reader refuses, and agreement with the sizing pass on deep profiles.
#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/database_entries.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::fatal_message;
using testing::input_std_text;
using testing::open_input_std;
using testing::pad;
using testing::right;
using testing::TempBasinDir;

constexpr UnitId kSoilUnit = 107;
constexpr UnitId kChemUnit = 106;

// A state of two HRUs whose layer arrays hold `layers` layers; plants 1-5 in the plant
// tables (root depths 1.3 m, 0.5 mm, 0.9 m and an absurd 1e37 m and -1e37 m), pesticides 2
// and 5 in use.
std::unique_ptr<ModelState> soil_state(integer layers) {
  auto s = testing::sized_state(
      [layers](Dimensions& d) {
        d.max_subbasins = d.max_reaches = d.max_hrus = 2;
        d.max_hyd_storage = d.max_command_lines = 4;
        d.max_crop_db = 5;
        d.max_pesticide_db = 7;
        d.max_pesticides_used = 3;
        d.max_soil_layers = layers;
        d.max_rotation_years = d.max_crops_per_year = 2;
        testing::operation_slots(d, 2);
      },
      {2, 5});
  // The database entries of the pesticides in use, as the pesticide database's reader stores them.
  for (integer n : {2, 5}) {
    s->pest_name(n) = "Pesticide " + std::to_string(n);
    testing::mark_stored(*s, Database::pesticide, n);
  }
  s->crop_max_root_depth(1) = 1.3f;
  s->crop_max_root_depth(2) = 0.0005f;
  s->crop_max_root_depth(3) = 0.9f;
  s->crop_max_root_depth(4) = 1e37f;
  s->crop_max_root_depth(5) = -1e37f;
  return s;
}

void copy_fixture(const TempBasinDir& dir, const std::string& name) {
  fs::copy_file(testing::fixture_path("soil", name), dir.path() / name,
                fs::copy_options::overwrite_existing);
}

void read_soil(ModelState& s, const std::string& name, integer hru) {
  s.current_hru = hru;
  s.units.open_read(kSoilUnit, name);
  readsol(s);
}

std::string layer_line(const std::string& label, const std::vector<std::string>& values) {
  std::string line = pad(label, 27);
  for (const std::string& v : values) line += right(v, 12);
  return line;
}

// A soil file in the layout of the reader, one field per string (F12.2 for layer values).
struct SoilSpec {
  std::string name = "CLARION";
  std::string group = "B";
  std::string root = "1520.00";
  std::string anion = "0.500";
  std::string crack = "0.020";
  std::vector<std::string> depth{"300.00", "600.00", "1000.00"};
  std::vector<std::string> bulk_density{"1.30", "1.40", "1.50"};
  std::vector<std::string> awc{"0.19", "0.17", "0.15"};
  std::vector<std::string> ksat{"32.00", "20.00", "11.00"};
  std::vector<std::string> org_carbon{"2.00", "0.70", "0.20"};
  std::vector<std::string> clay{"22.00", "26.00", "20.00"};
  std::string silt = "38.00", sand = "40.00", rock = "2.00", albedo = "0.12", usle_k = "0.24";
  bool line19 = true;
};

std::vector<std::string> soil_lines(const SoilSpec& sp) {
  std::vector<std::string> l{
      " Soil file: test soil",
      " Soil Name: " + sp.name,
      " Soil Hydrologic Group: " + sp.group,
      pad(" Maximum rooting depth(mm)", 28) + right(sp.root, 12),
      " Porosity fraction from which anions are excluded: " + sp.anion,
      " Crack volume potential of soil: " + sp.crack,
      " Texture and layer properties:",
      layer_line(" Depth                [mm]:", sp.depth),
      layer_line(" Bulk Density Moist [g/cc]:", sp.bulk_density),
      layer_line(" Ave. AW Incl. Rock Frag  :", sp.awc),
      layer_line(" Ksat. (est.)      [mm/hr]:", sp.ksat),
      layer_line(" Organic Carbon [weight %]:", sp.org_carbon),
      layer_line(" Clay           [weight %]:", sp.clay),
      layer_line(" Silt           [weight %]:", {sp.silt}),
      layer_line(" Sand           [weight %]:", {sp.sand}),
      layer_line(" Rock Fragments   [vol. %]:", {sp.rock}),
      layer_line(" Soil Albedo (Moist)      :", {sp.albedo}),
      layer_line(" Erosion K                :", {sp.usle_k}),
  };
  if (sp.line19) l.push_back(layer_line(" Salinity (EC, Not used)  :", {"0.00"}));
  return l;
}

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<real> depths_of(const ModelState& s, integer hru) {
  std::vector<real> d;
  for (integer k = 1; k <= s.hru_layer_count(hru); ++k) d.push_back(s.sol_depth(k, hru));
  return d;
}

template <class Values>
void expect_layers(const char* what, const Values& values, integer hru,
                   const std::vector<real>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(values(static_cast<integer>(i + 1), hru), expected[i])
        << what << " of layer " << i + 1;
}

// The five-layer fixture as readsub reads it: the chemistry file first, then the soil
// file, for HRU 2 whose rotation starts with plant 3 (roots to 0.9 m). The file's first
// layer (150 mm) gets a 10-mm layer on top; the rooting depth min(1200, 900) = 900 mm lies
// in the file's fourth layer (700-1100), which is split there. Every layer array, the
// chemistry ones included, carries its values along.
TEST(Readsol, FiveLayerProfileWithChemistryGetsSurfaceLayerAndRootSplit) {
  TempBasinDir dir;
  copy_fixture(dir, "five.sol");
  copy_fixture(dir, "five.chm");
  auto s = soil_state(7);
  s->hru_rotation_years(2) = 1;
  s->sched_plant_code(1, 1, 2) = 3;
  s->hru_residue_init(2) = 1000.0f;
  s->current_hru = 2;
  s->units.open_read(kChemUnit, "five.chm");
  readchm(*s);
  read_soil(*s, "five.sol", 2);

  EXPECT_EQ(s->hru_soil_name(2), "MUSCATINE");
  EXPECT_EQ(s->hru_soil_hyd_group(2), "B");
  EXPECT_TRUE(s->hru_soil_name(1).is_blank());
  EXPECT_EQ(s->hru_layer_count(2), 7);
  EXPECT_EQ(s->hru_layer_count(1), 0);
  EXPECT_FLOAT_EQ(s->hru_root_depth_max(2), 900.0f);
  EXPECT_FLOAT_EQ(s->hru_anion_excl(2), 0.45f);
  EXPECT_FLOAT_EQ(s->hru_crack_vol_potential(2), 0.03f);
  EXPECT_FLOAT_EQ(s->hru_silt_top(2), 62.0f);
  EXPECT_FLOAT_EQ(s->hru_rock_top(2), 1.0f);
  EXPECT_FLOAT_EQ(s->hru_soil_albedo(2), 0.1f);  // 0.09 given, below the least albedo
  EXPECT_FLOAT_EQ(s->hru_usle_k(2), 0.32f);
  EXPECT_FLOAT_EQ(s->sol_residue(1, 2), 1000.0f);

  // Layers: surface, file 1, file 2, file 3, file 4 above and below 900 mm, file 5.
  expect_layers("depth", s->sol_depth, 2, {10, 150, 400, 700, 900, 1100, 1600});
  // "135" without a decimal point reads as 1.35.
  expect_layers("bulk density", s->sol_bulk_density, 2,
                {1.3f, 1.3f, 1.35f, 1.4f, 1.5f, 1.5f, 1.55f});
  expect_layers("awc", s->sol_awc, 2, {0.21f, 0.21f, 0.2f, 0.18f, 0.16f, 0.16f, 0.15f});
  expect_layers("ksat", s->sol_ksat, 2, {12, 12, 9.5f, 6, 4.2f, 4.2f, 3});
  expect_layers("organic carbon", s->sol_org_carbon, 2, {2.9f, 2.9f, 2.1f, 0.9f, 0.4f, 0.4f, 0.2f});
  expect_layers("clay", s->sol_clay, 2, {28, 28, 30, 32, 30, 30, 26});
  expect_layers("nitrate", s->sol_no3, 2, {12, 12, 6.5f, 3.5f, 2, 2, 1});
  expect_layers("humus N", s->sol_orgn_stable, 2, {2400, 2400, 1900, 800, 400, 400, 200});
  expect_layers("soluble P", s->sol_solp, 2, {18, 18, 9, 4, 2, 2, 2});
  expect_layers("humus P", s->sol_orgp, 2, {300, 300, 240, 100, 50, 50, 25});
  // The pesticides stay in the top layer, where the set-up expects their concentration.
  EXPECT_FLOAT_EQ(s->sol_pst(1, 2, 1), 1.2f);
  EXPECT_FLOAT_EQ(s->sol_pst(1, 2, 2), 0.0f);
  EXPECT_FALSE(s->units.is_open(kSoilUnit));
}

// Two layers, no line 19, no rooting depth and no anion exclusion given, no rotation: the
// rooting depth is the profile bottom and the boundary step finds nothing to do.
TEST(Readsol, TwoLayerFileWithoutItsOptionalLineTakesTheProfileBottomAsRootDepth) {
  TempBasinDir dir;
  copy_fixture(dir, "two.sol");
  auto s = soil_state(4);
  read_soil(*s, "two.sol", 1);
  EXPECT_EQ(s->hru_soil_name(1), "HUBBARD");
  EXPECT_EQ(s->hru_soil_hyd_group(1), "A");
  EXPECT_EQ(s->hru_layer_count(1), 3);
  EXPECT_EQ(depths_of(*s, 1), (std::vector<real>{10, 300, 1000}));
  expect_layers("bulk density", s->sol_bulk_density, 1, {1.45f, 1.45f, 1.6f});
  EXPECT_FLOAT_EQ(s->hru_root_depth_max(1), 1000.0f);
  EXPECT_FLOAT_EQ(s->hru_anion_excl(1), 0.5f);
  EXPECT_FLOAT_EQ(s->hru_crack_vol_potential(1), 0.01f);
  EXPECT_FLOAT_EQ(s->hru_soil_albedo(1), 0.15f);
  EXPECT_FLOAT_EQ(s->sol_residue(1, 1), 0.0f);
  EXPECT_FALSE(s->units.is_open(kSoilUnit));
}

TEST(Readsol, SurfaceLayerOnlyAboveTenPointOneMillimetres) {
  struct Case {
    std::string first_depth;
    integer layers;
    real top_depth;
  } cases[] = {
      {"5.00", 3, 5.0f},     // thin already
      {"10.05", 3, 10.05f},  // within the 0.1-mm allowance
      {"10.10", 3, 10.1f},   // the limit itself, as a 32-bit real
      {"10.20", 4, 10.0f},   // thicker: a 10-mm layer on top
      {"300.00", 4, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_depth);
    TempBasinDir dir;
    SoilSpec sp;
    sp.root = "1000.00";
    sp.depth = {c.first_depth, "600.00", "1000.00"};
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(5);
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(s->hru_layer_count(1), c.layers);
    EXPECT_FLOAT_EQ(s->sol_depth(1, 1), c.top_depth);
  }
}

// File layers 300, 600, 1000 mm (bulk densities 1.3, 1.4, 1.5) below the 10-mm surface
// layer; the soil's rooting depth decides, as the HRU has no rotation.
TEST(Readsol, LayerBoundaryAtTheRootingDepth) {
  struct Case {
    const char* what;
    std::vector<std::string> file_depths;
    std::string root;
    std::vector<real> depths;
    std::vector<real> bulk_density;
  } cases[] = {
      {"590 is within 51 mm of 600 and far from 1000: 600 moves",
       {"300.00", "600.00", "1000.00"},
       "590.00",
       {10, 300, 590, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      {"450 splits the layer 300-600",
       {"300.00", "600.00", "1000.00"},
       "450.00",
       {10, 300, 450, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.4f, 1.5f}},
      {"549 is 51 mm from 600, not within: split",
       {"300.00", "600.00", "1000.00"},
       "549.00",
       {10, 300, 549, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.4f, 1.5f}},
      {"550 is within 51 mm: 600 moves",
       {"300.00", "600.00", "1000.00"},
       "550.00",
       {10, 300, 550, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      {"900 lies in the deepest layer, which is never split",
       {"300.00", "600.00", "1000.00"},
       "900.00",
       {10, 300, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      {"1200 lies below the profile",
       {"300.00", "600.00", "1000.00"},
       "1200.00",
       {10, 300, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      {"300 is a boundary already",
       {"300.00", "600.00", "1000.00"},
       "300.00",
       {10, 300, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      {"5 mm: the surface layer's bottom moves up",
       {"300.00", "600.00", "1000.00"},
       "5.00",
       {5, 300, 600, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      // Moving 340 up to 300 would leave the layer 300-300 empty.
      {"no move onto the boundary above",
       {"300.00", "340.00", "1000.00"},
       "300.00",
       {10, 300, 340, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f}},
      // Splitting 300-320 at 300 would give a layer 300-300.
      {"no split at the boundary above",
       {"300.00", "320.00", "340.00", "1000.00"},
       "300.00",
       {10, 300, 320, 340, 1000},
       {1.3f, 1.3f, 1.4f, 1.5f, 1.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    sp.depth = c.file_depths;
    sp.root = c.root;
    sp.bulk_density = {"1.30", "1.40", "1.50", "1.60"};
    sp.bulk_density.resize(c.file_depths.size());
    for (auto* line : {&sp.awc, &sp.ksat, &sp.org_carbon, &sp.clay})
      line->resize(c.file_depths.size(), "1.00");
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(depths_of(*s, 1), c.depths);
    expect_layers("bulk density", s->sol_bulk_density, 1, c.bulk_density);
    for (integer k = 1; k <= s->hru_layer_count(1); ++k)
      EXPECT_GT(s->sol_depth(k, 1), k > 1 ? s->sol_depth(k - 1, 1) : 0.0f) << "layer " << k;
  }
}

// Profile 300, 600, 1000 mm; plants 1 (1.3 m roots), 2 (0.5 mm), 3, 4 and 5 in the database.
TEST(Readsol, RootingDepthIsBoundByTheRotationsFirstPlant) {
  struct Case {
    const char* what;
    std::string soil_root;
    integer rotation_years;
    integer first_plant;
    real root;
  } cases[] = {
      {"the shallower of soil and plant", "2000.00", 1, 1, 1300},
      {"no soil value: the profile bottom, then the shallower", "", 1, 1, 1000},
      {"no rotation: the soil's", "800.00", 0, 1, 800},
      {"never planted (plant 0): the soil's", "800.00", 1, 0, 800},
      {"plant beyond the database: the soil's", "800.00", 1, 99, 800},
      {"negative plant number: the soil's", "800.00", 1, -4, 800},
      {"a soil value of 1 mm or less gives way to the plant's", "0.50", 1, 1, 1300},
      {"a plant root of 1 mm or less gives way to the soil's", "800.00", 1, 2, 800},
      {"roots beyond any depth in mm: the soil's", "800.00", 1, 4, 800},
      {"roots negative beyond any depth in mm: the soil's", "800.00", 1, 5, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    sp.root = c.soil_root;
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    s->hru_rotation_years(1) = c.rotation_years;
    s->sched_plant_code(1, 1, 1) = c.first_plant;
    // A run traps overflows: the reader must raise none.
    std::feclearexcept(FE_ALL_EXCEPT);
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
    EXPECT_FLOAT_EQ(s->hru_root_depth_max(1), c.root);
  }
}

TEST(Readsol, DefaultsOfTheSoilParameters) {
  struct Case {
    std::string anion, albedo;
    real anion_used, albedo_used;
  } cases[] = {
      {"0.000", "0.05", 0.5f, 0.1f},
      {"1.000", "0.10", 0.99f, 0.1f},
      {"1.500", "0.20", 0.99f, 0.2f},
      {"0.300", "", 0.3f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anion + " " + c.albedo);
    TempBasinDir dir;
    SoilSpec sp;
    sp.anion = c.anion;
    sp.albedo = c.albedo;
    sp.bulk_density = {"0.00", "2.40", "1.70"};
    sp.awc = {"0.00", "0.15", "-0.05"};
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    read_soil(*s, "s.sol", 1);
    EXPECT_FLOAT_EQ(s->hru_anion_excl(1), c.anion_used);
    EXPECT_FLOAT_EQ(s->hru_soil_albedo(1), c.albedo_used);
    // The surface layer takes the first layer's values, then the defaults apply to all.
    expect_layers("bulk density", s->sol_bulk_density, 1, {1.3f, 1.3f, 2.0f, 1.7f});
    expect_layers("awc", s->sol_awc, 1, {0.005f, 0.005f, 0.15f, 0.005f});
  }
}

TEST(Readsol, BadFilesStopNamingFileLineAndItem) {
  struct Case {
    const char* what;
    int line;                 // line replaced, 0 for none
    std::string replacement;  // its new text
    int keep_lines;           // lines kept, 0 for all
    std::vector<std::string> expected;
  } cases[] = {
      {"first depth 0",
       8,
       layer_line(" Depth:", {"0.00", "600.00", "1000.00"}),
       0,
       {"line 8", "layer 1"}},
      {"first depth blank", 8, layer_line(" Depth:", {""}), 0, {"line 8", "layer 1"}},
      {"shallower layer below",
       8,
       layer_line(" Depth:", {"300.00", "600.00", "450.00"}),
       0,
       {"line 8", "layer 3", "450 mm", "negative thickness"}},
      {"depth not a number",
       8,
       layer_line(" Depth:", {"300.00", "6OO.00", "1000.00"}),
       0,
       {"line 8", "layer 2"}},
      {"conductivity not a number",
       11,
       layer_line(" Ksat:", {"32.00", "fast", "11.00"}),
       0,
       {"line 11", "layer 2"}},
      // Values that cannot be negative and have no default.
      {"negative conductivity",
       11,
       layer_line(" Ksat:", {"32.00", "-20.00", "11.00"}),
       0,
       {"line 11, columns 40-51", "conductivity of layer 2, -20 mm/h", "below 0"}},
      {"negative organic carbon",
       12,
       layer_line(" Carbon:", {"2.00", "0.70", "-0.20"}),
       0,
       {"line 12, columns 52-63", "organic carbon of layer 3, -0.2 %", "below 0"}},
      {"negative clay",
       13,
       layer_line(" Clay:", {"-22.00", "26.00", "20.00"}),
       0,
       {"line 13, columns 28-39", "clay content of layer 1, -22 %", "below 0"}},
      {"negative silt", 14, layer_line(" Silt:", {"-38.00"}), 0, {"line 14", "silt", "-38 %"}},
      {"negative rock", 16, layer_line(" Rock:", {"-2.00"}), 0, {"line 16", "rock", "-2 %"}},
      {"negative erodibility", 18, layer_line(" K:", {"-0.24"}), 0, {"line 18", "K, -0.24,"}},
      {"negative crack volume",
       6,
       " Crack volume potential of soil: -0.02",
       0,
       {"line 6, columns 34-38", "crack volume fraction, -0.02,", "below 0"}},
      {"albedo not a number", 17, layer_line(" Albedo:", {"dark"}), 0, {"line 17", "albedo"}},
      {"rooting depth not a number",
       4,
       pad(" Rooting depth", 28) + right("deep", 12),
       0,
       {"line 4", "rooting depth"}},
      {"file ends before line 16", 0, "", 15, {"line 16", "end of the file"}},
      {"file ends before line 9", 0, "", 8, {"line 9", "bulk density"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    std::vector<std::string> lines = soil_lines(SoilSpec{});
    if (c.line > 0) lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
    if (c.keep_lines > 0) lines.resize(static_cast<std::size_t>(c.keep_lines));
    dir.write("bad.sol", join(lines));
    auto s = soil_state(6);
    const std::string message = fatal_message([&] { read_soil(*s, "bad.sol", 1); });
    EXPECT_NE(message.find("bad.sol"), std::string::npos) << message;
    for (const std::string& part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
  }
  auto s = soil_state(6);
  TempBasinDir dir;
  const std::string missing = fatal_message([&] { read_soil(*s, "nosuch.sol", 1); });
  EXPECT_NE(missing.find("nosuch.sol"), std::string::npos) << missing;
}

// What input.std holds, one warning a line.
std::vector<std::string> warning_lines(ModelState& s) {
  std::vector<std::string> lines;
  std::istringstream in(input_std_text(s));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lines 9-13: a blank field, or a field past the end of a short line, reads as 0 as a
// written 0 does; the soil runs, bulk density and available water of 0 take their defaults
// with one warning each, and organic carbon of 0 below the second layer is reported as
// filled by the set-up. File layers 300, 600, 1000 mm under the 10-mm surface layer.
TEST(Readsol, BlankLayerFieldsReadAsZeroAndTakeTheDefaults) {
  struct Case {
    const char* what;
    std::vector<std::string> bulk_density, awc, ksat, org_carbon, clay;
    std::vector<real> bulk_density_used, awc_used, ksat_used, org_carbon_used, clay_used;
    std::vector<std::string> warnings;
  };
  const Case blank{
      "blank fields",
      {"1.30", "", "1.50"},
      {"", "0.17", "0.15"},
      {"32.00", "", "11.00"},
      {"2.00", "", ""},
      {"22.00", "", "20.00"},
      {1.3f, 1.3f, 1.3f, 1.5f},
      {0.005f, 0.005f, 0.17f, 0.15f},
      {32, 32, 0, 11},
      {2, 2, 0, 0},
      {22, 22, 0, 20},
      {"s.sol line 9, columns 40-51: the moist bulk density of layer 2, 0 Mg/m3, is 1e-06 or "
       "less; 1.3 Mg/m3 is used",
       "s.sol line 10, columns 28-39: the available water capacity of layer 1, 0 mm/mm, is 0 "
       "or less; 0.005 mm/mm is used",
       "s.sol line 12: the organic carbon of the layers at 300-600 mm, 600-1000 mm is 0; each "
       "takes that of the layer above"}};
  // The same soil with its blanks written as 0: the same values and warnings.
  Case zeros = blank;
  zeros.what = "the same soil written with zeros";
  zeros.bulk_density[1] = zeros.awc[0] = zeros.ksat[1] = zeros.clay[1] = "0.00";
  zeros.org_carbon = {"2.00", "0.00", "0"};
  const Case cases[] = {
      blank,
      zeros,
      {"lines that end before the last layers",
       {"1.30", "1.40"},
       {"0.19"},
       {"32.00", "20.00", "11.00"},
       {"2.00", "0.70"},
       {"22.00"},
       {1.3f, 1.3f, 1.4f, 1.3f},
       {0.19f, 0.19f, 0.005f, 0.005f},
       {32, 32, 20, 11},
       {2, 2, 0.7f, 0},
       {22, 22, 0, 0},
       {"s.sol line 9, columns 52-63: the moist bulk density of layer 3, 0 Mg/m3, is 1e-06 or "
        "less; 1.3 Mg/m3 is used",
        "s.sol line 10, columns 40-51: the available water capacity of layer 2, 0 mm/mm, is 0 "
        "or less; 0.005 mm/mm is used",
        "s.sol line 10, columns 52-63: the available water capacity of layer 3, 0 mm/mm, is 0 "
        "or less; 0.005 mm/mm is used"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    sp.bulk_density = c.bulk_density;
    sp.awc = c.awc;
    sp.ksat = c.ksat;
    sp.org_carbon = c.org_carbon;
    sp.clay = c.clay;
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    open_input_std(*s);
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(depths_of(*s, 1), (std::vector<real>{10, 300, 600, 1000}));
    expect_layers("bulk density", s->sol_bulk_density, 1, c.bulk_density_used);
    expect_layers("awc", s->sol_awc, 1, c.awc_used);
    expect_layers("ksat", s->sol_ksat, 1, c.ksat_used);
    expect_layers("organic carbon", s->sol_org_carbon, 1, c.org_carbon_used);
    expect_layers("clay", s->sol_clay, 1, c.clay_used);
    const std::vector<std::string> lines = warning_lines(*s);
    ASSERT_EQ(lines.size(), c.warnings.size()) << input_std_text(*s);
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
  }
}

// The layer count is the number of depths before the first of 0.001 mm or less; the fields
// after it are not used, and one that holds anything but blanks or no depth is reported.
TEST(Readsol, ProfileEndsAtTheFirstDepthOfNoDepth) {
  struct Case {
    const char* what;
    std::vector<std::string> depths;
    std::vector<real> profile;
    std::string warning;  // "" for none
  } cases[] = {
      {"a depth after a 0",
       {"300.00", "0.00", "900.00"},
       {10, 300},
       "s.sol line 8, columns 52-63: layer 3 gives \"900.00\", but the depth of layer 2, 0 mm, "
       "ends the profile at 1 layer; the fields after it are not used"},
      {"0.001 ends it too",
       {"300.00", "600.00", "0.001", "900.00"},
       {10, 300, 600},
       "s.sol line 8, columns 64-75: layer 4 gives \"900.00\", but the depth of layer 3, 0.001 "
       "mm, ends the profile at 2 layers"},
      {"a negative depth ends it",
       {"300.00", "-5.00", "900.00"},
       {10, 300},
       "layer 3 gives \"900.00\", but the depth of layer 2, -5 mm"},
      {"text after the end is not read",
       {"300.00", "", "deep"},
       {10, 300},
       "layer 3 gives \"deep\""},
      {"blanks and zeros after the end",
       {"300.00", "600.00", "", "0.00", "0.001"},
       {10, 300, 600},
       ""},
      {"equal depths: a layer without thickness",
       {"300.00", "300.00", "1000.00"},
       {10, 300, 300, 1000},
       "s.sol line 8, columns 40-51: the depth of layer 2, 300 mm, equals that of layer 1; the "
       "layer has no thickness"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    sp.depth = c.depths;
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(8);
    open_input_std(*s);
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(depths_of(*s, 1), c.profile);
    const std::vector<std::string> lines = warning_lines(*s);
    if (c.warning.empty()) {
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
    }
  }
}

// Values outside what the quantity can be: the default that replaces it, or the value as
// given, and one warning naming the line, the columns and the value.
TEST(Readsol, ValuesOutsideTheirRangeAreReportedWithWhatIsUsed) {
  struct Case {
    const char* what;
    std::function<void(SoilSpec&)> change;
    std::function<real(const ModelState&)> stored;
    real expected;
    std::string warning;
  };
  const auto bulk_density = [](integer k) {
    return [k](const ModelState& s) { return s.sol_bulk_density(k, 1); };
  };
  const auto awc = [](const ModelState& s) { return s.sol_awc(3, 1); };
  const auto root = [](const ModelState& s) { return s.hru_root_depth_max(1); };
  const auto anion = [](const ModelState& s) { return s.hru_anion_excl(1); };
  const auto albedo = [](const ModelState& s) { return s.hru_soil_albedo(1); };
  const Case cases[] = {
      {"negative bulk density", [](SoilSpec& sp) { sp.bulk_density[0] = "-1.30"; }, bulk_density(2),
       1.3f,
       "s.sol line 9, columns 28-39: the moist bulk density of layer 1, -1.3 Mg/m3, is 1e-06 or "
       "less; 1.3 Mg/m3 is used"},
      {"bulk density without pores", [](SoilSpec& sp) { sp.bulk_density[1] = "2.70"; },
       bulk_density(3), 2.0f,
       "s.sol line 9, columns 40-51: the moist bulk density of layer 2, 2.7 Mg/m3, is not below "
       "2.65, the density of the mineral grains, and leaves no pores; 2 Mg/m3 is used"},
      {"negative available water", [](SoilSpec& sp) { sp.awc[1] = "-0.17"; }, awc, 0.005f,
       "s.sol line 10, columns 40-51: the available water capacity of layer 2, -0.17 mm/mm, is "
       "0 or less; 0.005 mm/mm is used"},
      {"more available water than soil", [](SoilSpec& sp) { sp.awc[1] = "1.50"; }, awc, 1.5f,
       "s.sol line 10, columns 40-51: the available water capacity of layer 2, 1.5 mm/mm, is "
       "above 1 mm/mm, more water than soil; it is used as given"},
      {"negative rooting depth", [](SoilSpec& sp) { sp.root = "-100.00"; }, root, 1000.0f,
       "s.sol line 4, columns 29-40: the maximum rooting depth, -100 mm, is 0.001 or less; the "
       "depth of the profile bottom is used"},
      {"no rooting depth", [](SoilSpec& sp) { sp.root = ""; }, root, 1000.0f,
       "s.sol line 4, columns 29-40: the maximum rooting depth, 0 mm, is 0.001 or less"},
      {"negative anion exclusion", [](SoilSpec& sp) { sp.anion = "-0.20"; }, anion, 0.5f,
       "s.sol line 5, columns 52-56: the anion exclusion fraction, -0.2, is 0 or less; 0.5 is "
       "used"},
      {"anion exclusion above 1", [](SoilSpec& sp) { sp.anion = "1.500"; }, anion, 0.99f,
       "s.sol line 5, columns 52-56: the anion exclusion fraction, 1.5, is above 1, more than "
       "the whole porosity; 0.99 is used"},
      {"negative albedo", [](SoilSpec& sp) { sp.albedo = "-0.10"; }, albedo, 0.1f,
       "s.sol line 17, columns 28-39: the moist soil albedo, -0.1, is 0 or less; 0.1 is used"},
      // However far below 0, the albedo takes the dark soil's 0.1: no bound refuses it.
      {"albedo -3.4e38", [](SoilSpec& sp) { sp.albedo = "-3.4e38"; }, albedo, 0.1f,
       "s.sol line 17, columns 28-39: the moist soil albedo, -3.4e+38, is 0 or less; 0.1 is "
       "used"},
      {"no albedo", [](SoilSpec& sp) { sp.albedo = ""; }, albedo, 0.1f,
       "s.sol line 17, columns 28-39: the moist soil albedo, 0, is 0 or less; 0.1 is used"},
      {"rock above 100 %", [](SoilSpec& sp) { sp.rock = "150.00"; },
       [](const ModelState& s) { return s.hru_rock_top(1); }, 150.0f,
       "s.sol line 16, columns 28-39: the rock fragment content of the top layer, 150 %, is "
       "above 100 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    c.change(sp);
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    open_input_std(*s);
    read_soil(*s, "s.sol", 1);
    EXPECT_FLOAT_EQ(c.stored(*s), c.expected);
    const std::vector<std::string> lines = warning_lines(*s);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
  }
}

// The soil's bounds on values a soil can have apply without a warning: a dark soil's albedo
// below 0.1, a dense layer above 2 Mg/m3, anion exclusion of the whole porosity.
TEST(Readsol, BoundsOnPossibleValuesApplyWithoutAWarning) {
  TempBasinDir dir;
  SoilSpec sp;
  sp.albedo = "0.06";
  sp.bulk_density = {"1.30", "2.40", "1.50"};
  sp.anion = "1.000";
  dir.write("s.sol", join(soil_lines(sp)));
  auto s = soil_state(6);
  open_input_std(*s);
  read_soil(*s, "s.sol", 1);
  EXPECT_FLOAT_EQ(s->hru_soil_albedo(1), 0.1f);
  EXPECT_FLOAT_EQ(s->sol_bulk_density(3, 1), 2.0f);
  EXPECT_FLOAT_EQ(s->hru_anion_excl(1), 0.99f);
  EXPECT_EQ(input_std_text(*s), "");
}

// Values beyond every soil, which the processes carried past single precision (lateral flow,
// the wetting-front suction, the soil surface temperature, the sediment, the crack flow): the
// run stops naming the line, the columns, the value and the range accepted. At the bound the
// value is kept without a word.
TEST(Readsol, ValuesBeyondEverySoilStopAtTheirBound) {
  struct Case {
    const char* what;
    std::function<void(SoilSpec&)> change;
    std::string stop;  // "" when kept
    std::function<real(const ModelState&)> stored;
    real expected;
  };
  const auto ksat = [](const ModelState& s) { return s.sol_ksat(3, 1); };  // file layer 2
  const auto clay = [](const ModelState& s) { return s.sol_clay(4, 1); };  // file layer 3
  const auto silt = [](const ModelState& s) { return s.hru_silt_top(1); };
  const auto albedo = [](const ModelState& s) { return s.hru_soil_albedo(1); };
  const auto usle_k = [](const ModelState& s) { return s.hru_usle_k(1); };
  const auto crack = [](const ModelState& s) { return s.hru_crack_vol_potential(1); };
  const auto carbon = [](const ModelState& s) { return s.sol_org_carbon(2, 1); };
  const auto bottom = [](const ModelState& s) { return s.sol_depth(4, 1); };  // file layer 3
  const Case cases[] = {
      // No soil reaches 100 m deep (the deepest roots found some 70 m): a bottom of 1e23 mm
      // overflowed the mineralisation, and 1e8 to 1e18 mm ran without a word.
      {"bottom 1e23 mm", [](SoilSpec& sp) { sp.depth[2] = "1.0e23"; },
       "s.sol line 8, columns 52-63: the depth of the bottom of layer 3 (mm) is 1e+23, above "
       "1e+05: no soil reaches so deep",
       bottom, 0.0f},
      {"bottom 1e8 mm", [](SoilSpec& sp) { sp.depth[2] = "1.0e8"; },
       "s.sol line 8, columns 52-63: the depth of the bottom of layer 3 (mm) is 1e+08, above "
       "1e+05: no soil reaches so deep",
       bottom, 0.0f},
      {"bottom just below 100 m", [](SoilSpec& sp) { sp.depth[2] = "100000.01"; },
       "s.sol line 8, columns 52-63: the depth of the bottom of layer 3 (mm) is 100000.01, "
       "above 1e+05",
       bottom, 0.0f},
      {"bottom 100 m", [](SoilSpec& sp) { sp.depth[2] = "100000.00"; }, "", bottom, 100000.0f},
      {"conductivity 1e38 mm/h", [](SoilSpec& sp) { sp.ksat[1] = "1.0e38"; },
       "s.sol line 11, columns 40-51: the saturated hydraulic conductivity of layer 2, 1e+38 "
       "mm/h, is outside the accepted range 0 to 10000000 mm/h",
       ksat, 0.0f},
      {"conductivity just above 10000000 mm/h", [](SoilSpec& sp) { sp.ksat[1] = "10000001."; },
       "s.sol line 11, columns 40-51: the saturated hydraulic conductivity of layer 2, 10000001 "
       "mm/h, is outside the accepted range 0 to 10000000 mm/h",
       ksat, 0.0f},
      // Clean coarse gravel, 1 m/s = 1000 mm x 3600 s/h: beyond any soil yet a real medium.
      {"conductivity of the coarsest gravel, 3600000 mm/h",
       [](SoilSpec& sp) { sp.ksat[1] = "3600000.00"; }, "", ksat, 3600000.0f},
      {"conductivity 10000000 mm/h", [](SoilSpec& sp) { sp.ksat[1] = "10000000.0"; }, "", ksat,
       10000000.0f},
      {"clay 3.4e38 %", [](SoilSpec& sp) { sp.clay[2] = "3.4e38"; },
       "s.sol line 13, columns 52-63: the clay content of layer 3, 3.4e+38 %, is outside the "
       "accepted range 0 to 100 %",
       clay, 0.0f},
      {"clay just above 100 %", [](SoilSpec& sp) { sp.clay[2] = "100.01"; },
       "s.sol line 13, columns 52-63: the clay content of layer 3, 100.01 %, is outside the "
       "accepted range 0 to 100 %",
       clay, 0.0f},
      {"clay 100 %", [](SoilSpec& sp) { sp.clay[2] = "100.00"; }, "", clay, 100.0f},
      {"silt 1e38 %", [](SoilSpec& sp) { sp.silt = "1.0e38"; },
       "s.sol line 14, columns 28-39: the silt content of the top layer, 1e+38 %, is outside the "
       "accepted range 0 to 100 %",
       silt, 0.0f},
      {"silt just above 100 %", [](SoilSpec& sp) { sp.silt = "100.01"; },
       "s.sol line 14, columns 28-39: the silt content of the top layer, 100.01 %, is outside "
       "the accepted range 0 to 100 %",
       silt, 0.0f},
      {"silt 100 %", [](SoilSpec& sp) { sp.silt = "100.00"; }, "", silt, 100.0f},
      {"albedo 3.4e38", [](SoilSpec& sp) { sp.albedo = "3.4e38"; },
       "s.sol line 17, columns 28-39: the moist soil albedo, 3.4e+38, is outside the accepted "
       "range 0 to 1",
       albedo, 0.0f},
      {"albedo just above 1", [](SoilSpec& sp) { sp.albedo = "1.01"; },
       "s.sol line 17, columns 28-39: the moist soil albedo, 1.01, is outside the accepted range "
       "0 to 1",
       albedo, 0.0f},
      {"albedo 1", [](SoilSpec& sp) { sp.albedo = "1.00"; }, "", albedo, 1.0f},
      {"erodibility 1e38", [](SoilSpec& sp) { sp.usle_k = "1.0e38"; },
       "s.sol line 18, columns 28-39: the USLE soil erodibility factor K, 1e+38, is outside the "
       "accepted range 0 to 10",
       usle_k, 0.0f},
      {"erodibility just above 10", [](SoilSpec& sp) { sp.usle_k = "10.01"; },
       "s.sol line 18, columns 28-39: the USLE soil erodibility factor K, 10.01, is outside the "
       "accepted range 0 to 10",
       usle_k, 0.0f},
      {"erodibility 10", [](SoilSpec& sp) { sp.usle_k = "10.00"; }, "", usle_k, 10.0f},
      {"crack volume 1e38", [](SoilSpec& sp) { sp.crack = "1.e38"; },
       "s.sol line 6, columns 34-38: the potential crack volume fraction, 1e+38, is outside the "
       "accepted range 0 to 1",
       crack, 0.0f},
      {"crack volume just above 1", [](SoilSpec& sp) { sp.crack = "1.001"; },
       "s.sol line 6, columns 34-38: the potential crack volume fraction, 1.001, is outside the "
       "accepted range 0 to 1",
       crack, 0.0f},
      {"crack volume 1", [](SoilSpec& sp) { sp.crack = "1.000"; }, "", crack, 1.0f},
      // Organic carbon is a share of the soil's weight; 1e30 % made humus N and organic matter
      // that carried the mineralisation past single precision.
      {"organic carbon 1e30 %", [](SoilSpec& sp) { sp.org_carbon[2] = "1.e30"; },
       "s.sol line 12, columns 52-63: the organic carbon of layer 3, 1e+30 % of soil weight, is "
       "outside the accepted range 0 to 100 %",
       carbon, 0.0f},
      {"organic carbon just above 100 %", [](SoilSpec& sp) { sp.org_carbon[0] = "100.01"; },
       "s.sol line 12, columns 28-39: the organic carbon of layer 1, 100.01 % of soil weight, is "
       "outside the accepted range 0 to 100 %",
       carbon, 0.0f},
      // Layer 1 of the file is layer 2 once the surface layer is inserted.
      {"organic carbon 100 %", [](SoilSpec& sp) { sp.org_carbon[0] = "100.00"; }, "", carbon,
       100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    c.change(sp);
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    open_input_std(*s);
    if (!c.stop.empty()) {
      const std::string message = fatal_message([&] { read_soil(*s, "s.sol", 1); });
      EXPECT_NE(message.find(c.stop), std::string::npos) << message;
      continue;
    }
    read_soil(*s, "s.sol", 1);
    EXPECT_EQ(c.stored(*s), c.expected);
    EXPECT_EQ(input_std_text(*s), "");
  }
}

// Values the reader accepts but whose products in the soil set-ups would leave single
// precision (and trap in a run) stop the run naming the soil file and line and the value,
// before any floating-point exception.
TEST(Readsol, ValuesWhoseSetUpProductsOverflowStopNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(SoilSpec&)> change;
    std::vector<std::string> expected;
    std::function<void(ModelState&)> earlier = nullptr;  // what the HRU file gave
  };
  const Case cases[] = {
      // A layer that deep is refused as read, before its products are formed.
      {"a layer reaching 1e38 mm: its soil mass",
       [](SoilSpec& sp) { sp.depth[2] = "1.0e38"; },
       {"s.sol line 8, columns 52-63: the depth of the bottom of layer 3 (mm) is 1e+38, above "
        "1e+05"}},
      {"a layer reaching 3e38 mm: thickness times bulk density",
       [](SoilSpec& sp) { sp.depth[2] = "3.0e38"; },
       {"s.sol line 8, columns 52-63: the depth of the bottom of layer 3 (mm) is 3e+38, above "
        "1e+05"}},
      // The soil chemistry file's humus N of file layer 2 (mg/kg), which the surface layer
      // moves to the layer from 300 to 600 mm: 1e38 x 300 mm x 1.4 Mg/m3 / 100.
      {"humus N 1e38 mg/kg: its amount",
       [](SoilSpec&) {},
       {"s.sol line 8: the soil layer from 300 to 600 mm", "humus N 1e+38", "its humus N in kg/ha"},
       [](ModelState& s) { s.sol_orgn_stable(2, 1) = 1e38f; }},
      // 11.8 x 0.9 x 10 x 1 x 1e37 = 1.06e39.
      {"erodibility at its bound 10 under a slope factor of 1e37",
       [](SoilSpec& sp) { sp.usle_k = "10.00"; },
       {"s.sol line 18: the erosion factor", "K 10 x P 1 x LS 1e+37"},
       [](ModelState& s) {
         s.hru_usle_p(1) = 1.0f;
         s.hru_usle_ls(1) = 1e37f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    c.change(sp);
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(6);
    if (c.earlier) c.earlier(*s);
    open_input_std(*s);
    const testing::TrappedFlags flags;
    const std::string message = fatal_message([&] { read_soil(*s, "s.sol", 1); });
    EXPECT_STREQ(testing::TrappedFlags::raised(), "");
    for (const std::string& part : c.expected)
      EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
  }
}

// The example basin with a layer 1e38 mm deep in one soil: the start-up stops naming that
// soil file, line and columns, where it ended with a floating-point trap in the soil chemical
// set-up.
TEST(Readsol, ExampleBasinWithALayerOf1e38MillimetresStopsNamingTheSoilFile) {
  TempBasinDir dir;
  fs::copy(fs::path(VORN_SOURCE_DIR) / "examples" / "basin", dir.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::vector<std::string> lines;
  {
    std::ifstream in("clarion.sol");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 8u);
  lines[7] = layer_line(" Depth                [mm]:", {"250.00", "740.00", "1.0e38"});
  dir.write("clarion.sol", join(lines));
  ModelState s;
  const testing::TrappedFlags flags;
  const std::string message = fatal_message([&] { read_input(s); });
  EXPECT_STREQ(testing::TrappedFlags::raised(), "");
  EXPECT_NE(message.find("clarion.sol line 8, columns 52-63, named on s0002.sub line 64: the "
                         "depth of the bottom of layer 3 (mm) is 1e+38, above 1e+05"),
            std::string::npos)
      << message;
}

// The counts normally leave room for both inserted layers; arrays sized for fewer must
// stop the run rather than be written past their end.
TEST(Readsol, ProfileLargerThanTheLayerArraysStopsTheRun) {
  struct Case {
    const char* what;
    integer array_layers;
    std::vector<std::string> depths;
    std::string root;
    std::string expected;
  } cases[] = {
      {"no room for the surface layer", 3, {"300.00", "600.00", "1000.00"}, "1000.00", "needs 4"},
      {"no room for the root split", 4, {"300.00", "600.00", "1000.00"}, "450.00", "needs 5"},
      {"more layers than the arrays",
       4,
       {"5.00", "300.00", "600.00", "800.00", "1000.00"},
       "1000.00",
       "layer 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    SoilSpec sp;
    sp.depth = c.depths;
    sp.root = c.root;
    for (auto* line : {&sp.bulk_density, &sp.awc, &sp.ksat, &sp.org_carbon, &sp.clay})
      line->resize(c.depths.size(), "1.00");
    dir.write("s.sol", join(soil_lines(sp)));
    auto s = soil_state(c.array_layers);
    const std::string message = fatal_message([&] { read_soil(*s, "s.sol", 1); });
    EXPECT_NE(message.find("s.sol line 8"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

// A basin of one HRU sized by the sizing pass, whose soil has ten layers (the most a soil
// file gives) or twelve (of which the reader takes ten). The reader's profile, with the
// surface layer and the root split, must fit the arrays that the pass sized.
TEST(Readsol, SizingPassAndReaderAgreeOnProfilesOfTenAndMoreLayers) {
  struct Case {
    std::string soil;
    integer max_layers;
    std::vector<real> depths;
    bool dropped_layers;
  } cases[] = {
      {"ten.sol", 12, {10, 50, 150, 250, 400, 550, 700, 850, 930, 1000, 1200, 1500}, false},
      {"deep.sol", 14, {10, 100, 200, 300, 450, 600, 750, 900, 980, 1050, 1200, 1400}, true},
      // Depths 300, 600, 0, 900: both count two layers; the stray 900 is reported.
      {"gap.sol", 4, {10, 300, 600}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soil);
    TempBasinDir dir;
    copy_fixture(dir, c.soil);
    std::string crop;
    for (int n : {1, 2}) crop += std::to_string(n) + " CORN 1\n2\n3\n4\n5\n";
    dir.write("crop.dat", crop);
    dir.write("urban.dat", "  1 URHD\n second line\n");
    dir.write("fert.dat", "   1 Elemental N\n");
    dir.write("pest.dat", "  1 pesticide\n");
    dir.write("till.dat", "   1 plow\n");
    const testing::HruFiles h{"a.hru", "a.mgt", c.soil, "a.chm", "a.gw"};
    dir.write("a.mgt", testing::mgt_text("1", {testing::op_line(1, 1), testing::op_line(0)}));
    dir.write("a.chm", testing::chm_text({}));
    dir.write("s1.sub", testing::sub_text("1", {}, {h}));
    dir.write("file.cio", testing::cio_text(testing::CioSpec{}));
    dir.write("basin.fig", testing::command_line("subbasin", 1, 1, 1) +
                               testing::name_line("s1.sub") +
                               testing::command_line("finish", 0, 0));
    ModelState s;
    getallo(s);
    ASSERT_EQ(s.max_soil_layers, c.max_layers);
    allocate_parms(s);
    open_input_std(s);
    read_soil(s, c.soil, 1);
    EXPECT_EQ(depths_of(s, 1), c.depths);
    EXPECT_LE(s.hru_layer_count(1), s.max_soil_layers);
    const std::string warnings = input_std_text(s);
    EXPECT_EQ(warnings.find(c.soil + " line 8") != std::string::npos, c.dropped_layers) << warnings;
  }
}

// Every soil and soil chemistry file of the example basin reads without a message, in a
// state sized by the sizing pass on that basin, and gives a profile that deepens layer by
// layer and fits the arrays.
TEST(Readsol, ExampleBasinSoilsReadCleanly) {
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  testing::start_up(s, testing::StartUp::allocated);
  open_input_std(s);
  // drummer.chm starts with pesticide 2 in the soil: the pesticide database's entry.
  s.pest_name(2) = "S-Metolachlor";
  testing::mark_stored(s, Database::pesticide, 2);
  integer soils = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".sol") continue;
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    ++soils;
    s.current_hru = 1;
    s.units.open_read(kChemUnit, stem + ".chm");
    readchm(s);
    read_soil(s, stem + ".sol", 1);
    const integer n = s.hru_layer_count(1);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, s.max_soil_layers);
    for (integer k = 1; k <= n; ++k) {
      EXPECT_GT(s.sol_depth(k, 1), k > 1 ? s.sol_depth(k - 1, 1) : 0.0f) << "layer " << k;
      EXPECT_GT(s.sol_no3(k, 1), 0.0f) << "layer " << k;
      EXPECT_GT(s.sol_bulk_density(k, 1), 1.0f) << "layer " << k;
    }
    EXPECT_FALSE(s.hru_soil_name(1).is_blank());
    EXPECT_FALSE(s.hru_soil_hyd_group(1).is_blank());
  }
  EXPECT_EQ(soils, 12);
  EXPECT_EQ(input_std_text(s), "");
}

}  // namespace
}  // namespace vorn
