// The table of parameter codes: which codes change what kind of unit, the list the messages
// give, and the user's list of codes, which must be the table as it stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "calibration/parameter_codes.hpp"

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
