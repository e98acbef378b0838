// A value a reader accepts must not trap the run days later: the example basin given elevation
// bands whose second fraction is 99999999 (99999.999 with three implied decimals) would run
// until the routing overflows (exit 3, naming no file). The subbasin reader stops at once with
// exit 1, naming the file, the line, the band's columns, the value and the range. So do the
// point-source records for a water beyond what a reach carries, and the basin file for an
// uptake distribution parameter that the plant uptake would divide by 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/output_tables.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

void replace_line(const std::string& file, int number, const std::string& text) {
  std::vector<std::string> lines = testing::read_lines(file);
  ASSERT_GE(static_cast<int>(lines.size()), number) << file;
  lines[static_cast<std::size_t>(number - 1)] = text;
  std::string joined;
  for (const std::string& l : lines) joined += l + "\n";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(joined.data(), 1, joined.size(), out);
  std::fclose(out);
}

TEST(InputBounds, BandFractionBeyondTheSubbasinStopsTheRunNamingTheFile) {
  struct Case {
    const char* fractions;  // s0001.sub line 18
    int status;
    const char* message;  // on the error stream; empty: none
  };
  const Case cases[] = {
      {"   0.50099999999", 1,
       "vorn2003: s0001.sub line 18, columns 9-16, named on basin.fig line 6: the area "
       "fraction of band 2 is 1e+05, outside -1 to 1"},
      // The same bands covering the subbasin run to the end.
      {"   0.500   0.500", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fractions);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    // Subbasin 1 in two bands at 250 and 350 m.
    replace_line("s0001.sub", 16, " 250.000 350.000");
    replace_line("s0001.sub", 18, c.fractions);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.message == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

// The reference basin "measured" (hourly routing) for 2001, with a constant point source of
// `water` m3 a day (its other loads 3 to 27) joining subbasin 1 above reach 1.
void hourly_basin_with_point_source(const testing::TempBasinDir& dir, const std::string& water) {
  std::filesystem::copy(
      std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "reference" / "measured" / "input",
      dir.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  testing::set_cio_line(8, 1);
  std::FILE* fig = std::fopen("basin.fig", "wb");
  ASSERT_NE(fig, nullptr);
  std::fputs(
      "* Reference basin measured with a constant point source above reach 1\n"
      "subbasin       1     1     1                          1\n"
      "          s0001.sub\n"
      "subbasin       1     2     2                          2\n"
      "          s0003.sub\n"
      "reccnst       11     6     1     0     0              0\n"
      "          dairy.cst\n"
      "add            5     7     1     6\n"
      "route          2     3     1     7       0.000\n"
      "          r0001.rte    r0001.swq\n"
      "add            5     4     2     3\n"
      "route          2     5     2     4       0.000\n"
      "          r0003.rte    r0003.swq\n"
      "finish         0\n",
      fig);
  std::fclose(fig);
  const std::string cst = " t\n t\n t\n t\n t\n t\n" + water +
                          " 3 4.5 6 7.5 9 10.5\n12, 13.5, 15, 16.5, 18, 19.5\n21 22.5 24 25.5 27\n";
  std::FILE* out = std::fopen("dairy.cst", "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(cst.data(), 1, cst.size(), out);
  std::fclose(out);
}

// A point source of 1e30 m3 of water a day lies within the range of a load (0 to 1e30) but
// overflows the hourly routing, and no channel carries it on daily routing. Every record kind
// holds its water to 1e6 m3/s, more than any river carries, and stops naming the record's
// file and line; a water at the bound runs to the end with finite output.
TEST(InputBounds, PointSourceWaterBeyondWhatAReachCarriesStopsTheRunNamingTheRecord) {
  const std::string range =
      "expected a value between 0 and 8.64e10 m3 (1e6 m3/s over the day) for the water, m3 per "
      "day (value ";
  struct Case {
    const char* about;
    bool hourly;  // the measured basin's constant source, else the example's monthly one
    const char* water;
    int status;
    std::string message;  // on the error stream; empty: none
  };
  const Case cases[] = {
      {"hourly routing, 1e30", true, "1e30", 1,
       "vorn2003: dairy.cst line 7, named on basin.fig line 7: " + range +
           "1 of the record), found \"1e30\""},
      {"hourly routing, at the bound", true, "8.64e10", 0, ""},
      {"hourly routing, 1e8 m3/s, beyond the bound", true, "8.64e12", 1,
       "vorn2003: dairy.cst line 7, named on basin.fig line 7: " + range +
           "1 of the record), found \"8.64e12\""},
      {"daily routing, 1e30", false, "1e30", 1,
       "vorn2003: town3.mon line 7, named on basin.fig line 20: " + range +
           "3 of the record), found \"1e30\""},
      {"daily routing, at the bound", false, "8.64e10", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir dir;
    if (c.hourly) {
      hourly_basin_with_point_source(dir, c.water);
    } else {
      testing::copy_example_basin(dir);
      testing::set_cio_line(8, 1);
      // The town's water of January 2001, columns 10-17.
      std::string line = testing::read_lines("town3.mon").at(6);
      line = line.substr(0, 9) + testing::right(c.water, 8) + line.substr(17);
      replace_line("town3.mon", 7, line);
    }
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.message.empty()) {
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(testing::nonfinite_tokens(dir.path(), {"output.std", "output.rch", "output.sub"}),
                std::vector<std::string>{});
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

// The reference basin "measured" (hourly routing) for 2001, printed by month, with a constant
// point source of the 18 `loads` a day joining subbasin 1 above reach 1 and flowing straight
// into the example's reservoir, which spills what rises above its spillways.
void hourly_point_source_into_a_reservoir(const testing::TempBasinDir& dir,
                                          const std::string& loads) {
  const std::filesystem::path source(VORN_SOURCE_DIR);
  std::filesystem::copy(
      source / "tests" / "reference" / "measured" / "input", dir.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const char* name : {"res1.res", "res1.lwq"})
    std::filesystem::copy_file(source / "examples" / "basin" / name, dir.path() / name);
  testing::set_cio_line(8, 1);
  testing::set_cio_line(59, 0);
  testing::set_cio_line(60, 0);
  // The reservoir lies in subbasin 2 and spills (outflow method 0).
  const std::vector<std::string> res = testing::read_lines("res1.res");
  replace_line("res1.res", 2, testing::right("2", 16) + res.at(1).substr(16));
  replace_line("res1.res", 14, testing::right("0", 16) + res.at(13).substr(16));
  std::FILE* fig = std::fopen("basin.fig", "wb");
  ASSERT_NE(fig, nullptr);
  std::fputs(
      "* Reference basin measured with a point source into reach 1 and into a reservoir\n"
      "subbasin       1     1     1                          1\n"
      "          s0001.sub\n"
      "subbasin       1     2     2                          2\n"
      "          s0003.sub\n"
      "reccnst       11     6     1     0     0              0\n"
      "          ps_const1.dat\n"
      "add            5     7     1     6\n"
      "route          2     3     1     7       0.000\n"
      "          r0001.rte    r0001.swq\n"
      "add            5     4     2     3\n"
      "route          2     5     2     4       0.000\n"
      "          r0003.rte    r0003.swq\n"
      "routres        3     8     1     6\n"
      "          res1.res     res1.lwq\n"
      "finish         0\n",
      fig);
  std::fclose(fig);
  const std::string cst = " t\n t\n t\n t\n t\n t\n" + loads + "\n";
  std::FILE* out = std::fopen("ps_const1.dat", "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(cst.data(), 1, cst.size(), out);
  std::fclose(out);
}

// A point source within the bounds of its loads, 1.5e12 m3 a day or more with 1e27 mg of
// pesticide, through a reservoir of some 1e7 m3: its pesticide release formed in single
// precision (release x pesticide x share / volume) passes the range of a real, as do nutrients
// or bacteria at their bounds in its nutrient release, the hydrograph addition and the reach
// bacteria upstream. The release is the reservoir's whole water store then, and the run ends
// with finite output; the pesticide the reservoir releases is never more than it takes in.
TEST(InputBounds, PointSourceAtItsBoundsThroughAReservoirOnAnHourlyBasinRunsToTheEnd) {
  // Water, sediment, N and P; CBOD, oxygen, chlorophyll-a; pesticide; bacteria and metals.
  const std::string at_bounds =
      "8.64e10 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e18 1e18 1e30 1e30 "
      "1e30";
  struct Case {
    const char* about;
    std::string loads;
    bool inflow_dominates;  // the lake's own starting pesticide is nothing beside the inflow
  };
  const Case cases[] = {
      {"8.64e10 m3 with 1e27 mg of pesticide",
       "8.64e10 3 4.5 6 7.5 9 10.5 12 13.5 15 16.5 1e27 1e27 21 22.5 24 25.5 27", true},
      {"every load at its bound", at_bounds, true},
      {"8.64e10 m3 with 18 mg of pesticide",
       "8.64e10 3 4.5 6 7.5 9 10.5 12 13.5 15 16.5 18 18 21 22.5 24 25.5 27", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir dir;
    hourly_point_source_into_a_reservoir(dir, c.loads);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("floating-point error"), std::string::npos) << r.err;
    EXPECT_EQ(testing::nonfinite_tokens(dir.path(), {"output.std", "output.rch", "output.rsv"}),
              std::vector<std::string>{});
    const testing::OutputTable rsv(dir.path() / "output.rsv", {"MON", "PEST_INmg", "PEST_OUTmg"});
    ASSERT_GE(rsv.rows(), 12u);
    double in = 0.0, out = 0.0;
    for (std::size_t row = 0; row < 12; ++row) {
      SCOPED_TRACE("month " + std::to_string(row + 1));
      EXPECT_GT(rsv.value(row, "PEST_INmg"), 0.0);
      EXPECT_GE(rsv.value(row, "PEST_OUTmg"), 0.0);
      in += rsv.value(row, "PEST_INmg");
      out += rsv.value(row, "PEST_OUTmg");
      // By the end of each month the lake has released no more than it took in (to the four
      // digits printed).
      if (c.inflow_dominates) EXPECT_LE(out, in * 1.001);
    }
  }
}

// The example basin (daily routing) for 2001 with every load of the town's monthly point
// source at its bound, month after month: the reservoir at the outlet, releasing its measured
// monthly outflow, stores a year of nutrients at 1e30 kg a day, whose total phosphorus in mg/m3
// lies beyond the range of a real. The run ends with finite output.
TEST(InputBounds, MonthlyPointSourceAtItsBoundsThroughTheExampleReservoirRunsToTheEnd) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(8, 1);
  std::vector<std::string> lines = testing::read_lines("town3.mon");
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i >= 6 && lines[i].size() > 9)
      lines[i] = lines[i].substr(0, 9) +
                 " 8.64e10 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e30 1e18 1e18 "
                 "1e30 1e30 1e30";
    text += lines[i] + "\n";
  }
  dir.write("town3.mon", text);
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("floating-point error"), std::string::npos) << r.err;
  EXPECT_EQ(testing::nonfinite_tokens(dir.path(), {"output.std", "output.rch", "output.rsv"}),
            std::vector<std::string>{});
}

// basin.bsn line 28, the nitrogen uptake distribution parameter k: the plant uptake divides
// by 1 - exp(-k), which single precision rounds to 0 below some 3e-8, so the basin reader
// refuses a k below 0.001; 0.001 runs to the end.
TEST(InputBounds, TinyNitrogenUptakeDistributionStopsTheRunNamingTheBasinFile) {
  struct Case {
    const char* value;
    int status;
    const char* message;  // empty: none
  };
  const Case cases[] = {
      {"1e-30", 1,
       "vorn2003: basin.bsn line 28, named on file.cio line 47: expected a nitrogen uptake "
       "distribution parameter of 0.001 to 1000 (0 or less: 20) for bsn_n_uptake_dist, found "
       "\"1e-30\""},
      {"0.001", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    testing::set_cio_line(8, 1);
    const std::string line = testing::read_lines("basin.bsn").at(27);
    replace_line("basin.bsn", 28, testing::right(c.value, 16) + line.substr(16));
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.message == '\0') {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
  }
}

// The reference basin "measured" (hourly rain and routing, measured weather) with three
// elevation bands in subbasin 1 (250 to 450 m, 6 deg C colder per km) and a pothole HRU taking
// 5 % of it, `edit` changing one line of one file.
struct LineEdit {
  const char* file;
  int line;
  int first_col;  // the value right-aligned in columns first_col..last_col
  int last_col;
  const char* value;
};
void hourly_basin_with_bands_and_a_pothole(const testing::TempBasinDir& dir, const LineEdit& edit) {
  const std::filesystem::path source(VORN_SOURCE_DIR);
  for (const char* layer : {"tests/reference/measured/input", "tests/mutate/basins/hourly",
                            "tests/mutate/basins/bounds"})
    std::filesystem::copy(source / layer, dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  std::string line = testing::read_lines(edit.file).at(static_cast<std::size_t>(edit.line - 1));
  const std::size_t from = static_cast<std::size_t>(edit.first_col - 1);
  const std::size_t width = static_cast<std::size_t>(edit.last_col - edit.first_col + 1);
  if (line.size() < from + width) line.resize(from + width, ' ');
  replace_line(
      edit.file, edit.line,
      line.substr(0, from) + testing::right(edit.value, width) + line.substr(from + width));
}

// Values that would trap the hourly run or fill its tables with asterisks: a temperature gauge
// at 2147483647 m (the bands 2000 km below it overflow the stream kinetics), a pothole
// starting with 1e10 mm over its HRU, and point-source water of 2e12 m3 a day. Each stops at
// the start, naming the file, the line and the value, and leaves the folder without output;
// the bound itself runs to the end with finite output.
TEST(InputBounds, GaugePotholeAndPointSourceBeyondTheirRangeStopTheHourlyRunAtTheStart) {
  struct Case {
    LineEdit edit;
    const char* message;  // on the error stream; empty: the run completes
  };
  const Case cases[] = {
      {{"daily.tmp", 4, 8, 17, "2147483647"},
       "vorn2003: daily.tmp line 4, columns 8-17, named on file.cio line 39: expected a "
       "temperature gauge elevation (m) between -1000 and 10000, where land lies, found "
       "2147483647"},
      {{"daily.tmp", 4, 8, 17, "10000"}, ""},
      {{"s0001h04.hru", 21, 1, 16, "1e10"},
       "vorn2003: s0001h04.hru line 21, named on s0001.sub line 56: expected an initial volume "
       "of the pothole of 10000 or less (mm over the HRU), found \"1e+10\""},
      {{"s0001h04.hru", 21, 1, 16, "10000"}, ""},
      {{"ps_const1.dat", 7, 1, 16, "2e12"},
       "vorn2003: ps_const1.dat line 7, named on basin.fig line 9: expected a value between 0 "
       "and 8.64e10 m3 (1e6 m3/s over the day) for the water, m3 per day (value 1 of the "
       "record), found \"2e12\""},
      {{"ps_const1.dat", 7, 1, 16, "8.64e10"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit.file) + " " + c.edit.value);
    testing::TempBasinDir dir;
    hourly_basin_with_bands_and_a_pothole(dir, c.edit);
    const testing::RunResult r = testing::run_program();
    if (*c.message == '\0') {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err.find("floating-point error"), std::string::npos) << r.err;
      EXPECT_EQ(testing::nonfinite_tokens(dir.path(), {"output.std", "output.rch", "output.hru",
                                                       "output.sub", "output.pst"}),
                std::vector<std::string>{});
    } else {
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "output.std"));
    }
  }
}

}  // namespace
}  // namespace vorn
