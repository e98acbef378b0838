#pragma once
// The example basin's outlet recorded as an observation point, and the output files of runs
// compared without what differs from run to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"

namespace vorn::testing {

// An observation point at the basin outlet: point 1 records storage location 11, the outflow
// of reach 4, every day; its observed series is "obs1.dat".
inline void add_observation_point(const TempBasinDir& dir) {
  std::vector<std::string> fig = file_lines("basin.fig");
  ASSERT_TRUE(fig.back().starts_with("finish"));
  std::string point = command_line("autocal", 16, 11, 1, 0);
  point.pop_back();
  std::string name = name_line("obs1.dat");
  name.pop_back();
  fig.insert(fig.end() - 1, {point, name});
  dir.write("basin.fig", join_lines(fig));
  dir.write("obs1.dat", " 2002    1  0  0.100E+01\n");
}

// A file's text with the run's date and time and the program's title taken out: two runs
// differ in the date, a rerun titles its files as the program's rerun.
inline std::string text_without_date(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex date(
      R"([0-9]{1,2}/[0-9]{1,2}/[0-9]{4} +[0-9 ]{1,2}:[0-9 ]{1,2}(:[0-9 ]{1,2})?)");
  static const std::regex title("VORN  (Sept '05 VERSION2005|May '02 VERSION2003) *");
  return std::regex_replace(std::regex_replace(text.str(), date, ""), title, "");
}

// The files a run of the example basin writes anew in each run, and the point file of the
// observation point that add_observation_point sets up.
inline constexpr const char* kRunOutputFiles[] = {
    "input.std",  "output.std",  "output.hru",  "output.sub", "output.rch",
    "output.rsv", "output.pst",  "output.wtr",  "chan.deg",   "tempvel",
    "vorn.qst",   "watqual.out", "autocal1.out"};

// Those of kRunOutputFiles that the current directory holds, by name, without their dates.
inline std::map<std::string, std::string> run_outputs() {
  std::map<std::string, std::string> files;
  for (const char* name : kRunOutputFiles)
    if (std::filesystem::exists(name)) files[name] = text_without_date(name);
  return files;
}

// Every file of expected is among got, with the same text; what names the run expected
// comes from.
inline void expect_same_files(const std::map<std::string, std::string>& got,
                              const std::map<std::string, std::string>& expected,
                              const char* what) {
  for (const auto& [name, text] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(got.count(name), 1u);
    EXPECT_TRUE(got.at(name) == text) << name << " differs from " << what;
  }
}

}  // namespace vorn::testing
