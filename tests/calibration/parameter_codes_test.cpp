// The table of parameter codes: which codes change what kind of unit, the list the messages
// give, and the user's list of codes, which must be the table as it stands.
#include "calibration/parameter_codes.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calibration/calibration.hpp"
#include "platform/read.hpp"

namespace vorn {
namespace {

// The codes of each kind, listed here by hand from the documented code lists (not from the
// table): a row lost, doubled or given the wrong kind fails.
TEST(ParameterCodes, KindOfEveryCode) {
  std::set<integer> basin;
  for (integer c = 1; c <= 17; ++c) basin.insert(c);
  basin.insert({30, 31});
  for (integer c = 33; c <= 43; ++c) basin.insert(c);

  std::set<integer> hru = {1, 2, 3, 4, 5, 6, 7, 8, 10, 55};
  for (integer c = 15; c <= 28; ++c) hru.insert(c);
  std::set<integer> reach = {50, 51, 53, 54};
  for (integer c = 31; c <= 46; ++c)
    if (c != 42) reach.insert(c);
  const std::set<integer> subbasin = {52};
  const std::set<integer> crop = {60, 61};
  const std::set<integer> pesticide = {62, 63, 64, 65, 66, 67};

  for (integer code = -2; code <= 99; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(basin_code(code), basin.contains(code));
    ChangeUnit expected = ChangeUnit::none;
    if (hru.contains(code)) expected = ChangeUnit::hru;
    if (reach.contains(code)) expected = ChangeUnit::reach;
    if (subbasin.contains(code)) expected = ChangeUnit::subbasin;
    if (crop.contains(code)) expected = ChangeUnit::crop;
    if (pesticide.contains(code)) expected = ChangeUnit::pesticide;
    EXPECT_EQ(change_unit(code), expected);
  }
  // Layer codes: kinds 1 to 3 of any layer, nothing else.
  const std::pair<integer, ChangeUnit> layer_codes[] = {
      {100, ChangeUnit::none},       {101, ChangeUnit::soil_layer}, {102, ChangeUnit::soil_layer},
      {103, ChangeUnit::soil_layer}, {104, ChangeUnit::none},       {203, ChangeUnit::soil_layer},
      {1001, ChangeUnit::soil_layer}, {115, ChangeUnit::none},
  };
  for (const auto& [code, unit] : layer_codes) EXPECT_EQ(change_unit(code), unit) << code;
  EXPECT_EQ(unit_parameter(101)->code, 15);
  EXPECT_EQ(unit_parameter(302)->code, 16);
  EXPECT_EQ(unit_parameter(203)->code, 17);
  // Every layer code up to 999: layer code / 100, kind code % 100; kinds 1 to 3 are codes 15
  // to 17 of that layer, the other kinds nothing, and none of them is basin-wide.
  for (integer code = 100; code <= 999; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const integer kind = code % 100;
    const bool changes = kind >= 1 && kind <= 3;
    EXPECT_EQ(change_unit(code), changes ? ChangeUnit::soil_layer : ChangeUnit::none);
    EXPECT_FALSE(basin_code(code));
    const ParameterCode* row = unit_parameter(code);
    EXPECT_EQ(row != nullptr, changes);
    if (changes && row != nullptr) EXPECT_EQ(row->code, 14 + kind);
  }
}

// The list names the file a value comes from and the units it has there, as the readers give
// them: the change acts on the value as read, before the set-up converts it.
TEST(ParameterCodes, FilesAndUnitsAreTheReaders) {
  struct Case {
    bool basin;
    integer code;
    std::vector<std::string> files;  // each named in the row's file
    std::string units;               // in its description
  };
  const Case cases[] = {
      {true, 11, {"(.wwq)"}, "kJ/(m2 min)"},
      {true, 34, {"(.bsn)"}, "mm/(deg C day)"},
      {false, 8, {"(.gw)"}, "mg/l"},
      {false, 15, {"(.sol)"}, "mm/h"},
      // The soil chemistry file gives concentrations; the set-up makes kg/ha of them later.
      {false, 18, {"(.chm)"}, "mg/kg"},
      {false, 19, {"(.chm)"}, "mg/kg"},
      {false, 20, {"(.chm)"}, "mg/kg"},
      {false, 21, {"(.chm)"}, "mg/kg"},
      // An HRU file's 0 leaves the basin file's compensation factor.
      {false, 27, {"(.hru)", "(.bsn)"}, ""},
      {false, 28, {"(.hru)", "(.bsn)"}, ""},
      {false, 31, {"(.swq)"}, "m/day"},
      {false, 32, {"(.swq)"}, "mg P/(m2 day)"},
      // Sediment oxygen demand is a flux per bed area, not a first-order rate.
      {false, 39, {"(.swq)"}, "mg O2/(m2 day)"},
      {false, 52, {"(.sub)"}, "deg C/km"},
      {false, 54, {"(.rte)"}, "mm/h"},
      {false, 67, {"pesticide database"}, "mg/l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.basin ? "basin code " : "per-unit code ") + std::to_string(c.code));
    const ParameterCode* row = c.basin ? basin_parameter(c.code) : unit_parameter(c.code);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) continue;
    for (const std::string& file : c.files)
      EXPECT_NE(row->file.find(file), std::string_view::npos) << row->file;
    EXPECT_NE(row->value.find(c.units), std::string_view::npos) << row->value;
  }
}

// A basin row and a per-unit row share a code (1 is a water-quality ratio basin-wide and the
// baseflow recession per HRU); within each half a code has one row, bounds that leave room,
// and a file and a description for the list.
TEST(ParameterCodes, RowsAreWhole) {
  std::set<std::pair<bool, integer>> seen;
  for (const ParameterCode& row : parameter_codes()) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    EXPECT_TRUE(seen.insert({row.unit == ChangeUnit::none, row.code}).second) << "row doubled";
    EXPECT_LT(row.bounds.lower, row.bounds.upper);
    EXPECT_FALSE(row.file.empty());
    EXPECT_FALSE(row.value.empty());
    EXPECT_NE(row.change, nullptr);
    EXPECT_EQ(row.layer_kind != 0, row.change_layer != nullptr);
  }
  EXPECT_NE(basin_parameter(1), unit_parameter(1));
  EXPECT_EQ(basin_codes_text(), "1 to 17, 30, 31 and 33 to 43");
}

// The bounds as the list and the messages print them, read back as a change value is read (a
// double, kept within the bounds by chngp): a number printed is the bound itself, taken as it
// is; "above N" and "below N" name a number refused, next to the bound in single precision
// (where the run reads denormals as 0, the least positive normal number is next to 0).
TEST(ParameterCodes, PrintedBoundsReadBackAsTheBounds) {
  const auto parsed = [](const std::string& text) {
    double v = 0.0;
    EXPECT_TRUE(parse_free_real(text, v)) << '"' << text << '"';
    return v;
  };
  // The value a replacement by v leaves, and whether the bounds moved it.
  const auto replaced = [](double v, const ChangeBounds& bounds, bool& moved) {
    float value = 0.5f;
    moved = chngp(value, v, 1, bounds);
    return value;
  };
  for (const ParameterCode& row : parameter_codes()) {
    SCOPED_TRACE("code " + std::to_string(row.code) +
                 (row.unit == ChangeUnit::none ? " basin" : ""));
    const std::string text = bounds_text(row.bounds);
    const std::size_t to = text.find(" to ");
    EXPECT_NE(to, std::string::npos) << text;
    if (to == std::string::npos) continue;
    const std::string sides[] = {text.substr(0, to), text.substr(to + 4)};
    for (int k = 0; k < 2; ++k) {
      const bool lower = k == 0;
      const double bound = lower ? row.bounds.lower : row.bounds.upper;
      const float bound_value = static_cast<float>(bound);
      std::string side = sides[k];
      SCOPED_TRACE(side);
      const std::string word = lower ? "above " : "below ";
      bool moved = false;
      if (side.starts_with(word)) {
        const double number = parsed(side.substr(word.size()));
        EXPECT_NE(replaced(number, row.bounds, moved), static_cast<float>(number));
        EXPECT_TRUE(moved);
        float next = std::nextafter(static_cast<float>(number), lower ? HUGE_VALF : -HUGE_VALF);
        if (lower && number == 0.0) next = FLT_MIN;
        EXPECT_EQ(next, bound_value);
      } else {
        EXPECT_EQ(replaced(parsed(side), row.bounds, moved), bound_value);
        EXPECT_FALSE(moved);
      }
    }
  }
}

// calibration/PARAMETERS.md is the table rendered; after a change to the table the test writes
// the new rendering beside the test run for copying over.
TEST(ParameterCodes, UserListIsTheTable) {
  const std::filesystem::path committed =
      std::filesystem::path(VORN_SOURCE_DIR) / "calibration" / "PARAMETERS.md";
  std::ifstream in(committed, std::ios::binary);
  ASSERT_TRUE(in) << committed;
  std::stringstream text;
  text << in.rdbuf();
  const std::string rendered = parameter_codes_markdown();
  if (text.str() != rendered) {
    const std::filesystem::path fresh =
        std::filesystem::absolute("PARAMETERS.md.rendered");
    std::ofstream(fresh, std::ios::binary) << rendered;
    ADD_FAILURE() << committed << " is not the table of parameter codes as it stands: copy "
                  << fresh << " over it";
  }
}

}  // namespace
}  // namespace vorn
