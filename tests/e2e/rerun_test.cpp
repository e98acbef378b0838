// A model run repeated in the same process and the same model state over input changed in
// between, as calibration reruns it, writes what a fresh state writes over the changed input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/forecast_file.hpp"
#include "tests/support/input_std.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The files a run of the example basin writes anew in each run, and the point file of the
// observation point that add_observation_point sets up.
const char* const kOutputFiles[] = {"input.std",  "output.std", "output.hru",  "output.sub",
                                    "output.rch", "output.rsv", "output.pst",  "output.wtr",
                                    "chan.deg",   "tempvel",    "vorn.qst",    "watqual.out",
                                    "autocal1.out"};

// A file's text with the run's date and time and the program's title taken out: two runs
// differ in the date, a rerun titles its files as the program's rerun.
std::string text_without_date(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex date(
      R"([0-9]{1,2}/[0-9]{1,2}/[0-9]{4} +[0-9 ]{1,2}:[0-9 ]{1,2}(:[0-9 ]{1,2})?)");
  static const std::regex title("VORN  (Sept '05 VERSION2005|May '02 VERSION2003) *");
  return std::regex_replace(std::regex_replace(text.str(), date, ""), title, "");
}

std::map<std::string, std::string> outputs() {
  std::map<std::string, std::string> files;
  for (const char* name : kOutputFiles)
    if (fs::exists(name)) files[name] = text_without_date(name);
  return files;
}

// Line n (from 1) of a file of the current directory replaced by text.
void set_line(const std::string& name, std::size_t n, const std::string& text) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  ASSERT_LE(n, lines.size()) << name;
  lines[n - 1] = text;
  std::ofstream out(name, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

// The example basin from 1 January 2001 to 20 January 2003: the last run's last days and the
// next run's first days lie in the same month and rotation year.
void shorten_run() { testing::set_cio_line(11, 20); }

// Input changed as a calibration batch rewrites it: the corn-soybean management's curve
// number and its first year's dates (fertiliser, planting, pesticide), and the subbasin's
// January withdrawal from the shallow aquifer.
void change_input() {
  set_line("cornsoy.mgt", 11, "           75.00    | curve number for moisture condition II");
  set_line("cornsoy.mgt", 32,
           "  4 28           3    3           180.00000   0.02                                 "
           "fertiliser: anhydrous ammonia, injected");
  set_line("cornsoy.mgt", 34,
           "  5 12           1    1          1700.00000                                        "
           "plant corn");
  set_line("cornsoy.mgt", 35,
           "  5 14           4    1             1.12000                                        "
           "pesticide: atrazine, pre-emergence");
  set_line("s0001.wus", 8, "      0.50      0.00      0.00      0.00      0.00      0.00");
}


// An observation point at the basin outlet: point 1 records storage location 11, the outflow
// of reach 4, every day; its observed series is "obs1.dat".
void add_observation_point(const testing::TempBasinDir& dir) {
  std::vector<std::string> fig = testing::file_lines("basin.fig");
  ASSERT_TRUE(fig.back().starts_with("finish"));
  std::string point = testing::command_line("autocal", 16, 11, 1, 0);
  point.pop_back();
  std::string name = testing::name_line("obs1.dat");
  name.pop_back();
  fig.insert(fig.end() - 1, {point, name});
  dir.write("basin.fig", testing::join_lines(fig));
  dir.write("obs1.dat", " 2002    1  0  0.100E+01\n");
}

// How often the console told of a rerun.
int reruns_shown(const std::string& console) {
  int n = 0;
  for (std::size_t at = console.find(" simulation "); at != std::string::npos;
       at = console.find(" simulation ", at + 1))
    ++n;
  return n;
}

void expect_same_files(const std::map<std::string, std::string>& got,
                       const std::map<std::string, std::string>& expected, const char* what) {
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(got.count(name), 1u);
    EXPECT_TRUE(got.at(name) == text) << name << " differs from " << what;
  }
}

// The files of a run of a fresh state on the shortened example basin as edit changes it.
template <class Edit>
std::map<std::string, std::string> fresh_run(Edit&& edit) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  edit(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  (void)::testing::internal::GetCapturedStdout();
  return outputs();
}

TEST(Rerun, SameStateOverChangedInputWritesWhatAFreshStateWrites) {
  const std::map<std::string, std::string> fresh =
      fresh_run([](const testing::TempBasinDir&) { change_input(); });
  ASSERT_GE(fresh.count("output.hru"), 1u);

  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> first = outputs();
  change_input();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  const std::map<std::string, std::string> again = outputs();

  // The change shows in the run's results, and the rerun has them all.
  EXPECT_NE(first.at("output.hru"), fresh.at("output.hru"));
  for (const auto& [name, text] : fresh) {
    SCOPED_TRACE(name);
    ASSERT_EQ(again.count(name), 1u);
    EXPECT_TRUE(again.at(name) == text) << name << " differs from the fresh state's";
  }
}

TEST(Rerun, NoParameterReproducesTheNormalRunAndASetRepeatsItself) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  add_observation_point(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = outputs();
  ASSERT_EQ(normal.count("autocal1.out"), 1u);
  rerun(s, {}, {}, 1, 1);
  const std::map<std::string, std::string> unchanged = outputs();

  // The surface runoff lag of the basin, and every HRU's baseflow recession 20 % faster.
  std::vector<ParameterEntry> entries(2);
  entries[0].code = 33;
  entries[0].method = 1;
  entries[1].code = 1;
  entries[1].method = 3;
  entries[1].unit_count = 9999;
  const std::vector<double> set = {1.0, 20.0};
  rerun(s, set, entries, 2, 0);
  const std::map<std::string, std::string> once = outputs();
  rerun(s, set, entries, 3, 0);
  const std::map<std::string, std::string> twice = outputs();
  EXPECT_EQ(reruns_shown(::testing::internal::GetCapturedStdout()), 3);

  expect_same_files(unchanged, normal, "the normal run's");
  EXPECT_EQ(twice, once);
  EXPECT_NE(once.at("output.rch"), normal.at("output.rch"));
}

TEST(Rerun, AForecastRunRerunsAsItsNormalRun) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  // One pass with the forecast from day 200 of 2002.
  testing::set_cio_line(31, 2002);
  testing::set_cio_line(32, 200);
  testing::set_cio_line(33, 1);
  set_line("file.cio", 45, "basin.fcst       | weather forecast file");
  testing::write_forecast_file(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = outputs();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  expect_same_files(outputs(), normal, "the normal run's");
}

TEST(Rerun, ASetFromTheParameterFileRunsAsTheInputEditedByHand) {
  // What the set below does, written into the input files: HRU 1's groundwater delay 45
  // days, the basin's surface runoff lag 4.0 + 50 %, the algal nitrogen fraction 0.09, the
  // algal ammonium preference 5 kept at its upper bound 1, Manning's n of reach 1 0.06.
  const auto edit_input = [] {
    set_line("s0001h01.gw", 4, "            45.0    | groundwater delay (days)");
    set_line("basin.bsn", 20, "           6.000    | surface runoff lag coefficient");
    set_line("basin.wwq", 5, "           0.090    | fraction of algal biomass that is nitrogen");
    set_line("basin.wwq", 20, "           1.000    | algal preference factor for ammonium");
    set_line("r0001.rte", 6, "           0.060    | Manning's n of the main channel");
  };
  const std::map<std::string, std::string> fresh =
      fresh_run([&](const testing::TempBasinDir& dir) {
        add_observation_point(dir);
        edit_input();
      });

  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  add_observation_point(dir);
  dir.write("changepar.dat",
            "Parameters changed\n"
            "   0.00000 100.00000    2    1    1GW_DELAY\n"
            "    1\n"
            "   0.00000 100.00000   33    3    0SURLAG\n"
            "   0.00000   1.00000    2    1    0AI1\n"
            "   0.00000   1.00000   17    1    0P_N\n"
            "   0.00000   1.00000   51    1    1CH_N2\n"
            "    1\n");
  dir.write("objmet.dat", "");
  dir.write("responsmet.dat", "");
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  s.units.open_read(kChangeparUnit, "changepar.dat");
  s.units.open_read(kObjmetUnit, "objmet.dat");
  s.units.open_read(kResponsmetUnit, "responsmet.dat");
  const BatchControls c = batchin(s);
  ASSERT_EQ(c.parameters.size(), 5u);
  const std::vector<double> set = {45.0, 50.0, 0.09, 5.0, 0.06};
  rerun(s, set, c.parameters, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  expect_same_files(outputs(), fresh, "the fresh run's over the edited input");
}

}  // namespace
}  // namespace vorn
