// The master-file reader on small basins: values where the file gives them, defaults and
// derived values worked out by hand, the files it opens, and the way it stops on bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/open_output_files.hpp"
#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "platform/fatal.hpp"
#include "state/weather_random.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace vorn::testing;

// "file.cio" line by line (lines[n] is line n): the fixture's lines 1-53 and a tail with
// every output selection at 0 (all), no deposition record.
struct CioFile {
  std::vector<std::string> lines{""};

  explicit CioFile(const CioSpec& spec = {}) {
    const std::string text = cio_text(spec);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    const std::string zeros20 = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    const std::string zeros15 = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    for (const std::string& l : std::initializer_list<std::string>{
             " Special projects:", "0    | ISPROJ", "0    | ICLB", "             | CALFILE",
             " Output information:", "0    | IPRINT", "1    | NYSKIP", "0    | ILOG", "1    | IPRP",
             "0    | not used", " Reach output variables:", zeros20, " Subbasin output variables:",
             zeros15, " HRU output variables:", zeros20, " HRU data to be printed:", zeros20})
      lines.push_back(l);
  }
  CioFile& set(int line, std::string text) {
    lines.at(static_cast<std::size_t>(line)) = std::move(text);
    return *this;
  }
  CioFile& add(std::string text) {
    lines.push_back(std::move(text));
    return *this;
  }
  CioFile& cut_after(int line) {
    lines.resize(static_cast<std::size_t>(line) + 1);
    return *this;
  }
  std::string text() const {
    std::string t;
    for (std::size_t i = 1; i < lines.size(); ++i) t += lines[i] + "\n";
    return t;
  }
};

// The files that the sizing pass and the reader need besides "file.cio".
void write_basin(const TempBasinDir& dir) {
  dir.write("basin.fig", command_line("finish", 0, 0));
  for (const char* name : {"crop.dat", "till.dat", "pest.dat", "fert.dat", "urban.dat"})
    dir.write(name, "");
  dir.write("basin.bsn", "basin parameters\n");
}

// Sizes the state from `sizing` (the reader's file unless given), with max_hrus replaced
// when hrus > 0, then reads `cio`.
void read_master(ModelState& s, const TempBasinDir& dir, const CioFile& cio, integer hrus = 0,
                 const CioFile* sizing = nullptr) {
  dir.write("file.cio", (sizing ? *sizing : cio).text());
  getallo(s);
  if (hrus > 0) s.max_hrus = hrus;
  allocate_parms(s);
  dir.write("file.cio", cio.text());
  readfile(s);
  s.units.flush_all();
}

std::string file_text(const std::string& name) {
  std::string contents;
  EXPECT_TRUE(read_whole_file(name, contents)) << name;
  return contents;
}

using testing::fatal_message;

std::vector<integer> list_of(const Array1<integer>& list, integer count) {
  std::vector<integer> out;
  for (integer k = 1; k <= count; ++k) out.push_back(list(k));
  return out;
}

std::vector<integer> one_to(integer n) {
  std::vector<integer> out;
  for (integer k = 1; k <= n; ++k) out.push_back(k);
  return out;
}

std::string name_line(std::initializer_list<std::string> names) {
  std::string l;
  for (const std::string& n : names) l += pad(n, 13);
  return l;
}

// ---------------------------------------------------------------------------------------
// Values where the file gives them

TEST(Readfile, StoresEveryValueOfItsLine) {
  TempBasinDir dir;
  write_basin(dir);
  dir.write("fcst.dat", "forecast\n");
  CioFile cio;
  cio.set(3, "Upper Cedar River: calibration run 7").set(4, "").set(5, "second half of title");
  cio.set(7, "BASIN.Fig         | FIGFILE");
  cio.set(9, "1998 | IYR").set(10, "32 | IDAF").set(11, "300 | IDAL");
  cio.set(13, "0 | IGEN").set(14, "1 | PCPSIM").set(15, "30 | IDT").set(16, "2 | IDIST");
  cio.set(17, "1.75 | REXP");
  cio.set(18, "2 | NRGAGE").set(19, "12 | NRTOT").set(20, "6 | NRGFIL");
  cio.set(21, "1 | TMPSIM").set(22, "1 | NTGAGE").set(23, "4 | NTTOT").set(24, "4 | NTGFIL");
  cio.set(25, "1 | SLRSIM").set(26, "3 | NSTOT").set(27, "2 | RHSIM").set(28, "0 | NHTOT");
  cio.set(29, "1 | WNDSIM").set(30, "2 | NWTOT");
  cio.set(31, "1999 | FCSTYR").set(32, "200 | FCSTDAY").set(33, "4 | FCSTCYCLES");
  cio.set(35, name_line({"P1.pcp", "P2.PCP", "P3.PCP", "p4.pcp", "p5.pcp", "p6.pcp"}));
  cio.set(36, name_line({"P7.PCP"}));
  cio.set(39, name_line({"Tmp1.TMP", "TMP2.TMP"}));
  cio.set(42, "Solar.SLR")
      .set(43, "HMD.hmd      | humidity")
      .set(44, "wind.WND")
      .set(45, "FCST.dat");
  cio.set(55, "2 | ISPROJ").set(56, "0 | ICLB").set(57, "Cal.DAT").set(59, "1 | IPRINT");
  cio.set(60, "2 | NYSKIP").set(61, "1 | ILOG").set(62, "0 | IPRP").set(63, "7 | not used");
  cio.add(" Atmospheric deposition:").add("ACID.dep  | deposition file");
  dir.write("basin.fig", command_line("finish", 0, 0));
  ModelState s;
  read_master(s, dir, cio);

  // Run title: 20 groups of 4 columns a line, three lines, as written.
  EXPECT_EQ(s.run_title[0].view(), "Uppe");
  EXPECT_EQ(s.run_title[4].view(), "r: c");
  EXPECT_EQ(s.run_title[8].view(), "un 7");
  EXPECT_EQ(s.run_title[9].view(), "    ");
  EXPECT_EQ(s.run_title[20].view(), "    ");
  EXPECT_EQ(s.run_title[44].view(), "itle");
  EXPECT_EQ(s.run_title[59].view(), "    ");

  EXPECT_EQ(s.sim_years, 2);
  EXPECT_EQ(s.calendar_year, 1998);
  EXPECT_EQ(s.sim_start_day, 32);
  EXPECT_EQ(s.sim_end_day, 300);
  EXPECT_EQ(s.rand_cycle_count, 0);
  EXPECT_EQ(s.precip_source, 1);
  EXPECT_EQ(s.step_minutes, 30);
  EXPECT_EQ(s.steps_per_day, 48);
  EXPECT_EQ(s.rain_distribution, 2);
  EXPECT_EQ(s.rain_exp_exponent, 1.75f);
  EXPECT_EQ(s.rain_exp_norm_factor, 0.0f);
  EXPECT_EQ(s.precip_file_count, 2);
  EXPECT_EQ(s.precip_gauge_count, 12);
  EXPECT_EQ(s.precip_gauges_per_file, 6);
  EXPECT_EQ(s.temp_source, 1);
  EXPECT_EQ(s.temp_file_count, 1);
  EXPECT_EQ(s.temp_gauge_count, 4);
  EXPECT_EQ(s.temp_gauges_per_file, 4);
  EXPECT_EQ(s.solar_source, 1);
  EXPECT_EQ(s.solar_gauge_count, 3);
  EXPECT_EQ(s.humidity_source, 2);
  EXPECT_EQ(s.humid_gauge_count, 0);
  EXPECT_EQ(s.wind_source, 1);
  EXPECT_EQ(s.wind_gauge_count, 2);
  EXPECT_EQ(s.forecast_start_year, 1999);
  EXPECT_EQ(s.forecast_start_day, 200);
  EXPECT_EQ(s.forecast_run_count, 4);
  EXPECT_EQ(s.second_output_flag, 2);
  EXPECT_EQ(s.cal_method, 0);
  EXPECT_EQ(s.print_code, 1);
  EXPECT_EQ(s.skip_years, 2);
  EXPECT_EQ(s.log_flow_flag, 1);
  EXPECT_EQ(s.pest_output_flag, 0);

  // Weather names: columns 1-13, 14-26, ... of three lines; only the first
  // precip_file_count and temp_file_count are lower-cased.
  EXPECT_EQ(s.precip_file_names(1), "p1.pcp");
  EXPECT_EQ(s.precip_file_names(2), "p2.pcp");
  EXPECT_EQ(s.precip_file_names(3), "P3.PCP");
  EXPECT_EQ(s.precip_file_names(7), "P7.PCP");
  EXPECT_TRUE(s.precip_file_names(8).is_blank());
  EXPECT_EQ(s.temp_file_names(1), "tmp1.tmp");
  EXPECT_EQ(s.temp_file_names(2), "TMP2.TMP");
  EXPECT_EQ(s.solar_file_name, "solar.slr");
  EXPECT_EQ(s.humid_file_name, "hmd.hmd");
  EXPECT_EQ(s.wind_file_name, "wind.wnd");
  // The deposition name is not among the names lowered here: its reader lowers it.
  EXPECT_EQ(s.atmo_dep_file_name, "ACID.dep");

  // The next readers' files, on their units under their lower-cased names.
  struct Opened {
    UnitId unit;
    const char* name;
  };
  for (const Opened& o :
       {Opened{102, "basin.fig"}, Opened{103, "basin.bsn"}, Opened{104, "crop.dat"},
        Opened{105, "till.dat"}, Opened{106, "pest.dat"}, Opened{107, "fert.dat"},
        Opened{108, "urban.dat"}, Opened{109, "fcst.dat"}}) {
    ASSERT_TRUE(s.units.is_open_for_read(o.unit)) << o.unit;
    EXPECT_EQ(s.units.in(o.unit).name(), o.name) << o.unit;
    EXPECT_EQ(s.units.in(o.unit).line_number(), 0) << o.unit;
  }
  EXPECT_FALSE(s.units.is_open(101));
}

TEST(Readfile, ReadsTheExampleBasin) {
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  testing::start_up(s, testing::StartUp::master_file);
  EXPECT_EQ(s.sim_years, 3);
  EXPECT_EQ(s.calendar_year, 2001);
  EXPECT_EQ(s.sim_start_day, 1);
  EXPECT_EQ(s.sim_end_day, 365);
  EXPECT_EQ(s.steps_per_day, 24);
  EXPECT_EQ(s.max_steps_per_day, s.steps_per_day + 1);
  EXPECT_EQ(s.precip_source, 2);
  EXPECT_EQ(s.precip_gauges_per_file, 10);
  EXPECT_EQ(s.precip_gauge_count, 0);
  EXPECT_EQ(s.forecast_run_count, 1);
  EXPECT_EQ(s.print_code, 0);
  EXPECT_EQ(s.skip_years, 1);
  EXPECT_EQ(s.pest_output_flag, 1);
  EXPECT_EQ(list_of(s.print_reach_cols, s.print_reach_col_count), one_to(42));
  EXPECT_EQ(list_of(s.print_sub_cols, s.print_sub_col_count), one_to(17));
  EXPECT_EQ(list_of(s.print_hru_cols, s.print_hru_col_count), one_to(68));
  EXPECT_EQ(list_of(s.print_hru_ids, s.print_hru_id_count), one_to(13));
  EXPECT_TRUE(s.atmo_dep_file_name.is_blank());
  EXPECT_EQ(s.units.in(102).name(), "basin.fig");
  EXPECT_EQ(s.units.in(104).name(), "plant.dat");
  EXPECT_FALSE(s.units.is_open(109));
}

// ---------------------------------------------------------------------------------------
// Derived values

TEST(Readfile, StepsPerDayIsWholeStepsOfTheDay) {
  struct Case {
    int minutes;
    integer steps;
  };
  for (const Case c :
       {Case{60, 24}, Case{7, 205}, Case{1440, 1}, Case{0, 0}, Case{-15, 0}, Case{2000, 0}}) {
    TempBasinDir dir;
    write_basin(dir);
    CioSpec spec;
    spec.step_minutes = c.minutes;
    ModelState s;
    read_master(s, dir, CioFile(spec));
    EXPECT_EQ(s.steps_per_day, c.steps) << c.minutes << " minutes";
  }
}

TEST(Readfile, AStepThatLeavesPartOfTheDayOutOfTheHoursIsTold) {
  struct Case {
    int minutes;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {7,
       "file.cio line 15: the rainfall time step of 7 minutes does not divide the day's 1440 "
       "minutes; the last steps of a day belong to no hour"},
      {120,
       "file.cio line 15: the rainfall time step of 120 minutes gives fewer than 24 steps a "
       "day; sub-daily rain is not summed into hours"},
      {60, ""},
      {0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    TempBasinDir dir;
    write_basin(dir);
    CioSpec spec;
    spec.step_minutes = c.minutes;
    ModelState s;
    read_master(s, dir, CioFile(spec));
    const std::string said = testing::input_std_text(s);
    if (*c.warning == '\0')
      EXPECT_EQ(said.find("rainfall time step"), std::string::npos) << said;
    else
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
  }
}

TEST(Readfile, GaugeCountsTakeTheirDefaults) {
  struct Case {
    int precip_files, precip_total, precip_per_file;
    int temp_files, temp_total, temp_per_file;
    integer want_precip_total, want_precip_per_file, want_temp_total, want_temp_per_file;
  };
  const Case cases[] = {
      // 2 files, nothing else given: 10 a file, 20 in all.
      {2, 0, 0, 1, 0, 0, 20, 10, 10, 10},
      // 3 temperature files of 5 gauges beside 1 precipitation file: 15.
      {1, 0, 0, 3, 0, 5, 10, 10, 15, 5},
      // Totals given are kept; a negative one counts as not given.
      {1, 7, 0, 2, -1, 3, 7, 10, 6, 3},
      // No files: a total of 0.
      {0, 0, 0, 0, 0, 0, 0, 10, 0, 10},
      // File counts below 0 are taken as read, and so is the product they give.
      {-2, 0, 0, -1, 0, 5, -20, 10, -5, 5},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    CioSpec spec;
    spec.precip_files = c.precip_files;
    spec.precip_gauges = c.precip_total;
    spec.precip_per_file = c.precip_per_file;
    spec.temp_files = c.temp_files;
    spec.temp_gauges = c.temp_total;
    spec.temp_per_file = c.temp_per_file;
    ModelState s;
    read_master(s, dir, CioFile(spec));
    EXPECT_EQ(s.precip_file_count, c.precip_files);
    EXPECT_EQ(s.temp_file_count, c.temp_files);
    EXPECT_EQ(s.precip_gauge_count, c.want_precip_total);
    EXPECT_EQ(s.precip_gauges_per_file, c.want_precip_per_file);
    EXPECT_EQ(s.temp_gauge_count, c.want_temp_total);
    EXPECT_EQ(s.temp_gauges_per_file, c.want_temp_per_file);
    EXPECT_LE(s.precip_gauge_count, s.max_climate_gauges);
    EXPECT_LE(s.temp_gauge_count, s.max_climate_gauges);
  }
}

TEST(Readfile, ForecastSettings) {
  struct Case {
    const char* year;
    const char* day;
    const char* passes;
    const char* file;  // line 45
    integer want_year, want_day, want_passes;
    bool opened;
  };
  const Case cases[] = {
      {"2005", "120", "0", "fcst.dat", 2005, 120, 1, true},
      {"2005", "120", "3", "FCST.DAT", 2005, 120, 3, true},
      {"2005", "0", "4", "fcst.dat", 2005, 0, 1, true},
      {"0", "0", "6", "fcst.dat", 0, 0, 1, true},
      // No forecast file: no forecast, and one pass rather than five identical ones.
      {"2005", "120", "5", "", 0, 0, 1, false},
      {"0", "0", "0", "", 0, 0, 1, false},
      // The most passes, 1000, run; without a forecast any count is not used.
      {"2005", "120", "1000", "fcst.dat", 2005, 120, 1000, true},
      {"2005", "120", "999", "fcst.dat", 2005, 120, 999, true},
      {"2005", "120", "-1", "", 0, 0, 1, false},
      {"0", "0", "-1", "fcst.dat", 0, 0, 1, true},
      {"2005", "0", "2147483647", "fcst.dat", 2005, 0, 1, true},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    dir.write("fcst.dat", "forecast\n");
    CioFile cio;
    cio.set(31, c.year).set(32, c.day).set(33, c.passes).set(45, c.file);
    ModelState s;
    read_master(s, dir, cio);
    const std::string label = std::string(c.year) + "/" + c.day + "/" + c.passes + "/" + c.file;
    EXPECT_EQ(s.forecast_start_year, c.want_year) << label;
    EXPECT_EQ(s.forecast_start_day, c.want_day) << label;
    EXPECT_EQ(s.forecast_run_count, c.want_passes) << label;
    EXPECT_EQ(s.units.is_open_for_read(109), c.opened) << label;
    if (c.opened) EXPECT_EQ(s.units.in(109).name(), "fcst.dat") << label;
  }
}

// 0 means no forecast; a negative year or day means the same and is told, as is a first day
// that no day of a year reaches.
TEST(Readfile, ForecastDatesThatStartNoForecastAreTold) {
  struct Case {
    const char* year;
    const char* day;
    std::string warning;
  };
  const Case cases[] = {
      {"-2005", "120",
       " WARNING: file.cio line 31: the first year of the forecast -2005 is negative; the run "
       "makes no forecast"},
      {"2005", "-1",
       " WARNING: file.cio line 32: the first day of the forecast -1 is negative; the run makes "
       "no forecast"},
      {"2005", "367",
       " WARNING: file.cio line 32: the first day of the forecast 367 is beyond day 366; no day "
       "of the run reaches it"},
      {"2005", "366", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "/" + c.day);
    TempBasinDir dir;
    write_basin(dir);
    dir.write("fcst.dat", "forecast\n");
    CioFile cio;
    cio.set(31, c.year).set(32, c.day).set(45, "fcst.dat");
    ModelState s;
    read_master(s, dir, cio);
    const std::string said = testing::input_std_text(s);
    if (c.warning.empty())
      EXPECT_EQ(said.find("forecast"), std::string::npos) << said;
    else
      EXPECT_NE(said.find(c.warning + "\n"), std::string::npos) << said;
  }
}

TEST(Readfile, RandomStreamsAndTheMixedExponentialFactor) {
  // Expected factors: 10100 over the sum of (-ln u)^exponent of 10,000 deviates drawn
  // from HRU 1's rain-amount seed as gcycl leaves it, summed in double by a separate
  // modular computation; single-precision summation stays within a few parts in 10^6,
  // while starting one draw early or late moves the factor by 2 parts in 10^5.
  struct Case {
    const char* cycles;
    const char* distribution;
    const char* exponent;
    float want_exponent, want_factor;
    integer want_rain_seed;  // hru_rand_seed(rand_stream_index(3), 1) afterwards
  };
  const Case cases[] = {
      {"0", "1", "0", 1.3f, 0.8749383f, 857034417},
      {"0", "1", "-2", 1.3f, 0.8749383f, 857034417},
      {"0", "1", "1.0", 1.0f, 1.0172178f, 857034417},
      {"1", "1", "1.3", 1.3f, 0.8692677f, 1513681060},
      // Skewed distribution (0) or any other code: no factor, the exponent as read.
      {"0", "0", "0", 0.0f, 0.0f, 857034417},
      {"0", "2", "-1", -1.0f, 0.0f, 857034417},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    CioFile cio;
    cio.set(13, c.cycles).set(16, c.distribution).set(17, c.exponent);
    ModelState s;
    read_master(s, dir, cio, 3);
    const std::string label =
        std::string(c.cycles) + " cycles, code " + c.distribution + ", exponent " + c.exponent;
    EXPECT_EQ(s.rand_cycle_count, std::stoi(c.cycles)) << label;
    EXPECT_EQ(s.rain_exp_exponent, c.want_exponent) << label;
    EXPECT_NEAR(s.rain_exp_norm_factor, c.want_factor, c.want_factor * 5e-6f) << label;
    // The factor's draws come from a copy: the stream itself is where gcycl left it.
    EXPECT_EQ(s.hru_rand_seed(s.rand_stream_index(3), 1), c.want_rain_seed) << label;
    // HRUs after the first always keep the default seeds (stream 1 is not drawn at start).
    const integer wet_day_slot = s.rand_stream_index(1);
    EXPECT_EQ(s.hru_rand_seed(wet_day_slot, 3), kDefaultSeeds[wet_day_slot - 1]) << label;
  }
}

// ---------------------------------------------------------------------------------------
// Output selections

struct SelectionCase {
  const char* reach;
  const char* sub;
  const char* hru_cols;
  const char* hru_ids;
  integer hrus;
  std::vector<integer> want_reach, want_sub, want_hru_cols, want_hru_ids;
  std::vector<std::string> warnings;  // a text each warning line holds, in order
};

TEST(Readfile, OutputSelections) {
  const std::string z20 = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const std::string z15 = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  const SelectionCase cases[] = {
      // All zeros: every column and HRU.
      {z20.c_str(),
       z15.c_str(),
       z20.c_str(),
       z20.c_str(),
       25,
       one_to(42),
       one_to(17),
       one_to(68),
       one_to(25),
       {}},
      // Valid lists, ended by zeros or by a slash, are kept as given.
      {"3 7 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
       "17 1 /",
       "68 1 2 /",
       "25 3 /",
       25,
       {3, 7},
       {17, 1},
       {68, 1, 2},
       {25, 3},
       {}},
      // A list over two lines.
      {"1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 18 19 20",
       "2 /",
       "5 /",
       "1 /",
       25,
       one_to(20),
       {2},
       {5},
       {1},
       {}},
      // Gaps and codes out of range are dropped, the rest keep their order.
      {"3 0 7 /",
       "18 4 -2 /",
       "69 12 /",
       "26 2 0 24 /",
       25,
       {3, 7},
       {4},
       {12},
       {2, 24},
       {"line 65: entries of the reach output column list outside 1-42 are dropped (0); kept: 3, 7",
        "line 67: entries of the subbasin output column list outside 1-17 are dropped (18, -2)",
        "line 69: entries of the HRU output column list outside 1-68 are dropped (69)",
        "line 71: entries of the printed HRU list outside 1-25 are dropped (26, 0)"}},
      // A first entry of 0 selects all; later entries are ignored, and told.
      {"0 5 7 /",
       "-1 /",
       "0 /",
       "0 0 9 /",
       25,
       one_to(42),
       one_to(17),
       one_to(68),
       one_to(25),
       {"line 65: the reach output column list starts with 0, which selects all of 1-42; the "
        "entries after it (5, 7) are ignored",
        "line 71: the printed HRU list starts with 0, which selects all of 1-25; the entries "
        "after it (0, 9) are ignored"}},
      // No entry in range: all, and told.
      {"43 99 /",
       "0 /",
       "0 /",
       "0 /",
       25,
       one_to(42),
       one_to(17),
       one_to(68),
       one_to(25),
       {"line 65: no entry of the reach output column list (43, 99) is within 1-42; all of "
        "1-42 are selected"}},
      // Fewer than 20 HRUs: the default list is 1 to max_hrus, the rest of its 20 places 0.
      {"0 /", "0 /", "0 /", "0 /", 4, one_to(42), one_to(17), one_to(68), one_to(4), {}},
      {"0 /",
       "0 /",
       "0 /",
       "4 5 1 /",
       4,
       one_to(42),
       one_to(17),
       one_to(68),
       {4, 1},
       {"entries of the printed HRU list outside 1-4 are dropped (5)"}},
  };
  for (const SelectionCase& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    CioFile cio;
    // Multi-line lists take more than one line; later line numbers follow them.
    cio.cut_after(64).add(c.reach).add(" Subbasin:").add(c.sub).add(" HRU:").add(c.hru_cols);
    cio.add(" HRUs printed:").add(c.hru_ids);
    ModelState s;
    read_master(s, dir, cio, c.hrus);
    const std::string label =
        std::string(c.reach) + " | " + c.sub + " | " + c.hru_cols + " | " + c.hru_ids;
    EXPECT_EQ(list_of(s.print_reach_cols, s.print_reach_col_count), c.want_reach) << label;
    EXPECT_EQ(list_of(s.print_sub_cols, s.print_sub_col_count), c.want_sub) << label;
    EXPECT_EQ(list_of(s.print_hru_cols, s.print_hru_col_count), c.want_hru_cols) << label;
    EXPECT_EQ(list_of(s.print_hru_ids, s.print_hru_id_count), c.want_hru_ids) << label;
    // Places after the count hold 0, so no writer can take a stale entry.
    for (integer k = s.print_hru_id_count + 1; k <= s.print_hru_ids.extent(); ++k)
      EXPECT_EQ(s.print_hru_ids(k), 0) << label << ", place " << k;
    for (integer k = s.print_reach_col_count + 1; k <= s.print_reach_cols.extent(); ++k)
      EXPECT_EQ(s.print_reach_cols(k), 0) << label << ", place " << k;

    const std::string std_text = file_text("input.std");
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = std_text.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(std_text.substr(start, end - start));
    ASSERT_EQ(lines.size(), c.warnings.size()) << label << "\n" << std_text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(lines[k].rfind(" WARNING: file.cio line ", 0), 0u) << lines[k];
      EXPECT_NE(lines[k].find(c.warnings[k]), std::string::npos) << lines[k];
    }
  }
}

// ---------------------------------------------------------------------------------------
// Optional deposition record

TEST(Readfile, DepositionFileNameIsAnOptionalTail) {
  struct Case {
    std::vector<std::string> tail;
    const char* want;
    bool warned;
  };
  const Case cases[] = {
      {{}, "", false},
      {{" Atmospheric deposition:"}, "", false},
      {{" Atmospheric deposition:", ""}, "", false},
      {{" Atmospheric deposition:", "dep.dat"}, "dep.dat", false},
      {{" Atmospheric deposition:", "", "Deposit.DAT  | comment"}, "Deposit.DAT", false},
      {{" Atmospheric deposition:", "'my dep.dat'"}, "my dep.dat", false},
      {{" Atmospheric deposition:", "dep.dat,second"}, "dep.dat", false},
      {{" Atmospheric deposition:", "averyveryverylongname.dat"}, "averyveryvery", true},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    CioFile cio;
    for (const std::string& l : c.tail) cio.add(l);
    ModelState s;
    read_master(s, dir, cio);
    const std::string label = c.tail.empty() ? "<none>" : c.tail.back();
    EXPECT_EQ(s.atmo_dep_file_name, c.want) << label;
    EXPECT_EQ(file_text("input.std").find("longer than 13") != std::string::npos, c.warned)
        << label;
  }
}

// ---------------------------------------------------------------------------------------
// Output files

TEST(Readfile, CreatesTheStandardOutputFiles) {
  const char* const standard[] = {
      "input.std",  "output.std", "output.hru",  "output.wtr", "output.pst", "output.sub",
      "output.rch", "output.rsv", "watqual.out", "rch.dat",    "hru.dat",    "sub.dat",
      "rsv.dat",    "hyd.out",    "chan.deg",    "temp",       "vorn.qst",   "tempvel"};
  const char* const second[] = {"output2.std", "output2.rch", "output2.hru", "output2.rsv"};
  const char* const labels[] = {
      "WTEMP(C)",    "ALGAE_INppm",  "ALGAE_OUTppm", " ORGN_INppm", "ORGN_OUTppm", " NH4_INppm",
      " NH4_OUTppm", " NO2_INppm",   " NO2_OUTppm",  " NO3_INppm",  " NO3_OUTppm", " ORGP_INppm",
      "ORGP_OUTppm", " SOLP_INppm",  "SOLP_OUTppm",  " CBOD_INppm", "CBOD_OUTppm", " SAT_OXppm",
      "DISOX_INppm", "DISOX_OUTppm", "H20VOLUMEm3",  "TRVL_TIMEhr"};
  std::string heading(18, ' ');
  for (const char* l : labels) heading += l;

  for (int flag : {0, 1, 2}) {
    TempBasinDir dir;
    write_basin(dir);
    dir.write("output.std", "left from an earlier run\n");
    CioFile cio;
    cio.set(55, std::to_string(flag));
    ModelState s;
    read_master(s, dir, cio);
    for (const char* name : standard) {
      ASSERT_TRUE(fs::exists(name)) << name << ", flag " << flag;
      EXPECT_EQ(file_text(name), std::string(name) == "watqual.out" ? heading + "\n" : "")
          << name << ", flag " << flag;
    }
    for (const char* name : second) EXPECT_EQ(fs::exists(name), flag == 1) << name;
    // Writers find their files on the fixed units.
    for (UnitId u : {1, 2, 3, 4, 5, 6, 7, 8, 82, 11, 12, 13, 14, 11123, 16, 17, 18, 141})
      EXPECT_TRUE(s.units.is_open(u) && !s.units.is_open_for_read(u)) << "unit " << u;
    EXPECT_EQ(s.units.out(kWatqualUnit).name(), "watqual.out");
    EXPECT_EQ(s.units.out(kHydOutUnit).name(), "hyd.out");
    EXPECT_EQ(s.units.out(kQstUnit).name(), "vorn.qst");
    EXPECT_EQ(s.units.is_open(kOutput2RsvUnit), flag == 1);
  }
}

TEST(Readfile, RerunReadsTheSameValuesAgain) {
  TempBasinDir dir;
  write_basin(dir);
  CioFile cio;
  cio.set(16, "1").set(65, "3 7 /").set(71, "1 /");
  ModelState s;
  read_master(s, dir, cio);
  const float factor = s.rain_exp_norm_factor;
  // What the rerun driver does before it reads again: rewind, starting values.
  for (UnitId u : s.units.open_units()) s.units.rewind(u);
  zero0(s);
  zero1(s);
  zero2(s);
  zeroini(s);
  readfile(s);
  s.units.flush_all();
  EXPECT_EQ(s.rain_exp_norm_factor, factor);
  EXPECT_EQ(list_of(s.print_reach_cols, s.print_reach_col_count), (std::vector<integer>{3, 7}));
  EXPECT_EQ(list_of(s.print_hru_ids, s.print_hru_id_count), (std::vector<integer>{1}));
  EXPECT_EQ(list_of(s.print_sub_cols, s.print_sub_col_count), one_to(17));
  // One heading, not two.
  const std::string watqual = file_text("watqual.out");
  EXPECT_EQ(std::count(watqual.begin(), watqual.end(), '\n'), 1) << watqual;
}

// ---------------------------------------------------------------------------------------
// Agreement with the sizing pass

TEST(Readfile, BlankLinesMoveTheReaderAsTheyMoveTheSizingPass) {
  // A blank line before a value holds no value: both passes read the value from the next
  // line, and every later line comes one further down the file.
  TempBasinDir dir;
  write_basin(dir);
  CioSpec spec;
  spec.years = 4;
  spec.step_minutes = 15;
  spec.precip_files = 2;
  spec.precip_gauges = 0;
  spec.precip_per_file = 3;
  CioFile cio(spec);
  cio.set(8, "\n4 | NBYR").set(15, "\n\n15 | IDT").set(18, "\n2 | NRGAGE");
  cio.set(33, "\n0 | FCSTCYCLES").set(55, "\n1 | ISPROJ").set(65, "\n3 8 /");
  ModelState s;
  read_master(s, dir, cio);
  EXPECT_EQ(s.sim_years, 4);
  EXPECT_EQ(s.max_years, s.sim_years + 2);
  EXPECT_EQ(s.steps_per_day, 96);
  EXPECT_EQ(s.max_steps_per_day, s.steps_per_day + 1);
  EXPECT_EQ(s.precip_file_count, 2);
  EXPECT_EQ(s.precip_gauge_count, 6);
  EXPECT_LE(s.precip_gauge_count, s.max_climate_gauges);
  EXPECT_EQ(s.second_output_flag, 1);
  EXPECT_EQ(list_of(s.print_reach_cols, s.print_reach_col_count), (std::vector<integer>{3, 8}));
  // The names after the shifted lines are the ones the sizing pass opened.
  EXPECT_EQ(s.units.in(103).name(), "basin.bsn");
  EXPECT_EQ(s.units.in(104).name(), "crop.dat");
  EXPECT_EQ(s.units.in(108).name(), "urban.dat");
}

// ---------------------------------------------------------------------------------------
// Bad input

TEST(Readfile, BadInputStopsWithOneLineNamingTheFileTheLineAndTheItem) {
  struct Case {
    std::function<void(CioFile&)> spoil;
    const char* want;  // the message holds this
  };
  const Case cases[] = {
      {[](CioFile& c) { c.set(9, "1.5 | IYR"); },
       "file.cio line 9: expected the first calendar year, found \"1.5\""},
      // A run of no year would end as a success having simulated nothing.
      {[](CioFile& c) { c.set(8, "0 | NBYR"); },
       "file.cio line 8: the number of simulated years is 0; a run simulates at least 1 year"},
      {[](CioFile& c) { c.set(8, "-3 | NBYR"); },
       "file.cio line 8: the number of simulated years is -3; a run simulates at least 1 year"},
      {[](CioFile& c) { c.set(9, "-2002 | IYR"); },
       "file.cio line 9: the first calendar year is -2002; expected a year of 0 or later"},
      // Day 367 and later lie in no year: the last day would never come.
      {[](CioFile& c) { c.set(11, "99999999 | IDAL"); },
       "file.cio line 11: the last day of the simulation is 99999999; expected a day of year of "
       "366 or less"},
      {[](CioFile& c) { c.set(10, "367 | IDAF"); },
       "file.cio line 10: the first day of the simulation is 367; expected a day of year of 366 "
       "or less"},
      {[](CioFile& c) { c.set(17, "x1.3 | REXP"); },
       "file.cio line 17: expected the exponent of the mixed exponential rain distribution, "
       "found \"x1.3\""},
      {[](CioFile& c) { c.set(56, "nine"); },
       "file.cio line 56: expected the calibration or analysis method code, found \"nine\""},
      {[](CioFile& c) { c.cut_after(40); },
       "file.cio line 41: expected a line of temperature file names, found the end of the file"},
      {[](CioFile& c) { c.cut_after(64); },
       "file.cio line 65: expected 20 reach output column codes (end a shorter list with /), "
       "found the end of the file"},
      // A short list runs on into the next line, here a title.
      {[](CioFile& c) { c.set(65, "1 2 3"); },
       "file.cio line 66: expected 20 reach output column codes (end a shorter list with /), "
       "found \"Subbasin\""},
      {[](CioFile& c) { c.cut_after(70); },
       "file.cio line 71: expected 20 numbers of HRUs printed"},
      {[](CioFile& c) { c.set(18, "19 | NRGAGE"); },
       "file.cio line 18: 19 precipitation files; expected at most 18"},
      // A product that does not fit a count must not wrap round into a valid-looking one.
      {[](CioFile& c) { c.set(22, "-300000000 | NTGAGE").set(23, "0").set(24, "0"); },
       "file.cio line 23: -300000000 temperature files of 10 gauges give -3000000000 gauges, "
       "beyond the range of a count"},
      {[](CioFile& c) { c.set(47, "             | basin file"); },
       "file.cio line 47, columns 1-13: expected the name of the basin parameter file, found "
       "blanks"},
      // A name of no file stops at the line that names it.
      {[](CioFile& c) { c.set(47, "nosuch.bsn   | basin file"); },
       "file.cio line 47, columns 1-13: the basin parameter file \"nosuch.bsn\" does not "
       "exist"},
      {[](CioFile& c) { c.set(31, "2005").set(32, "120").set(45, "nosuch.fcst"); },
       "file.cio line 45, columns 1-13: the weather forecast file \"nosuch.fcst\" does not "
       "exist"},
      // A forecast runs 0 (one pass) to 1000 passes, each a whole simulation with its outputs.
      {[](CioFile& c) { c.set(31, "2005").set(32, "120").set(33, "-1").set(45, "fcst.dat"); },
       "file.cio line 33: expected a number of forecast passes from 0 (one pass) to 1000 (each "
       "pass simulates the whole period and writes its outputs again), found \"-1\""},
      {[](CioFile& c) { c.set(31, "2005").set(32, "120").set(33, "1001").set(45, "fcst.dat"); },
       "file.cio line 33: expected a number of forecast passes from 0 (one pass) to 1000"},
      {[](CioFile& c) {
         c.set(31, "2005").set(32, "120").set(33, "2147483647").set(45, "fcst.dat");
       },
       "file.cio line 33: expected a number of forecast passes from 0 (one pass) to 1000 (each "
       "pass simulates the whole period and writes its outputs again), found \"2147483647\""},
      {[](CioFile& c) { c.set(16, "1").set(17, "30"); },
       "file.cio line 17: the exponent 30 of the mixed exponential rain distribution is too "
       "large for single precision; expected at most 25.9"},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_basin(dir);
    const CioFile good;
    CioFile bad;
    c.spoil(bad);
    ModelState s;
    const std::string message = fatal_message([&] { read_master(s, dir, bad, 0, &good); });
    EXPECT_NE(message.find(c.want), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(Readfile, GaugeTotalsBeyondTheSizedTablesStop) {
  // Only a state sized from other input can meet this; it must not index past the tables.
  TempBasinDir dir;
  write_basin(dir);
  CioSpec spec;
  spec.precip_files = 2;
  spec.precip_gauges = 0;
  spec.precip_per_file = 0;
  dir.write("file.cio", CioFile(spec).text());
  ModelState s;
  getallo(s);
  EXPECT_EQ(s.max_climate_gauges, 20);
  s.max_climate_gauges = 12;
  allocate_parms(s);
  EXPECT_NE(fatal_message([&] {
              readfile(s);
            }).find("file.cio line 19: 20 precipitation gauges, more than the 12"),
            std::string::npos);
}

TEST(Readfile, MissingMasterFileStopsNamingIt) {
  TempBasinDir dir;
  const auto s = testing::sized_state(testing::minimum_counts());
  const std::string message = fatal_message([&] { readfile(*s); });
  EXPECT_EQ(message.rfind("file.cio: cannot open file", 0), 0u) << message;
  EXPECT_FALSE(fs::exists("file.cio"));
}

}  // namespace
}  // namespace vorn
