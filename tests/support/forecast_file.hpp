#pragma once
// A weather forecast for the example basin in the current directory.
#include <gtest/gtest.h>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"

namespace vorn::testing {

// The forecast of the example basin, "basin.fcst": one region, whose ten lines of monthly
// statistics are those of the example's weather generator (the forecast days draw from
// reseeded streams).
inline void write_forecast_file(const TempBasinDir& dir) {
  const std::vector<std::string> wgn = file_lines("s0001.wgn");
  ASSERT_GE(wgn.size(), 14u);
  std::vector<std::string> fcst = {" Forecast of the example basin: one region", "     1",
                                   " Region 1: central Iowa normals", "     1"};
  fcst.insert(fcst.end(), wgn.begin() + 4, wgn.begin() + 14);
  dir.write("basin.fcst", join_lines(fcst));
}

}  // namespace vorn::testing
