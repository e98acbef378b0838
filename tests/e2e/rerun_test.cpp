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
#include "app/sizing.hpp"
#include "climate/climate.hpp"
#include "input/readers.hpp"
#include "output/output.hpp"
#include "sim/simulate.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The files a run of the example basin writes anew in each run.
const char* const kOutputFiles[] = {"input.std",  "output.std", "output.hru", "output.sub",
                                    "output.rch", "output.rsv", "output.pst", "output.wtr",
                                    "chan.deg",   "tempvel",    "vorn.qst",   "watqual.out"};

// A file's text with the run's date and time taken out (they differ between two runs).
std::string text_without_date(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex date(
      R"([0-9]{1,2}/[0-9]{1,2}/[0-9]{4} +[0-9 ]{1,2}:[0-9 ]{1,2}(:[0-9 ]{1,2})?)");
  return std::regex_replace(text.str(), date, "");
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

// The model rerun over the files of the current directory: every open file with a handle of 1
// to 2000 or 3000 to 3500 back to its start, the counts again, the starting values, every
// reader, the derived parameters, the headings and one pass with its end-of-run output.
void rerun(ModelState& s) {
  for (const UnitId unit : s.units.open_units()) {
    const std::int32_t handle = unit_number(unit);
    if ((handle >= 1 && handle <= 2000) || (handle >= 3000 && handle <= 3500))
      s.units.rewind(unit);
  }
  getallo2(s);
  // The run date of the headings is the start-up's: the starting values clear it, and the
  // comparison with a fresh run leaves dates out.
  const auto run_date = s.run_date_values;
  zero0(s);
  zero1(s);
  zero2(s);
  zeroini(s);
  s.run_date_values = run_date;
  readfile(s);
  readbsn(s);
  readwwq(s);
  readcrop(s);
  readtill(s);
  readpest(s);
  readfert(s);
  readurban(s);
  readfig(s);
  readinpt(s);
  std1(s);
  std2(s);
  openwth(s);
  headout(s);
  s.run_count = 1;
  s.current_run = 1;
  simulate(s);
  finalbal(s);
  writeaa(s);
  pestw(s);
  for (UnitId unit = 1; unit <= 9; ++unit) s.units.close(unit);
}

TEST(Rerun, SameStateOverChangedInputWritesWhatAFreshStateWrites) {
  std::map<std::string, std::string> fresh;
  {
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    shorten_run();
    change_input();
    ModelState s;
    ::testing::internal::CaptureStdout();
    vorn_main(s);
    (void)::testing::internal::GetCapturedStdout();
    fresh = outputs();
  }
  ASSERT_GE(fresh.count("output.hru"), 1u);

  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  shorten_run();
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  const std::map<std::string, std::string> first = outputs();
  change_input();
  rerun(s);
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

}  // namespace
}  // namespace vorn
