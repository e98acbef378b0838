// The watershed configuration file: the command table in file order, the counts, codes and
// labels kept per element and location, the files opened for the commands with their
// headings, the checks of every number and name, and the messages that stop the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "input/readfig_support.hpp"
#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "state/weather_random.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::pad;
using testing::right;
using testing::TempBasinDir;

// A command line with every field: code 11-16, location 17-22, three integer arguments,
// the real argument in 41-46 (as written) and the fourth integer argument in 47-55.
std::string cmd(const std::string& name, int code, int location, int a1 = 0, int a2 = 0, int a3 = 0,
                const std::string& real = "", int a4 = 0) {
  return pad(name, 10) + right(std::to_string(code), 6) + right(std::to_string(location), 6) +
         right(std::to_string(a1), 6) + right(std::to_string(a2), 6) +
         right(std::to_string(a3), 6) + right(real, 6) + right(std::to_string(a4), 9) + "\n";
}
// A file-name line: the names in columns 11-23 and 24-36.
std::string names(const std::string& first, const std::string& second = "") {
  return std::string(10, ' ') + pad(first, 13) + second + "\n";
}
const std::string kFinish = cmd("finish", 0, 0);

// A subbasin file with no HRU: its area (km2), the weather-generator file wgn, blank pond and
// water-use names, three blank special-HRU lines and a count of 0.
std::string subbasin_without_hrus(const std::string& area, const std::string& wgn) {
  const std::string bands =
      "   0.000   0.000   0.000   0.000   0.000   0.000   0.000   0.000"
      "   0.000   0.000\n";
  const std::string months = "   0.000   0.000   0.000   0.000   0.000   0.000\n";
  std::string text = " Subbasin without HRUs (test fixture)\n" + area +
                     " | area (km2)\n  0.0023\n" +
                     " Location and gauges:\n 42.0\n 300.0\n 1\n 1\n 1\n 1\n 1\n" + pad(wgn, 13) +
                     " | weather generator file\n 1\n Bands:\n Elevations:\n" + bands +
                     " Fractions:\n" + bands + " Snow:\n" + bands +
                     " 0.0\n 0.0\n 0.0\n Tributary channels:\n 2.0\n 0.01\n 3.0\n 0.5\n 0.05\n"
                     " Ponds:\n\n Water use:\n\n Climate change:\n 330.0\n";
  for (int k = 0; k < 8; ++k) text += " Adjustment:\n" + months;
  return text + " HRUs:\n 0\n Special HRUs:\n Pothole:\n\n Second:\n\n Third:\n\n HRU files:\n";
}

std::string text_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The heading line of a save file: twenty labels with nothing between them.
std::string save_heading() {
  const char* labels[] = {" DAY YEAR HR ", "  WATER m^3 ", "   SED tons ", "    ORGN kg ",
                          "    ORGP kg ",  "   NO3-N kg ", "   NH3-N kg ", "   NO2-N kg ",
                          "    MINP kg ",  "    CBOD kg ", "   DISOX kg ", "    CHLA kg ",
                          "  SOLPST mg ",  "  SORPST mg ", "    BACTP # ", "   BACTLP # ",
                          "CMETAL#1 kg ",  "CMETAL#2 kg ", "CMETAL#3 kg ", "  TEMP degC "};
  std::string line;
  for (const char* l : labels) line += l;
  return line;
}

class WatershedConfiguration : public ::testing::Test {
 protected:
  WatershedConfiguration() {
    // file.cio of the sizing helpers: a run of 2 years, title "Test basin", databases.
    dir.write("file.cio", testing::cio_text({}));
    for (const char* db : {"crop.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat"})
      dir.write(db, "");
    // Subbasins without HRUs, each with the example's weather-generator file under its own
    // name and no pond or water-use file.
    for (int n = 1; n <= 3; ++n) {
      const std::string wgn = "s" + std::to_string(n) + ".wgn";
      dir.write("s" + std::to_string(n) + ".sub",
                subbasin_without_hrus(std::to_string(10 * n), wgn));
      fs::copy_file(fs::path(VORN_SOURCE_DIR) / "examples" / "basin" / "s0001.wgn",
                    dir.path() / wgn);
    }
    for (const char* f : {"reach.rte", "stream.swq", "pond.res", "pond.lwq", "town.mon", "creek.yr",
                          "dairy.cst", "hour.txt", "day.txt", "obs.dat"})
      fs::copy_file(fs::path(VORN_SOURCE_DIR) / "tests" / "fixtures" / "watershed" / f,
                    dir.path() / f);
  }

  // The state as the program has it when the configuration reader starts: sized by the
  // sizing pass over the files, allocated, the run period of file.cio set, input.std and the
  // configuration file open. sized_fig is what the sizing pass saw; fig (when given) is the
  // file as the reader then finds it.
  void prepare(const std::string& sized_fig, const std::string& fig = {}) {
    dir.write("basin.fig", sized_fig);
    s = std::make_unique<ModelState>();
    getallo(*s);
    // The weather-generator reader takes its seeds from the column of the seed table that is
    // numbered like the subbasin; a basin has an HRU column for each of its subbasins at
    // least, but these subbasins have no HRU.
    s->max_hrus = std::max(s->max_hrus, s->max_subbasins);
    allocate_parms(*s);
    gcycl(*s);  // the master-file reader sets the seeds before any subbasin is read
    // What the master-file reader sets: the run period and the run title.
    s->calendar_year = 2001;
    s->sim_years = 2;
    s->sim_start_day = 1;
    const std::string title = pad("Test basin", 240);
    for (std::size_t k = 0; k < 60; ++k) s->run_title[k].assign(title.substr(4 * k, 4));
    s->cal_method = cal_method;
    s->units.open_write(1, "input.std");
    if (!fig.empty()) dir.write("basin.fig", fig);
    s->units.open_read(102, "basin.fig");
  }
  void read(const std::string& fig) {
    prepare(fig);
    readfig(*s);
  }
  // The message that stops the run ("" when the file is read).
  std::string error(const std::string& sized_fig, const std::string& fig = {}) {
    prepare(sized_fig, fig);
    try {
      readfig(*s);
    } catch (const FatalError& e) {
      return e.what();
    }
    return {};
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
  integer cal_method = 0;  // the calibration method file.cio gives
};

// Every command code once, in the order a basin could have them.
const std::string kEveryCode =
    "* Watershed configuration of the test: every command code\n" +
    cmd("subbasin", 1, 1, 1, 0, 0, "", 101) + names("s1.sub") +
    cmd("subbasin", 1, 2, 2, 0, 0, "", 202) + names("s2.sub") + cmd("route", 2, 3, 2, 1, 0, "5") +
    names("reach.rte", "stream.swq") + "* the reservoir takes the routed reach\n" +
    cmd("routres", 3, 4, 1, 3) + names("pond.res", "pond.lwq") +
    cmd("transfer", 4, 1, 2, 2, 1, "250.0", 3) + cmd("add", 5, 5, 1, 4) + cmd("rechour", 6, 6, 1) +
    names("hour.txt") + cmd("recmon", 7, 7, 1) + names("Town.MON") + cmd("recyear", 8, 8, 1) +
    names("creek.yr") + cmd("save", 9, 5, 3) + names("outlet.sav") + cmd("recday", 10, 9, 1) +
    names("day.txt") + cmd("reccnst", 11, 10, 1) + names("dairy") +
    cmd("structure", 12, 11, 5, 0, 0, "1.5") + cmd("code 13", 13, 11) + cmd("saveconc", 14, 11, 7) +
    names("outlet.con") + cmd("code 15", 15, 11) + cmd("autocal", 16, 11, 1) + names("obs.dat") +
    kFinish + cmd("after", 2, 12, 1, 11) + names("missing.rte");

TEST_F(WatershedConfiguration, EveryCommandLineGoesIntoTheTableInFileOrder) {
  fs::copy_file("dairy.cst", "dairy");
  read(kEveryCode);

  // Sizing: 2 save files + largest location 11 + 1 autocal + 1 = 15 locations; 18 lines.
  ASSERT_EQ(s->max_hyd_storage, 15);
  ASSERT_EQ(s->command_table_size(), 18);
  struct Row {
    integer code, hyd_out, arg1, arg2, arg3;
    real real_arg;
    integer arg4;
  };
  const Row expected[18] = {
      {1, 1, 1, 0, 0, 0.0f, 101}, {1, 2, 2, 0, 0, 0.0f, 202}, {2, 3, 2, 1, 0, 0.5f, 0},
      {3, 4, 1, 3, 0, 0.0f, 0},   {4, 1, 2, 2, 1, 250.0f, 3}, {5, 5, 1, 4, 0, 0.0f, 0},
      {6, 6, 1, 0, 0, 0.0f, 0},   {7, 7, 1, 0, 0, 0.0f, 0},   {8, 8, 1, 0, 0, 0.0f, 0},
      {9, 5, 3, 0, 0, 0.0f, 0},   {10, 9, 1, 0, 0, 0.0f, 0},  {11, 10, 1, 0, 0, 0.0f, 0},
      {12, 11, 5, 0, 0, 1.5f, 0}, {13, 11, 0, 0, 0, 0.0f, 0}, {14, 11, 7, 0, 0, 0.0f, 0},
      {15, 11, 0, 0, 0, 0.0f, 0}, {16, 11, 1, 0, 0, 0.0f, 0}, {0, 0, 0, 0, 0, 0.0f, 0},
  };
  for (int k = 1; k <= 18; ++k) {
    const Row& r = expected[k - 1];
    SCOPED_TRACE("command " + std::to_string(k));
    EXPECT_EQ(s->cmd_tab_code(k), r.code);
    EXPECT_EQ(s->cmd_tab_hyd_out(k), r.hyd_out);
    EXPECT_EQ(s->cmd_tab_arg1(k), r.arg1);
    EXPECT_EQ(s->cmd_tab_arg2(k), r.arg2);
    EXPECT_EQ(s->cmd_tab_arg3(k), r.arg3);
    EXPECT_EQ(s->cmd_tab_real_arg(k), r.real_arg);
    EXPECT_EQ(s->cmd_tab_arg4(k), r.arg4);
  }

  // Counts and the codes and labels kept by element and location.
  EXPECT_EQ(s->subbasin_count, 2);
  EXPECT_EQ(s->reach_count, 1);
  EXPECT_EQ(s->reservoir_count, 1);
  EXPECT_EQ(s->hru_count, 0);
  EXPECT_EQ(s->sub_gis_code(1), 101);
  EXPECT_EQ(s->sub_gis_code(2), 202);
  for (integer loc = 1; loc <= s->max_hyd_storage; ++loc) {
    SCOPED_TRACE("location " + std::to_string(loc));
    EXPECT_EQ(s->hyd_gis_code(loc), loc == 1 ? 101 : loc == 2 ? 202 : 0);
    EXPECT_EQ(s->hyd_recmon_name(loc), loc == 7 ? "Town" : "");
    EXPECT_TRUE(s->hyd_reccnst_name(loc).is_blank()) << "dairy has no dot";
  }

  // The readers filled the element of their command: subbasins 1 and 2, reach 2, record
  // files 1.
  EXPECT_EQ(s->sub_area_km2(1), 10.0f);
  EXPECT_EQ(s->sub_area_km2(2), 20.0f);
  EXPECT_EQ(s->ch_depth(2), 1.25f);
  EXPECT_EQ(s->ch_depth(1), 0.0f);
  EXPECT_EQ(s->recmon_flow(1, 1, 1), 1101.25f);
  EXPECT_EQ(s->recmon_metal3(1, 4, 12), 1416.5f);
  EXPECT_EQ(s->recyear_flow(1, 1), 110.5f);
  EXPECT_EQ(s->reccnst_metal3(1), 27.0f);

  // Files kept open for the run, record files after their six titles; the files read once
  // are closed, the configuration file too.
  for (UnitId unit : {rechour_unit(1), recday_unit(1), observed_series_unit(1)})
    EXPECT_TRUE(s->units.is_open_for_read(unit)) << unit_label(unit);
  EXPECT_EQ(s->units.in(rechour_unit(1)).line_number(), 6);
  EXPECT_EQ(s->units.in(recday_unit(1)).line_number(), 6);
  for (UnitId unit : {save_unit(3), saveconc_unit(7), calibration_point_unit(1)})
    EXPECT_TRUE(s->units.is_open(unit) && !s->units.is_open_for_read(unit)) << unit_label(unit);
  for (UnitId unit : {101, 102, 103, 104, 105, 106, 107, 108, 109})
    EXPECT_FALSE(s->units.is_open(unit)) << unit;
  EXPECT_TRUE(fs::exists("autocal1.out"));

  // Headings: the run title as three lines of 80 characters, two empty lines, the labels.
  s->units.close_all();
  const std::string title =
      pad("Test basin", 80) + "\n" + std::string(80, ' ') + "\n" + std::string(80, ' ') + "\n\n\n";
  EXPECT_EQ(text_of("outlet.sav"), title + save_heading() + "\n");
  EXPECT_EQ(text_of("outlet.con"),
            title +
                " Year  Day  Hr FLOWm^3/s    SEDmg/L   ORGNmg/L   ORGPmg/L    NO3mg/L    NH3mg/L"
                "    NO2mg/L   MINPmg/L   CBODmg/L  DISOXmg/L   CHLAug/L SOLPSTmg/L SORPSTmg/L"
                "  BACTPct/L BACTLPct/LCMETAL1mg/LCMETAL2mg/LCMETAL3mg/L   TEMPdegC\n");
  EXPECT_FALSE(fs::exists("missing.rte")) << "lines after the finish line are not read";
}

TEST_F(WatershedConfiguration, LinesThatEndTheListOrLookLikeCommentsWhereNamesStand) {
  // A line starting with "*" right after a command is its file-name line; an empty line
  // where a command stands ends the list like code 0.
  const std::string fig = cmd("subbasin", 1, 1, 1, 0, 0, "", 7) + "*" + names("s1.sub").substr(1) +
                          "\n" + cmd("route", 2, 2, 1, 1) + names("missing.rte");
  read(fig);
  EXPECT_EQ(s->subbasin_count, 1);
  EXPECT_EQ(s->sub_gis_code(1), 7);
  EXPECT_EQ(s->cmd_tab_code(1), 1);
  EXPECT_EQ(s->cmd_tab_code(2), 0);
  EXPECT_EQ(s->reach_count, 0);
}

// A list that ends (code 0, or a line that lost its code) before any subbasin command is read
// as it stands; the routing set-up then finds no watershed area and names the line where the
// list ended.
TEST_F(WatershedConfiguration, AListEndingBeforeAnySubbasinStopsTheSetUpAtItsEnd) {
  struct Case {
    const char* what;
    std::string fig;
    const char* end;
  };
  const Case cases[] = {
      {"code 0 first", kFinish + cmd("subbasin", 1, 1, 1) + names("s1.sub"), "basin.fig line 1"},
      {"a comment, then a blank code",
       "* configuration\n" + cmd("", 0, 0).replace(10, 6, "      ") + cmd("subbasin", 1, 1, 1) +
           names("s1.sub"),
       "basin.fig line 2"},
      {"an empty line after two comments",
       "* one\n* two\n\n" + cmd("subbasin", 1, 1, 1) + names("s1.sub") + kFinish,
       "basin.fig line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error(c.fig), "");
    EXPECT_EQ(s->subbasin_count, 0);
    std::string message;
    try {
      rteinit(*s);
    } catch (const FatalError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string(c.end) +
                           ": the command list ending here gives a watershed area of 0.000000 "
                           "km2; the watershed configuration needs at least one subbasin "
                           "command with an area");
  }
}

TEST_F(WatershedConfiguration, RecordLabelsAreTheNameBeforeItsFirstDotAsWritten) {
  struct Case {
    const char* written;  // on the file-name line
    const char* file;     // the file opened: the name lower-cased
    const char* label;
  };
  const Case cases[] = {{"Flow1.DAT", "flow1.dat", "Flow1"},
                        {"NoDot", "nodot", ""},
                        {"abcdefghi.x", "abcdefghi.x", "abcdefghi"},
                        {"abcdefghij.x", "abcdefghij.x", "abcdefghij"},
                        {"abcdefghijk.x", "abcdefghijk.x", "abcdefghij"},
                        {".mon", ".mon", ""},
                        {"In.Let.txt", "in.let.txt", "In"}};
  std::string fig;
  int n = 0;
  for (const Case& c : cases) {
    fs::copy_file("town.mon", c.file);
    ++n;
    // Monthly and constant record commands form their labels alike.
    fig += cmd("recmon", 7, n, n) + names(c.written);
  }
  fig += kFinish;
  read(fig);
  for (int k = 1; k <= n; ++k) {
    EXPECT_EQ(s->hyd_recmon_name(k), cases[k - 1].label) << cases[k - 1].written;
    EXPECT_EQ(s->recmon_flow(k, 1, 1), 1101.25f) << cases[k - 1].file;
  }

  fs::copy_file("dairy.cst", "plant.cst");
  read(cmd("reccnst", 11, 3, 1) + names("PLANT.cst") + kFinish);
  EXPECT_EQ(s->hyd_reccnst_name(3), "PLANT");
  EXPECT_EQ(s->reccnst_flow(1), 1.5f);
}

TEST_F(WatershedConfiguration, SaveHeadingWithTheDateOfTheFirstSimulatedDay) {
  struct Case {
    integer year, start_day;
    const char* date;  // year I4, month I2, day I2
    integer month;
  };
  const Case cases[] = {
      {1990, 32, "1990 2 1", 2},   {2001, 60, "2001 3 1", 3},   {2000, 60, "2000 229", 2},
      {1900, 60, "1900 3 1", 3},   {2000, 366, "20001231", 12}, {2001, 0, "2001 1 1", 1},
      {2003, 365, "20031231", 12}, {2004, 1, "2004 1 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + " day " + std::to_string(c.start_day));
    prepare(cmd("save", 9, 1, 2, 0, 1) + names("dated.sav") + kFinish);
    s->calendar_year = c.year;
    s->sim_start_day = c.start_day;
    readfig(*s);
    s->units.close_all();
    EXPECT_EQ(text_of("dated.sav"),
              std::string(c.date) + ", Point Discharge File created with Save Comand\n");
    EXPECT_EQ(s->day_of_year, c.start_day < 1 ? 1 : c.start_day);
    EXPECT_EQ(s->current_month, c.month);
  }

  prepare(cmd("save", 9, 1, 2, 0, 1) + names("dated.sav") + kFinish);
  s->calendar_year = 2001;
  s->sim_start_day = 366;
  try {
    readfig(*s);
    ADD_FAILURE() << "day 366 of 2001 was taken";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("basin.fig line 1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("day 366"), std::string::npos) << e.what();
  }
}

TEST_F(WatershedConfiguration, NumbersAndLocationsOutsideTheirTablesStopTheRunNamingTheLine) {
  const std::string sub1 = cmd("subbasin", 1, 1, 1) + names("s1.sub");
  const std::string sub2 = cmd("subbasin", 1, 2, 2) + names("s2.sub");
  const std::string route1 = cmd("route", 2, 3, 1, 1) + names("reach.rte", "stream.swq");
  const std::string res1 = cmd("routres", 3, 4, 1, 3) + names("pond.res");
  struct Case {
    const char* what;
    std::string fig;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"unknown code",
       sub1 + cmd("bogus", 17, 2) + kFinish,
       {"basin.fig line 3, columns 11-16", "unknown command code 17"}},
      {"negative code",
       sub1 + cmd("bogus", -1, 2) + kFinish,
       {"basin.fig line 3, columns 11-16", "unknown command code -1"}},
      {"subbasin 0",
       cmd("subbasin", 1, 1, 0) + names("s1.sub") + kFinish,
       {"basin.fig line 1, columns 23-28", "subbasin number 0 is outside 1 to 1"}},
      // Two subbasin commands: the tables hold 3, but the subbasins are 1 and 2.
      {"subbasin numbered past the subbasin commands",
       sub1 + cmd("subbasin", 1, 2, 3) + names("s2.sub") + kFinish,
       {"basin.fig line 3, columns 23-28", "subbasin number 3 is outside 1 to 2"}},
      // One subbasin and two routes: reaches are numbered like the subbasins, 1 only.
      {"reach numbered past the subbasins",
       sub1 + route1 + cmd("route", 2, 4, 2, 3) + names("reach.rte") + kFinish,
       {"basin.fig line 5, columns 23-28", "reach number 2 is outside 1 to 1"}},
      // Three subbasins and one route: the route tables hold 2 reaches.
      {"reach beyond the route tables",
       sub1 + sub2 + cmd("subbasin", 1, 3, 3) + names("s3.sub") + cmd("route", 2, 4, 3, 3) +
           names("reach.rte") + kFinish,
       {"basin.fig line 7, columns 23-28", "reach number 3 is outside 1 to 2"}},
      {"route inflow location beyond the store",
       sub1 + cmd("route", 2, 3, 1, 40) + names("reach.rte") + kFinish,
       {"basin.fig line 3, columns 29-34", "storage location 40 is outside 1 to 4"}},
      {"output location 0",
       sub1 + cmd("add", 5, 0, 1, 1) + kFinish,
       {"basin.fig line 3, columns 17-22", "storage location 0"}},
      {"added location beyond the store",
       sub1 + cmd("add", 5, 2, 1, 9) + kFinish,
       {"basin.fig line 3, columns 29-34", "storage location 9 is outside 1 to 3"}},
      {"structure input location",
       sub1 + cmd("structure", 12, 2, 7) + kFinish,
       {"basin.fig line 3, columns 23-28", "storage location 7"}},
      {"reservoir beyond the routres commands",
       sub1 + route1 + cmd("routres", 3, 4, 2, 3) + names("pond.res") + kFinish,
       {"basin.fig line 5, columns 23-28", "reservoir number 2 is outside 1 to 1"}},
      {"transfer from a reach beyond the tables",
       sub1 + route1 + res1 + cmd("transfer", 4, 1, 2, 2, 1) + kFinish,
       {"basin.fig line 7, columns 23-28", "reach number 2 is outside 1 to 1"}},
      // The run summary prints every line's values at its output field, a transfer's too.
      {"transfer source type 0",
       sub1 + route1 + res1 + cmd("transfer", 4, 0, 1, 2, 1) + kFinish,
       {"basin.fig line 7, columns 17-22", "transfer source type 0 is outside 1 to 5"}},
      {"code 13 without a location",
       sub1 + cmd("code 13", 13, 0) + kFinish,
       {"basin.fig line 3, columns 17-22", "storage location 0 is outside 1 to 2"}},
      {"code 15 beyond the store",
       sub1 + cmd("code 15", 15, -3) + kFinish,
       {"basin.fig line 3, columns 17-22", "storage location -3"}},
      {"transfer into a reservoir beyond the table",
       sub1 + route1 + res1 + cmd("transfer", 4, 1, 1, 2, 4) + kFinish,
       {"basin.fig line 7, columns 35-40", "reservoir number 4 is outside 1 to 1"}},
      {"hourly record file -5",
       cmd("rechour", 6, 1, -5) + names("hour.txt") + kFinish,
       {"basin.fig line 1, columns 23-28", "hourly record file number -5 is outside 1 to 1"}},
      {"second daily record file of one",
       cmd("recday", 10, 1, 2) + names("day.txt") + kFinish,
       {"basin.fig line 1, columns 23-28", "daily record file number 2 is outside 1 to 1"}},
      {"monthly record file beyond the recmon commands",
       cmd("recmon", 7, 1, 2) + names("town.mon") + kFinish,
       {"basin.fig line 1, columns 23-28", "monthly record file number 2 is outside 1 to 1"}},
      {"yearly record file 0",
       cmd("recyear", 8, 1, 0) + names("creek.yr") + kFinish,
       {"basin.fig line 1", "yearly record file number 0"}},
      {"constant record file 2",
       cmd("reccnst", 11, 1, 2) + names("dairy.cst") + kFinish,
       {"basin.fig line 1", "constant record file number 2 is outside 1 to 1"}},
      {"save file 11",
       sub1 + cmd("save", 9, 1, 11) + names("a.sav") + kFinish,
       {"basin.fig line 3, columns 23-28", "save file number 11 is outside 1 to 10"}},
      {"save file 0",
       sub1 + cmd("save", 9, 1, 0) + names("a.sav") + kFinish,
       {"basin.fig line 3", "save file number 0"}},
      {"concentration save file 51",
       sub1 + cmd("saveconc", 14, 1, 51) + names("a.con") + kFinish,
       {"basin.fig line 3", "concentration save file number 51 is outside 1 to 50"}},
      {"calibration point beyond the autocal commands",
       sub1 + cmd("autocal", 16, 1, 2) + names("obs.dat") + kFinish,
       {"basin.fig line 3", "calibration point number 2 is outside 1 to 1"}},
      {"calibration point 71",
       sub1 + cmd("autocal", 16, 1, 71) + names("obs.dat") + kFinish,
       {"basin.fig line 3", "calibration point number 71"}},
      {"subbasin given twice",
       sub1 + cmd("subbasin", 1, 2, 1) + names("s2.sub") + kFinish,
       {"basin.fig line 3, columns 23-28", "subbasin 1 is already given by the command on line 1"}},
      {"save file number given twice",
       sub1 + cmd("save", 9, 1, 4) + names("a.sav") + cmd("save", 9, 1, 4) + names("b.sav") +
           kFinish,
       {"basin.fig line 5", "save file 4 is already given by the command on line 3"}},
      {"a real argument that is not a number",
       sub1 + cmd("route", 2, 2, 1, 1, 0, "0.x") + names("reach.rte") + kFinish,
       {"basin.fig line 3, columns 41-46", "the real argument", "0.x"}},
      // A route takes a share of its inflow out before routing: more than all of it, or a
      // negative share, would leave the reach negative water or add water from nowhere.
      {"a route that takes out more than its inflow",
       sub1 + cmd("route", 2, 2, 1, 1, 0, "1.5") + names("reach.rte", "stream.swq") + kFinish,
       {"basin.fig line 3, columns 41-46: the fraction of the inflow removed before routing 1.5 "
        "is outside 0 to 1"}},
      {"a route that takes out a negative share",
       sub1 + cmd("route", 2, 2, 1, 1, 0, "-0.2") + names("reach.rte", "stream.swq") + kFinish,
       {"basin.fig line 3, columns 41-46: the fraction of the inflow removed before routing -0.2 "
        "is outside 0 to 1"}},
      // A record's real argument is the area draining to it (km2), which every reach below
      // adds: 0 to 1e7, the bound of a subbasin's and the basin's area.
      {"a daily record draining a negative area",
       cmd("recday", 10, 1, 1, 0, 0, "-0.1") + names("day.txt") + kFinish,
       {"basin.fig line 1, columns 41-46: the drainage area of the record (km2) is -0.1, "
        "outside 0 to 1e+07: a negative area would enter the drainage area of every reach "
        "below it"}},
      // Written without a point, a number takes the field's one implied decimal, its exponent
      // too: -1e-36 reads as -1e-37.
      {"an hourly record draining a negative area of 1e-37 km2",
       cmd("rechour", 6, 1, 1, 0, 0, "-1e-36") + names("hour.txt") + kFinish,
       {"basin.fig line 1, columns 41-46: the drainage area of the record (km2) is -1e-37"}},
      {"a monthly record draining -1e30 km2",
       cmd("recmon", 7, 1, 1, 0, 0, "-1.e30") + names("town.mon") + kFinish,
       {"basin.fig line 1, columns 41-46: the drainage area of the record (km2) is -1e+30"}},
      {"a yearly record draining -5 km2",
       cmd("recyear", 8, 1, 1, 0, 0, "-5.0") + names("creek.yr") + kFinish,
       {"basin.fig line 1, columns 41-46: the drainage area of the record (km2) is -5"}},
      {"a constant record draining more than any river basin",
       cmd("reccnst", 11, 1, 1, 0, 0, "1.01e7") + names("dairy.cst") + kFinish,
       {"basin.fig line 1, columns 41-46: the drainage area of the record (km2) is 10100000, "
        "outside 0 to 1e+07: more than the largest river basins drain"}},
      {"a fourth argument that is not a number",
       cmd("subbasin", 1, 1, 1).substr(0, 46) + "    12a45\n" + names("s1.sub") + kFinish,
       {"basin.fig line 1, columns 47-55", "the fourth integer argument", "12a45"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = error(c.fig);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    for (const std::string& part : c.said)
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

// A record's drainage area at the edges of 0 to 1e7 km2 is read and kept as written.
TEST_F(WatershedConfiguration, RecordAreasAtTheirEdgesAreKept) {
  const struct {
    std::string written;
    real kept;
  } cases[] = {{"0.0", 0.0f}, {"1e-36", 1e-37f}, {"1.0e7", 1.0e7f}, {"9.99e6", 9.99e6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(error(cmd("recday", 10, 1, 1, 0, 0, c.written) + names("day.txt") + kFinish), "");
    EXPECT_EQ(s->cmd_tab_real_arg(1), c.kept);
  }
}

// Two route commands may name one reach: the later files overwrite what they hold.
TEST_F(WatershedConfiguration, AReachMayBeRoutedTwice) {
  const std::string fig = cmd("subbasin", 1, 1, 1) + names("s1.sub") + cmd("route", 2, 2, 1, 1) +
                          names("reach.rte", "stream.swq") + cmd("route", 2, 3, 1, 2) +
                          names("reach.rte", "stream.swq") + kFinish;
  EXPECT_EQ(error(fig), "");
  EXPECT_EQ(s->cmd_tab_code(3), 2);
  EXPECT_EQ(s->cmd_tab_arg1(3), 1);
  EXPECT_EQ(s->cmd_tab_arg2(3), 2);
}

TEST_F(WatershedConfiguration, InputFilesMustBeNamedAndPresentAndAreNeverCreated) {
  const std::string sub1 = cmd("subbasin", 1, 1, 1) + names("s1.sub");
  struct Case {
    const char* what;
    std::string fig;
    std::vector<std::string> said;
    const char* not_created;
  };
  const Case cases[] = {
      {"missing reach file",
       sub1 + cmd("route", 2, 2, 1, 1) + names("Nosuch.RTE", "stream.swq") + kFinish,
       {"basin.fig line 4, columns 11-23", "the reach file \"nosuch.rte\"", "does not exist"},
       "nosuch.rte"},
      {"missing stream water-quality file",
       sub1 + cmd("route", 2, 2, 1, 1) + names("reach.rte", "nosuch.swq") + kFinish,
       {"basin.fig line 4, columns 24-36", "stream water-quality file \"nosuch.swq\""},
       "nosuch.swq"},
      {"blank reach file",
       sub1 + cmd("route", 2, 2, 1, 1) + names("", "stream.swq") + kFinish,
       {"basin.fig line 4, columns 11-23", "expected the name of the reach file", "found blanks"},
       ""},
      {"missing lake water-quality file",
       sub1 + cmd("routres", 3, 2, 1, 1) + names("pond.res", "nosuch.lwq") + kFinish,
       {"basin.fig line 4, columns 24-36", "lake water-quality file \"nosuch.lwq\""},
       "nosuch.lwq"},
      {"missing hourly record file",
       cmd("rechour", 6, 1, 1) + names("nosuch.txt") + kFinish,
       {"basin.fig line 2", "hourly record file \"nosuch.txt\"", "does not exist"},
       "nosuch.txt"},
      {"blank monthly record file",
       cmd("recmon", 7, 1, 1) + names("") + kFinish,
       {"basin.fig line 2, columns 11-23", "monthly record file", "found blanks"},
       ""},
      {"missing observed data file",
       cmd("autocal", 16, 1, 1) + names("nosuch.obs") + kFinish,
       {"basin.fig line 2", "observed data file \"nosuch.obs\""},
       "nosuch.obs"},
      {"a directory for a file",
       cmd("recday", 10, 1, 1) + names("adir") + kFinish,
       {"basin.fig line 2", "\"adir\"", "is a directory, not a regular file"},
       ""},
  };
  fs::create_directory("adir");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = error(c.fig);
    ASSERT_FALSE(message.empty());
    for (const std::string& part : c.said)
      EXPECT_NE(message.find(part), std::string::npos) << message;
    if (*c.not_created != '\0') EXPECT_FALSE(fs::exists(c.not_created));
  }
}

// Lines after the end of the list, a location read before any command writes it, and a
// location whose flow no later command takes: each is told once on input.std, and the run
// goes on as the file says.
TEST_F(WatershedConfiguration, FlowsThatGoNowhereAndLinesAfterTheEndAreTold) {
  struct Case {
    const char* what;
    std::string fig;
    std::string warnings;
  };
  const std::string sub1 = cmd("subbasin", 1, 1, 1) + names("s1.sub");
  const std::string sub2 = cmd("subbasin", 1, 2, 2) + names("s2.sub");
  const Case cases[] = {
      {"both subbasins added", sub1 + sub2 + cmd("add", 5, 3, 1, 2) + kFinish, ""},
      // The add line that took subbasin 2's flow is missing.
      {"a deleted add line",
       sub1 + sub2 + cmd("route", 2, 3, 1, 1) + names("reach.rte", "stream.swq") + kFinish,
       " WARNING: basin.fig line 3: storage location 2 written here is read by no later "
       "command, and is not the last location written; its flow is lost\n"},
      {"an add of a location never written", sub1 + cmd("add", 5, 3, 1, 2) + kFinish,
       " WARNING: basin.fig line 3: the add command reads storage location 2, which no "
       "earlier command writes; it reads zeros\n"},
      // "add" without its code reads as code 0: the list ends there.
      {"a command line that lost its code", sub1 + "add\n" + sub2 + kFinish,
       " WARNING: basin.fig line 4: this line follows the end of the command list (a code of 0 "
       "or blank on line 3) and is not read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error(c.fig), "");
    // The warnings about the configuration file (the fixture reach file, cut short, has its
    // own, which names the configuration line that named it).
    std::string about_fig;
    std::istringstream text(testing::input_std_text(*s));
    for (std::string line; std::getline(text, line);)
      if (line.rfind(" WARNING: basin.fig", 0) == 0) about_fig += line + "\n";
    EXPECT_EQ(about_fig, c.warnings);
  }
}

TEST_F(WatershedConfiguration, SaveFilesTakeOnlyPlainNamesThatNoOtherFileOfTheRunUses) {
  const std::string head = cmd("subbasin", 1, 1, 1) + names("s1.sub") + cmd("route", 2, 2, 1, 1) +
                           names("reach.rte", "stream.swq") + cmd("autocal", 16, 2, 1) +
                           names("obs.dat");
  struct Case {
    std::string name;  // as written
    const char* why;
  };
  const Case cases[] = {
      {"", "found blanks"},
      {"out/x.sav", "not a plain file name"},
      {"../x.sav", "not a plain file name"},
      {"a..sav", "not a plain file name"},
      {".", "not a plain file name"},
      {"..", "not a plain file name"},
      {"my save.out", "a blank or control character"},
      {"reach.rte", "an input file of the run"},
      {"STREAM.SWQ", "an input file of the run"},
      {"obs.dat", "an input file of the run"},
      {"file.cio", "the master file of the run"},
      {"basin.fig", "an input file of the run"},
      {"crop.dat", "an input file of the run (named in file.cio)"},
      {"s1.wgn", "an input file of the run (named in s1.sub)"},
      {"output.rch", "a standard output file of the run"},
      {"input.std", "a standard output file of the run"},
      {"autocal1.out", "also written by the command on line 5"},
  };
  for (const Case& c : cases) {
    for (int code : {9, 14}) {
      SCOPED_TRACE("\"" + c.name + "\" for code " + std::to_string(code));
      const std::string before = fs::exists("reach.rte") ? text_of("reach.rte") : "";
      const std::string message = error(head + cmd("save", code, 2, 1) + names(c.name) + kFinish);
      EXPECT_NE(message.find("basin.fig line 8, columns 11-23"), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
      EXPECT_EQ(text_of("reach.rte"), before) << "an input is never written";
    }
  }

  // Two save commands writing one file, and a name the run does not use.
  EXPECT_NE(
      error(head + cmd("save", 9, 2, 1) + names("same.out") + cmd("saveconc", 14, 2, 1) +
            names("Same.OUT") + kFinish)
          .find("basin.fig line 10, columns 11-23: the concentration save file name \"same.out\""),
      std::string::npos);
  // "." names the working directory: refused before the first save file is created.
  EXPECT_NE(error(head + cmd("save", 9, 2, 1) + names("first.sav") + cmd("save", 9, 2, 2) +
                  names(".") + kFinish)
                .find("basin.fig line 10, columns 11-23: the save file name \".\""),
            std::string::npos);
  EXPECT_FALSE(fs::exists("first.sav"));
  EXPECT_EQ(error(head + cmd("save", 9, 2, 1) + names("Outlet.SAV") + kFinish), "");
  EXPECT_TRUE(fs::exists("outlet.sav"));

  // The point file of an autocal command takes its own name, which no input may carry:
  // neither the observed series of the point nor the file of another command.
  s.reset();  // closes the point file of the last reading
  fs::copy_file("obs.dat", "autocal1.out", fs::copy_options::overwrite_existing);
  const std::string kept = text_of("autocal1.out");
  const std::string point = cmd("autocal", 16, 1, 1);
  for (const std::string& fig :
       {point + names("autocal1.out") + kFinish,
        cmd("recday", 10, 1, 1) + names("autocal1.out") + point + names("obs.dat") + kFinish}) {
    const std::string message = error(fig);
    EXPECT_NE(message.find("the point file \"autocal1.out\" of the autocal command is an input "
                           "file of the run"),
              std::string::npos)
        << message;
    EXPECT_EQ(text_of("autocal1.out"), kept);
  }
}

// The calibration methods write their scratch, extremes and result files whatever they held:
// no input of the configuration and no save file may take such a name when the configured
// method writes it.
TEST_F(WatershedConfiguration, NoFileOfTheConfigurationTakesANameTheMethodsWrite) {
  const std::string sub1 = cmd("subbasin", 1, 1, 1) + names("s1.sub");
  struct Case {
    std::string name;  // as written
    const char* what;
    integer method;  // one that writes it
  };
  const Case cases[] = {
      {"help", "a scratch file of the objective functions", 2},
      {"HelpRank", "a scratch file of the objective functions", 1},
      {"helpmax", "a scratch file of the objective functions", 5},
      {"mn07", "an extremes series of the batch runs", 5},
      {"MX40", "an extremes series of the batch runs", 3},
      {"sceobjf.out", "a result file of the calibration methods", 2},
      {"minval.out", "a result file of the calibration methods", 5},
      {"maxval.out", "a result file of the calibration methods", 3},
      {"SGgoodpar.out", "a result file of the calibration methods", 8},
      {"fort.18011", "a result file of the calibration methods", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cal_method = c.method;
    std::string lower = c.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    fs::copy_file("obs.dat", lower, fs::copy_options::overwrite_existing);
    const std::string kept = text_of(lower);
    const std::string observed = error(sub1 + cmd("autocal", 16, 1, 1) + names(c.name) + kFinish);
    EXPECT_EQ(observed, "basin.fig line 4, columns 11-23: the observed data file \"" + lower +
                            "\" of the autocal command on line 3 is " + c.what +
                            "; a calibration method would overwrite it, so an input needs another "
                            "name");
    const std::string record = error(cmd("recday", 10, 1, 1) + names(c.name) + kFinish);
    EXPECT_NE(record.find("basin.fig line 2, columns 11-23: the daily record file \"" + lower +
                          "\" of the recday command on line 1 is " + c.what),
              std::string::npos)
        << record;
    const std::string save = error(sub1 + cmd("save", 9, 1, 1) + names(c.name) + kFinish);
    EXPECT_NE(save.find("the save file name \"" + lower + "\" of the save command on line 3 is " +
                        c.what + "; a save command would overwrite it"),
              std::string::npos)
        << save;
    s.reset();
    EXPECT_EQ(text_of(lower), kept);
  }
  // Names beside them are inputs like any other.
  cal_method = 5;
  for (const char* name : {"mn41", "mx00", "helper", "mn1"}) {
    SCOPED_TRACE(name);
    fs::copy_file("obs.dat", name, fs::copy_options::overwrite_existing);
    EXPECT_EQ(error(sub1 + cmd("autocal", 16, 1, 1) + names(name) + kFinish), "");
  }
}

TEST_F(WatershedConfiguration, ComputedUnitsNeverReachAFixedUnitOrAnotherKind) {
  // Fixed units with the classic numbers of the save file 1 (41), the hourly record file 1
  // (201) and the daily record file 1 (556) hold other files already.
  const std::string fig = cmd("rechour", 6, 1, 1) + names("hour.txt") + cmd("recday", 10, 2, 1) +
                          names("day.txt") + cmd("save", 9, 1, 1) + names("one.sav") + kFinish;
  prepare(fig);
  s->units.open_write(41, "fixed41.out");
  s->units.open_read(201, "town.mon");
  s->units.open_read(556, "creek.yr");
  readfig(*s);
  EXPECT_EQ(s->units.out(41).name(), "fixed41.out");
  EXPECT_EQ(s->units.in(201).name(), "town.mon");
  EXPECT_EQ(s->units.in(556).name(), "creek.yr");
  EXPECT_EQ(s->units.in(201).line_number(), 0);
  EXPECT_EQ(s->units.out(save_unit(1)).name(), "one.sav");
  EXPECT_EQ(s->units.in(rechour_unit(1)).name(), "hour.txt");
  EXPECT_EQ(s->units.in(recday_unit(1)).name(), "day.txt");
  // The same n of different kinds are different units.
  EXPECT_NE(save_unit(1), saveconc_unit(1));
  EXPECT_NE(calibration_point_unit(1), observed_series_unit(1));
  EXPECT_NE(rechour_unit(155), computed_unit(UnitKind::reservoir_outflow, 350, 5));
}

TEST_F(WatershedConfiguration, ARerunReadsTheFileAgainWithoutCountingTwice) {
  fs::copy_file("dairy.cst", "dairy");
  read(kEveryCode);
  // The day loop has read from the record files; the rerun resets the state, rewinds the
  // configuration file and reads it again.
  std::string_view rec;
  ASSERT_TRUE(s->units.in(recday_unit(1)).next(rec));
  ASSERT_TRUE(s->units.in(rechour_unit(1)).next(rec));
  zero0(*s);
  zero1(*s);
  zero2(*s);
  zeroini(*s);
  s->calendar_year = 2001;
  s->sim_years = 2;
  gcycl(*s);
  s->units.open_read(102, "basin.fig").rewind();
  readfig(*s);
  EXPECT_EQ(s->subbasin_count, 2);
  EXPECT_EQ(s->reach_count, 1);
  EXPECT_EQ(s->reservoir_count, 1);
  EXPECT_EQ(s->cmd_tab_code(17), 16);
  EXPECT_EQ(s->hyd_recmon_name(7), "Town");
  EXPECT_EQ(s->recmon_flow(1, 2, 3), 1203.25f);
  EXPECT_EQ(s->units.in(recday_unit(1)).line_number(), 6) << "after the titles, once";
  EXPECT_EQ(s->units.in(rechour_unit(1)).line_number(), 6);
}

TEST_F(WatershedConfiguration, AFileChangedSinceTheSizingPassCannotWriteBeyondTheTable) {
  const std::string sub1 = cmd("subbasin", 1, 1, 1) + names("s1.sub");
  const std::string add = cmd("add", 5, 1, 1, 1);
  // Sized for 3 lines (2 locations); the file then holds 5.
  std::string message = error(sub1 + add + kFinish, sub1 + add + add + add + kFinish);
  EXPECT_NE(message.find("basin.fig line 5: command line 4 is beyond the 3 entries"),
            std::string::npos)
      << message;
  // Sized with its finish line; the file then ends where a file name stands.
  message = error(sub1 + kFinish, sub1 + cmd("route", 2, 1, 1, 1));
  EXPECT_NE(message.find("basin.fig line 4: expected the file-name line of the route command on "
                         "line 3, found the end of the file"),
            std::string::npos)
      << message;
  // A file without its finish line ends the list at its end.
  prepare(sub1 + kFinish, sub1);
  readfig(*s);
  EXPECT_EQ(s->subbasin_count, 1);
  EXPECT_EQ(s->cmd_tab_code(2), 0);
}

TEST(ExampleBasinConfiguration, ReadsItsNetworkWithThePointSourceAndTheReservoir) {
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  testing::start_up(s, testing::StartUp::configuration);
  EXPECT_EQ(s.subbasin_count, 4);
  EXPECT_EQ(s.reach_count, 4);
  EXPECT_EQ(s.reservoir_count, 1);
  // The town's wastewater enters at location 12 and joins subbasin 3's water before reach 3;
  // the reservoir takes the outlet reach's water at location 11.
  EXPECT_EQ(s.cmd_tab_code(9), 7);
  EXPECT_EQ(s.hyd_recmon_name(12), "town3");
  EXPECT_EQ(s.cmd_tab_arg2(11), 13);
  EXPECT_EQ(s.cmd_tab_code(14), 3);
  EXPECT_EQ(s.cmd_tab_arg2(14), 11);
  EXPECT_EQ(s.cmd_tab_code(15), 0);
  // January 2001 and December 2005, the last of the two years after the run.
  EXPECT_EQ(s.recmon_flow(1, 1, 1), 1330.0f);
  EXPECT_EQ(s.recmon_flow(1, 5, 12), 1397.8f);
  s.units.close(1);
  std::ifstream std_file("input.std");
  std::stringstream said;
  said << std_file.rdbuf();
  EXPECT_EQ(said.str().find("WARNING"), std::string::npos) << said.str();
}

}  // namespace
}  // namespace vorn
