#pragma once
// Shared pieces of the tests of the subbasin reader and the HRU readers it calls: a small
// allocated state, the fixture files of tests/fixtures/subhru, line edits, input.std.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "climate/random.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing::subhru {

using vorn::testing::fatal_message;
using vorn::testing::input_std_text;
using vorn::testing::join_lines;
using vorn::testing::open_input_std;

// A state for two subbasins (tables by subbasin hold 3) and five HRUs, with room for the
// soil, management and chemistry files of the fixtures, and the weather generator's seeds.
inline std::unique_ptr<ModelState> subhru_state(integer hrus = 5) {
  auto s = sized_state([hrus](Dimensions& d) {
    d.max_subbasins = d.max_reaches = 3;
    d.max_hrus = hrus;
    d.max_hyd_storage = d.max_command_lines = 8;
    d.max_crop_db = 18;
    d.max_soil_layers = 8;
    d.max_rotation_years = 3;
    d.max_crops_per_year = 4;
    d.max_ops_per_year = 9;
    d.max_grazings_per_year = d.max_harvests_per_year = 4;
    d.max_climate_gauges = 3;
  });
  gcycl(*s);
  return s;
}

inline std::filesystem::path subhru_fixture(const std::string& name) {
  return std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "subhru" / name;
}

// The lines of a file, without their line ends; element 0 is line 1.
inline std::vector<std::string> file_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Copies every fixture file into the current directory (a TempBasinDir).
inline void copy_subhru_fixtures() {
  for (const auto& entry : std::filesystem::directory_iterator(subhru_fixture("")))
    std::filesystem::copy_file(entry.path(), entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

// Replaces line `line` (1-based; one past the end appends) of a file of the current
// directory; an empty replacement list removes the line.
inline void edit_line(const std::string& name, int line, const std::vector<std::string>& with) {
  std::vector<std::string> lines = file_lines(name);
  const auto at = lines.begin() + (line - 1);
  if (line - 1 < static_cast<int>(lines.size())) lines.erase(at);
  lines.insert(lines.begin() + (line - 1), with.begin(), with.end());
  std::ofstream(name, std::ios::binary) << join_lines(lines);
}
inline void edit_line(const std::string& name, int line, const std::string& with) {
  edit_line(name, line, std::vector<std::string>{with});
}

// A value and what it should be; reals within the rounding of a few float operations.
struct Expected {
  template <class A, class E>
  Expected(std::string value_name, A actual_value, E expected_value)
      : name(std::move(value_name)),
        actual(static_cast<double>(actual_value)),
        expected(static_cast<double>(expected_value)) {}
  std::string name;
  double actual;
  double expected;
};

// Within a relative 2e-6: the rounding of a few single-precision operations.
inline void expect_values(const std::vector<Expected>& values) {
  for (const Expected& v : values) {
    const double tolerance = 2e-6 * std::abs(v.expected);
    EXPECT_NEAR(v.actual, v.expected, tolerance) << v.name;
  }
}

}  // namespace vorn::testing::subhru
