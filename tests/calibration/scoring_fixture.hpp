#pragma once
// What the tests of the scoring functions share: a command table with a daily (1), an hourly
// (2) and a period point (3), their point files written through the units as the recorder
// writes them and their observed files opened as the configuration reader opens them, and the
// record files of the drivers open.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calibration/scoring.hpp"
#include "input/readfig_support.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline constexpr integer kDailyPoint = 1;
inline constexpr integer kHourlyPoint = 2;
inline constexpr integer kPeriodPoint = 3;

// A record of a point or observed file in the columns of "(1X,I4,1X,A1,I3,1X,I2,22E11.3)":
// year, marker, day (the month of a period record), hour (blank when below 0) and the given
// columns as E11.3; columns not given, up to the last one given, are blank.
inline std::string series_record(int year, int day, int hour, const std::map<int, double>& columns,
                                 char marker = ' ') {
  std::string line = " " + right(std::to_string(year), 4) + " " + std::string(1, marker) +
                     right(std::to_string(day), 3) + " " +
                     (hour < 0 ? std::string("  ") : right(std::to_string(hour), 2));
  const int last = columns.empty() ? 0 : columns.rbegin()->first;
  for (int k = 1; k <= last; ++k) {
    const auto it = columns.find(k);
    if (it == columns.end()) {
      line += std::string(11, ' ');
      continue;
    }
    char field[32];
    std::snprintf(field, sizeof field, "%11.3E", it->second);
    line += field;
  }
  return line;
}

// A daily record of 2003 with flow (column 1) and nitrate (column 5); hour blank as the
// recorder writes it, or the given hour in an observed file.
inline std::string daily(int day, double flow, double no3, int hour = -1) {
  return series_record(2003, day, hour, {{1, flow}, {5, no3}});
}

class ScoringTest : public ::testing::Test {
 protected:
  ScoringTest() {
    s = sized_state([](Dimensions& d) {
      d.max_command_lines = 4;
      d.max_autocal_inputs = 3;
      d.max_hyd_storage = 3;
    });
    const integer modes[3] = {0, 1, 3};
    for (integer n = 1; n <= 3; ++n) {
      s->cmd_tab_code(n) = 16;
      s->cmd_tab_hyd_out(n) = 1;
      s->cmd_tab_arg1(n) = n;
      s->cmd_tab_arg2(n) = modes[n - 1];
    }
    s->cmd_tab_code(4) = 0;
    open_input_std(*s);
    s->units.open_write(kObjectiveRecordUnit, "objf.out");
    s->units.open_write(kResponseRecordUnit, "respons.out");
    s->units.open_write(kBiasRecordUnit, "bias.out");
  }

  // The series of a run at point n, written as the recorder writes it (the file is opened anew
  // as the configuration reader opens it for each run).
  void point(integer n, const std::vector<std::string>& records) {
    const UnitId unit = calibration_point_unit(n);
    s->units.close(unit);
    OutputFile& out = s->units.open_write(unit, "autocal" + std::to_string(n) + ".out");
    for (const std::string& r : records) out.write_line(r);
  }
  void observed(integer n, const std::vector<std::string>& records) {
    const std::string name = "obs" + std::to_string(n) + ".dat";
    dir.write(name, join_lines(records));
    s->units.close(observed_series_unit(n));
    s->units.open_read(observed_series_unit(n), name);
  }

  // The lines a record file holds so far.
  std::vector<std::string> lines(const std::string& name) {
    s->units.flush_all();
    return file_lines(dir.path() / name);
  }
  // The warnings on input.std so far.
  std::vector<std::string> warnings() {
    std::vector<std::string> w;
    for (const std::string& line : input_std_lines(*s))
      if (line.rfind(" WARNING:", 0) == 0) w.push_back(line);
    return w;
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
};

inline ObjectiveEntry objective(integer variable, integer type, integer load, integer point,
                                int line = 0) {
  ObjectiveEntry e;
  e.variable = variable;
  e.function_type = type;
  e.load_flag = load;
  e.point = point;
  e.line = line;
  e.weight = 1.0;
  return e;
}

inline ResponseEntry response_entry(integer variable, integer type, integer load, integer point,
                                    double threshold = 0.0, int line = 0) {
  ResponseEntry e;
  e.variable = variable;
  e.function_type = type;
  e.load_flag = load;
  e.point = point;
  e.line = line;
  e.threshold = threshold;
  return e;
}

// The values of a per-run record "(I5,100E12.5)" after its run number.
inline std::vector<double> record_values(const std::string& line) {
  std::vector<double> v;
  for (std::size_t at = 5; at + 12 <= line.size(); at += 12)
    v.push_back(std::atof(line.substr(at, 12).c_str()));
  return v;
}

}  // namespace vorn::testing
