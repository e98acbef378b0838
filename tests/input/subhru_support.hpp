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

#include "state/weather_random.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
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
    operation_slots(d, 9);
    d.max_grazings_per_year = d.max_harvests_per_year = 4;
    d.max_climate_gauges = 3;
  });
  gcycl(*s);
  return s;
}

inline std::filesystem::path subhru_fixture(const std::string& name) {
  return fixture_path("subhru", name);
}

// The lines of a file, without their line ends; element 0 is line 1.
inline std::vector<std::string> file_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Copies every fixture file into the current directory (a TempBasinDir).
inline void copy_subhru_fixtures() { copy_fixtures("subhru"); }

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

using vorn::testing::Expected;

// Within a relative 2e-6 of each value: the rounding of a few single-precision operations.
inline constexpr ValueCheck expect_values{2e-6, 0.0};

// The reading of the files of tests/fixtures/subhru, copied into the current directory, in
// a state of five HRUs (subhru_state) whose input.std is open.
class SubhruFileTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // A fresh state and fresh copies of the files.
  virtual void reset() {
    copy_subhru_fixtures();
    s_ = subhru_state();
    open_input_std(*s_);
  }
  // Reads file on unit with reader for HRU h of subbasin 1; notes in trapped_ whether the
  // reading raised a floating-point exception that a run traps.
  void read_hru_file(void (*reader)(ModelState&), UnitId unit, const std::string& file, integer h) {
    s_->units.open_read(unit, file);
    s_->current_hru = h;
    s_->sim_day = 1;
    const TrappedFlags flags;
    reader(*s_);
    trapped_ = *TrappedFlags::raised() != '\0';
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
  bool trapped_ = false;
};

// The reading of a subbasin's pond or water-use file for subbasin 2 of a basin of three
// subbasins and six HRUs; its HRUs are 3 to 5, as the subbasin reader numbers them after
// subbasin 1's two. The files of tests/fixtures/wuspnd are in the current directory and
// input.std is open.
class SubbasinTwoFile : public SubhruFileTest {
 protected:
  void reset() override {
    copy_fixtures("wuspnd");
    s_ = subhru_state(6);
    open_input_std(*s_);
    s_->hru_count = 2;
    s_->sub_first_hru(2) = 3;
    s_->sub_hru_count(2) = 3;
  }
  // Reads file for the subbasin numbered `subbasin`, as the subbasin reader does.
  virtual void read(const std::string& file, integer subbasin) = 0;

  // A subbasin number outside the arrays, or a subbasin whose HRUs (first, count) lie
  // outside them, stops the run with the message.
  struct OutsideCase {
    integer subbasin, first, count;
    std::string message;
  };
  void expect_outside_arrays_stop(const std::string& file, const std::vector<OutsideCase>& cases) {
    for (const OutsideCase& c : cases) {
      SCOPED_TRACE(c.message);
      if (c.subbasin >= 1 && c.subbasin <= 3) {
        s_->sub_first_hru(c.subbasin) = c.first;
        s_->sub_hru_count(c.subbasin) = c.count;
      }
      EXPECT_EQ(fatal_message([&] { read(file, c.subbasin); }), c.message);
    }
  }
};

}  // namespace vorn::testing::subhru
