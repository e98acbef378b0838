// A model run repeated in the same process and the same model state over input changed in
// between, as calibration reruns it, writes what a fresh state writes over the changed input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/forecast_file.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/observation_point.hpp"

namespace vorn {
namespace {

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
  return testing::run_outputs();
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
  const std::map<std::string, std::string> first = testing::run_outputs();
  change_input();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  const std::map<std::string, std::string> again = testing::run_outputs();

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
  testing::add_observation_point(dir);
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> normal = testing::run_outputs();
  ASSERT_EQ(normal.count("autocal1.out"), 1u);
  rerun(s, {}, {}, 1, 1);
  const std::map<std::string, std::string> unchanged = testing::run_outputs();

  // The surface runoff lag of the basin, and every HRU's baseflow recession 20 % faster.
  std::vector<ParameterEntry> entries(2);
  entries[0].code = 33;
  entries[0].method = 1;
  entries[1].code = 1;
  entries[1].method = 3;
  entries[1].unit_count = 9999;
  const std::vector<double> set = {1.0, 20.0};
  rerun(s, set, entries, 2, 0);
  const std::map<std::string, std::string> once = testing::run_outputs();
  rerun(s, set, entries, 3, 0);
  const std::map<std::string, std::string> twice = testing::run_outputs();
  EXPECT_EQ(testing::runs_shown(::testing::internal::GetCapturedStdout()).size(), 3u);

  testing::expect_same_files(unchanged, normal, "the normal run's");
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
  const std::map<std::string, std::string> normal = testing::run_outputs();
  rerun(s, {}, {}, 1, 1);
  (void)::testing::internal::GetCapturedStdout();
  testing::expect_same_files(testing::run_outputs(), normal, "the normal run's");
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
  const std::map<std::string, std::string> fresh = fresh_run([&](const testing::TempBasinDir& dir) {
    testing::add_observation_point(dir);
    edit_input();
  });

  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  testing::add_observation_point(dir);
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
  testing::expect_same_files(testing::run_outputs(), fresh,
                             "the fresh run's over the edited input");
}

}  // namespace
}  // namespace vorn
