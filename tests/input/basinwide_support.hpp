#pragma once
// Shared pieces of the tests of the basin-wide readers (basin, water-quality, forecast and
// deposition files): a small allocated state, the fixture files, input.std warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

// A state for 3 subbasins (tables by subbasin hold 4), 3 HRUs and a pesticide database
// numbered up to 5.
inline std::unique_ptr<ModelState> small_state() {
  return sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = 4;
    d.max_hrus = 3;
    d.max_hyd_storage = d.max_command_lines = 8;
    d.max_pesticide_db = 5;
    d.max_pesticides_used = 2;
  });
}

inline std::filesystem::path fixture_path(const std::string& name) {
  return std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "basinwide" / name;
}

inline std::string fixture_text(const std::string& name) {
  std::ifstream in(fixture_path(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a fixture file, without their line ends; element 0 is line 1.
inline std::vector<std::string> fixture_lines(const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(fixture_text(name));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline int line_count(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace vorn::testing
