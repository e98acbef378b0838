#pragma once
// The twin basin of the calibration methods' program tests: the example basin over the first
// half of 2001 without a warm-up year, its outlet recorded as observation point 1, run with a
// calibration method and its control files. Its observed series is a run's own outlet flow,
// each day 5 % above or below in turn, so that a search has a known set to find.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/observation_point.hpp"
#include "tests/support/run_program.hpp"

namespace vorn::testing {

// Line of file.cio that holds the calibration method.
inline constexpr int kMethodLine = 56;
// Days of the twin basin's run, 1 January to 30 June 2001.
inline constexpr int kTwinDays = 181;
// The mean flow at the outlet, the twin basin's usual response function.
inline constexpr const char* kOutletMeanFlow = "  1  1  0  1   0.000\n";

inline void write_twin_basin(const TempBasinDir& dir, int method, const std::string& changepar,
                       const std::string& objectives,
                       const std::string& responses = kOutletMeanFlow) {
  copy_example_basin(dir);
  set_cio_line(8, 1);           // years simulated
  set_cio_line(11, kTwinDays);  // last day: 30 June
  set_cio_line(60, 0);          // no warm-up year
  set_cio_line(kMethodLine, method);
  add_observation_point(dir);
  dir.write("changepar.dat", changepar);
  dir.write("objmet.dat", objectives);
  dir.write("responsmet.dat", responses);
}

// The parameters most twin-basin tests change: the curve number by -25 to 25 %, the baseflow
// recession constant replaced by 0.01 to 1 (both in every HRU); and the known set of the
// observed series, -10 % and 0.3.
inline constexpr const char* kTwinChangepar =
    "Twin basin parameters\n"
    " -25.00000  25.00000   10    3 9999CN2\n"
    "   0.01000   1.00000    1    1 9999ALPHA_BF\n";
inline const std::vector<double> kTwinTruth = {-10.0, 0.3};

// An observed series from a point file of the outlet (autocal1.out): the flow of the first day
// 5 % above, of the second 5 % below, and so on; one record a day in the point file's layout.
inline std::string observed_from(const std::string& point_file) {
  std::string text;
  std::size_t start = 0;
  int day = 0;
  for (std::size_t end; (end = point_file.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = point_file.substr(start, end - start);
    const double flow = std::stod(line.substr(13, 11));
    char field[16];
    std::snprintf(field, sizeof field, "%11.4E", flow * (day % 2 == 0 ? 1.05 : 0.95));
    line.replace(13, 11, field);
    text += line + "\n";
    ++day;
  }
  EXPECT_EQ(day, kTwinDays);
  return text;
}

// The twin's observed series (observed_from) of a run at the known set, made once per test
// program: method 4 reruns it from bestpar.out, without objective functions to score.
inline const std::string& twin_observed_series() {
  static const std::string observed = [] {
    std::string point;
    {
      TempBasinDir dir;
      write_twin_basin(dir, 4, kTwinChangepar, "");
      dir.write("bestpar.out", set_line(1, kTwinTruth));
      const RunResult r = run_program();
      EXPECT_EQ(r.status, 0) << r.err;
      point = file_text("autocal1.out");
    }
    return observed_from(point);
  }();
  return observed;
}

}  // namespace vorn::testing
