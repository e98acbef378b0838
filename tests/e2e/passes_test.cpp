// Runs of several passes by the built program: the second-output pass repeats the first over
// the same input line for line, and forecast passes share their days before the forecast date
// and part from it on.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

using testing::run_program;
using testing::RunResult;

std::vector<std::string> lines_of(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_lines(const std::string& name, const std::vector<std::string>& lines) {
  std::ofstream out(name);
  for (const std::string& line : lines) out << line << "\n";
}

// Line n (from 1) of a file replaced by text.
void set_line(const std::string& name, std::size_t n, const std::string& text) {
  std::vector<std::string> lines = lines_of(name);
  ASSERT_LE(n, lines.size()) << name;
  lines[n - 1] = text;
  write_lines(name, lines);
}

// A value line as the example files write them: the value right-aligned in 16 columns.
std::string value_line(const std::string& value, const std::string& what) {
  return testing::right(value, 16) + "    | " + what;
}

// The lines of a table file below its headings: those after the column-heading line, the
// first that holds `heading` (a column label).
std::vector<std::string> data_lines(const std::string& name, const std::string& heading) {
  std::vector<std::string> out;
  bool data = false;
  for (const std::string& line : lines_of(name)) {
    if (data) out.push_back(line);
    data = data || line.find(heading) != std::string::npos;
  }
  return out;
}

// Every data line of the output2 file equals the data line of the output file at its place.
void expect_same_data_lines(const std::string& first, const std::string& second,
                            const std::string& heading) {
  const std::vector<std::string> a = data_lines(first, heading), b = data_lines(second, heading);
  ASSERT_FALSE(a.empty()) << first << " holds no data line below a heading with " << heading;
  ASSERT_EQ(a.size(), b.size()) << first << " and " << second;
  for (std::size_t k = 0; k < a.size(); ++k)
    ASSERT_EQ(a[k], b[k]) << first << " and " << second << " part at data line " << k + 1;
}

// The data lines of a file that every pass writes to, cut into the passes' equal shares.
std::vector<std::vector<std::string>> per_pass(const std::string& name, std::size_t passes,
                                               const std::string& heading = "PRECIPmm") {
  const std::vector<std::string> all = data_lines(name, heading);
  std::vector<std::vector<std::string>> out(passes);
  if (all.size() % passes != 0) {
    ADD_FAILURE() << name << ": " << all.size() << " data lines do not split into " << passes
                  << " passes";
    return out;
  }
  const std::size_t each = all.size() / passes;
  for (std::size_t p = 0; p < passes; ++p)
    out[p].assign(all.begin() + static_cast<std::ptrdiff_t>(p * each),
                  all.begin() + static_cast<std::ptrdiff_t>((p + 1) * each));
  return out;
}

// The lines of a standard output file that do not hold the run's date and time (mm/dd/yyyy).
std::vector<std::string> undated_lines(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& line : lines_of(name)) {
    bool dated = false;
    for (std::size_t k = 0; k + 10 <= line.size() && !dated; ++k)
      dated = line[k + 2] == '/' && line[k + 5] == '/' &&
              std::isdigit(static_cast<unsigned char>(line[k])) &&
              std::isdigit(static_cast<unsigned char>(line[k + 9]));
    if (!dated) out.push_back(line);
  }
  return out;
}

// Sum over the reservoir lines of output.rsv of the absolute value in column `column` (1 to
// 41, after the reservoir number and the month or year).
double reservoir_column_sum(const std::string& name, int column) {
  double sum = 0.0;
  for (const std::string& line : data_lines(name, "VOLUMEm3")) {
    std::istringstream fields(line);
    std::string word;
    int reservoir = 0, period = 0;
    if (!(fields >> word >> reservoir >> period) || word != "RES") continue;
    double value = 0.0;
    for (int k = 1; k <= column; ++k) fields >> value;
    if (fields) sum += std::fabs(value);
  }
  return sum;
}

void switch_on_second_output() {
  set_line("file.cio", 55, value_line("1", "second output pass (1 = two passes)"));
}

// Both passes' data lines alike in the tables that the second pass writes to its own files,
// and in the subbasin table that takes both passes one after the other.
void expect_second_pass_repeats_the_first() {
  expect_same_data_lines("output.rch", "output2.rch", "FLOW_OUTcms");
  expect_same_data_lines("output.rsv", "output2.rsv", "VOLUMEm3");
  expect_same_data_lines("output.hru", "output2.hru", "PRECIPmm");
  // The basin lines of the days, months and years and the end-of-run summary, all from the
  // basin sums that the second pass adds as the first does.
  const std::vector<std::string> std1 = undated_lines("output.std");
  const std::vector<std::string> std2 = undated_lines("output2.std");
  ASSERT_EQ(std1.size(), std2.size()) << "output.std and output2.std";
  for (std::size_t k = 0; k < std1.size(); ++k)
    ASSERT_EQ(std1[k], std2[k]) << "output.std and output2.std part at line " << k + 1;
  // The reservoir carries pesticide: what comes in, what leaves and the concentrations in its
  // water and bed are on its lines, and so alike in both passes.
  for (int column : {31, 39, 40, 41})
    EXPECT_GT(reservoir_column_sum("output2.rsv", column), 0.0) << "reservoir column " << column;
  for (const auto& [name, heading] :
       {std::pair{"output.sub", "PRECIPmm"}, std::pair{"output.wtr", "PNDPCPmm"},
        std::pair{"output.pst", "SOLUBLE mg"}}) {
    const auto passes = per_pass(name, 2, heading);
    EXPECT_TRUE(passes[0] == passes[1]) << name << " differs between the passes";
  }
}

TEST(Passes, SecondOutputPassRepeatsTheFirstOnTheExampleBasin) {
  // As given; with the curve number of the plant ET method, whose retention parameter every
  // pass must start alike; with channel degradation, which deepens, widens and flattens the
  // main channels during a pass; with in-stream kinetics that carry each reach's water
  // temperature from day to day.
  struct Case {
    const char* what;
    const char* file;
    std::size_t line;
    const char* value;
    const char* text;
  };
  const Case cases[] = {
      {"example basin", "", 0, "", ""},
      {"plant ET curve number", "basin.bsn", 68, "1", "daily curve number: 1 plant ET method"},
      {"channel degradation", "basin.bsn", 62, "1", "channel degradation (1 = simulated)"},
      {"reach water temperature", "basin.bsn", 63, "2",
       "in-stream water quality with reach temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    switch_on_second_output();
    if (c.line > 0) set_line(c.file, c.line, value_line(c.value, c.text));
    const RunResult r = run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    expect_second_pass_repeats_the_first();
  }
}

// A forecast file of one region, central-Iowa monthly statistics in F6.2 fields: mean daily
// maximum and minimum temperature, their standard deviations, monthly precipitation, its
// daily standard deviation and skew, the wet-dry and wet-wet probabilities and wet days.
void write_forecast_file(const std::string& name) {
  const std::array<std::array<double, 12>, 10> rows = {{
      {-1.5, 1.6, 8.6, 16.7, 23.3, 28.2, 30.0, 28.7, 25.0, 18.4, 9.3, 1.2},
      {-11.9, -8.9, -2.6, 3.6, 9.7, 15.1, 17.6, 16.2, 11.4, 4.9, -1.6, -8.6},
      {6.0, 6.2, 6.5, 5.8, 5.0, 4.2, 3.5, 3.6, 4.4, 5.3, 6.0, 6.1},
      {6.0, 6.2, 6.5, 5.8, 5.0, 4.2, 3.5, 3.6, 4.4, 5.3, 6.0, 6.1},
      {20, 25, 55, 85, 110, 120, 105, 100, 80, 60, 45, 30},
      {3.5, 4.0, 6.5, 8.8, 10.5, 12.8, 12.5, 11.5, 10.4, 8.5, 6.8, 4.6},
      {2.5, 2.3, 2.2, 2.0, 1.9, 2.0, 2.3, 2.4, 2.5, 2.2, 2.3, 2.4},
      {0.12, 0.14, 0.19, 0.24, 0.26, 0.26, 0.22, 0.21, 0.20, 0.17, 0.16, 0.14},
      {0.40, 0.42, 0.45, 0.48, 0.50, 0.48, 0.41, 0.40, 0.45, 0.44, 0.43, 0.41},
      {6, 6, 8, 10, 11, 11, 9, 9, 8, 7, 7, 6},
  }};
  std::vector<std::string> lines = {" Forecast statistics: one region", "     1", " Region one",
                                    "     1"};
  for (const auto& row : rows) {
    std::string line;
    char field[16];
    for (double v : row) {
      std::snprintf(field, sizeof field, "%6.2f", v);
      line += field;
    }
    lines.push_back(line);
  }
  write_lines(name, lines);
}

TEST(Passes, ForecastPassesShareTheDaysBeforeTheForecastDateAndPartFromIt) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  // Three passes with a forecast from 1 July 2002 (day 182), daily printing; 2001 is the
  // warm-up year, so each pass prints 2002 and 2003.
  set_line("file.cio", 31, value_line("2002", "first year of the weather forecast period"));
  set_line("file.cio", 32, value_line("182", "first day of the weather forecast period"));
  set_line("file.cio", 33, value_line("3", "number of forecast passes"));
  set_line("file.cio", 45, "forecast.fcst    | weather forecast file");
  set_line("file.cio", 59, value_line("1", "print interval: 0 monthly, 1 daily, 2 yearly"));
  write_forecast_file("forecast.fcst");
  const RunResult r = run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // Only the first pass writes the reach table; without the second output there are no
  // output2 files.
  EXPECT_EQ(data_lines("output.rch", "FLOW_OUTcms").size(), 4u * (365u + 365u));
  for (const char* name : {"output2.rch", "output2.rsv", "output2.hru", "output2.std"})
    EXPECT_FALSE(std::filesystem::exists(name)) << name;

  // One line a day for each of the 4 subbasins; the day of the year in columns 21-24.
  const auto passes = per_pass("output.sub", 3);
  ASSERT_EQ(passes[0].size(), 4u * (365u + 365u));
  for (std::size_t a = 0; a < 3; ++a) {
    for (std::size_t b = a + 1; b < 3; ++b) {
      std::size_t first_difference = passes[a].size();
      for (std::size_t k = 0; k < passes[a].size(); ++k) {
        if (passes[a][k] != passes[b][k]) {
          first_difference = k;
          break;
        }
      }
      ASSERT_LT(first_difference, passes[a].size())
          << "passes " << a + 1 << " and " << b + 1 << " drew the same forecast weather";
      // The first line that differs is the first subbasin's on the forecast day.
      EXPECT_EQ(first_difference, 4u * 181u) << "passes " << a + 1 << " and " << b + 1;
      EXPECT_EQ(passes[a][first_difference].substr(20, 4), " 182");
      // The generated temperature differs every day from the forecast date on, and with it
      // the potential evapotranspiration of every subbasin line.
      std::size_t same_after = 0;
      for (std::size_t k = first_difference; k < passes[a].size(); ++k)
        if (passes[a][k] == passes[b][k]) ++same_after;
      EXPECT_EQ(same_after, 0u) << "passes " << a + 1 << " and " << b + 1;
    }
  }
}

// The example basin turned into one with every kind of measured input that a further pass
// must read again from its first data record: hourly rain with hourly routing, measured
// temperature, solar radiation, humidity and wind, a daily record file in place of the town's
// monthly one and a measured daily outflow of the reservoir. The ponds, the tile-drained HRU
// and the reservoir's routed pesticide are the example's own.
void make_measured_basin(bool storm_at_the_end = false) {
  set_line("file.cio", 14, value_line("1", "precipitation: 1 measured, 2 generated"));
  set_line("file.cio", 18, value_line("1", "number of measured precipitation files"));
  set_line("file.cio", 19, value_line("1", "number of precipitation gauges in all files"));
  set_line("file.cio", 20, value_line("1", "number of gauges in each precipitation file"));
  set_line("file.cio", 21, value_line("1", "temperature: 1 measured, 2 generated"));
  set_line("file.cio", 22, value_line("1", "number of measured temperature files"));
  set_line("file.cio", 23, value_line("1", "number of temperature gauges in all files"));
  set_line("file.cio", 24, value_line("1", "number of gauges in each temperature file"));
  for (int line : {25, 27, 29}) set_line("file.cio", line, value_line("1", "measured"));
  for (int line : {26, 28, 30}) set_line("file.cio", line, value_line("1", "gauges"));
  set_line("file.cio", 35, "rain.pcp");
  set_line("file.cio", 39, "air.tmp");
  set_line("file.cio", 42, "sun.slr");
  set_line("file.cio", 43, "damp.hmd");
  set_line("file.cio", 44, "wind.wnd");
  set_line("basin.bsn", 18, value_line("3", "sub-daily rain, Green-Ampt, hourly routing"));
  set_line("res1.res", 14, value_line("3", "outflow method: 3 = measured daily outflow"));
  set_line("res1.res", 32, "res.flo             | measured daily outflow file");
  std::vector<std::string> fig = lines_of("basin.fig");
  for (std::size_t k = 0; k + 1 < fig.size(); ++k) {
    if (fig[k].rfind("recmon", 0) == 0) {
      fig[k] = "recday        10    12     1";
      fig[k + 1] = "          mill.txt";
    }
  }
  write_lines("basin.fig", fig);

  // Deterministic weather: a linear congruential stream, a seasonal cycle.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>(seed >> 1) / 2147483648.0;
  };
  std::vector<std::string> pcp = {"Measured precipitation, one gauge, hourly", "year dayhh:mm mm",
                                  "", "            335"};
  std::vector<std::string> tmp = {"Measured temperature", "max min", "", "             335"};
  std::vector<std::string> slr = {"Measured solar radiation"}, hmd = {"Measured humidity"},
                           wnd = {"Measured wind speed"}, flo = {" Measured daily outflow (m3/s)"};
  std::vector<std::string> mill = {
      " Daily record file: the mill's discharge", " title", " title", " title", " title", " title"};
  char text[512];
  for (int year = 2001; year <= 2003; ++year) {
    for (int day = 1; day <= 365; ++day) {
      const double season = std::sin(2.0 * 3.14159265 * (day - 105) / 365.0);
      const bool wet = next() < 0.3, storm = next() < 0.05;
      for (int hour = 0; hour < 24; ++hour) {
        double mm = 0.0;
        if (wet && hour >= 6 && hour < 12) mm = next() * 4.0;
        if (storm && hour >= 14 && hour < 17) mm = 10.0 + next() * 15.0;
        // A summer storm in the last hours of the run, whose runoff the unit hydrograph
        // spreads beyond the last day.
        if (storm_at_the_end && year == 2003 && day == 200 && hour >= 19) mm = 30.0;
        std::snprintf(text, sizeof text, "%4d%3d%2d:00%5.1f", year, day, hour, mm);
        pcp.push_back(text);
      }
      const double tmax = 12.0 + 16.0 * season + next() * 4.0;
      std::snprintf(text, sizeof text, "%4d%3d%5.1f%5.1f", year, day, tmax,
                    tmax - 8.0 - next() * 4.0);
      tmp.push_back(text);
      std::snprintf(text, sizeof text, "%4d%3d%8.3f", year, day,
                    14.0 + 10.0 * season + next() * 3.0);
      slr.push_back(text);
      std::snprintf(text, sizeof text, "%4d%3d%8.3f", year, day, 0.6 + 0.2 * next());
      hmd.push_back(text);
      std::snprintf(text, sizeof text, "%4d%3d%8.3f", year, day, 2.0 + 3.0 * next());
      wnd.push_back(text);
      std::snprintf(text, sizeof text, "%8.2f", 0.15 + 0.2 * next());
      flo.push_back(text);
      // Water (m3), sediment, organic N and P, nitrate, ammonium, nitrite, soluble P, CBOD,
      // oxygen, chlorophyll-a, two pesticides, two bacteria, three metals.
      std::string line;
      std::snprintf(text, sizeof text, "%4d %4d", day, year);
      line = text;
      for (double v : {1400.0 + 200.0 * next(), 0.05, 0.5, 0.1, 2.0, 0.3, 0.05, 0.2, 1.0, 8.0, 0.01,
                       0.0, 0.0, 1000.0, 100.0, 0.0, 0.0, 0.0}) {
        std::snprintf(text, sizeof text, " %10.3E", v);
        line += text;
      }
      mill.push_back(line);
    }
  }
  write_lines("rain.pcp", pcp);
  write_lines("air.tmp", tmp);
  write_lines("sun.slr", slr);
  write_lines("damp.hmd", hmd);
  write_lines("wind.wnd", wnd);
  write_lines("res.flo", flo);
  write_lines("mill.txt", mill);
}

TEST(Passes, SecondOutputPassRepeatsTheFirstOverMeasuredInput) {
  // Over whole years; and ending on 19 July 2003 in a late storm, without warm-up, so that
  // the first pass ends with runoff still on its way.
  for (bool storm_at_the_end : {false, true}) {
    SCOPED_TRACE(storm_at_the_end ? "ending in a storm" : "whole years");
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    make_measured_basin(storm_at_the_end);
    if (storm_at_the_end) {
      set_line("file.cio", 11, value_line("200", "last day of year simulated in the last year"));
      set_line("file.cio", 60, value_line("0", "number of warm-up years without printed output"));
    }
    switch_on_second_output();
    const RunResult r = run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    expect_second_pass_repeats_the_first();
  }
}

}  // namespace
}  // namespace vorn
