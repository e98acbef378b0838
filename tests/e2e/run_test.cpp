// The built program run the way users run it: in a directory holding its input.
#include "app/run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using testing::run_program;
using testing::RunResult;

// The console texts byte for byte, trailing blanks included: three lines of 38 columns,
// the line that names file.cio and an empty line; at the end an empty line and the closing
// line with a blank at each end.
constexpr std::string_view kExpectedBanner =
    "               VORN2005               \n"
    "      Vorn Catchment Process Model    \n"
    "              UNIX Version            \n"
    " Program reading from file.cio . . . executing\n"
    "\n";
constexpr std::string_view kExpectedClosing = "\n Execution successfully completed \n";

TEST(Program, ConsoleTextsAreExact) {
  EXPECT_EQ(kBanner, kExpectedBanner);
  EXPECT_EQ(kClosing, kExpectedClosing);
}

// The files a run of the example basin writes in its directory.
constexpr std::array<const char*, 18> kExampleOutputFiles = {
    "input.std",  "output.std", "output.hru", "output.sub", "output.rch", "output.rsv",
    "output.pst", "output.wtr", "hyd.out",    "chan.deg",   "hru.dat",    "sub.dat",
    "rch.dat",    "rsv.dat",    "temp",       "tempvel",    "vorn.qst",   "watqual.out"};

TEST(Program, RunsTheExampleBasinFromBannerToClosingLine) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  for (const char* name : kExampleOutputFiles) ASSERT_FALSE(fs::exists(name)) << name;
  const RunResult r = run_program();
  EXPECT_EQ(r.status, 0) << r.err;
  // Nothing on the error stream: no message, no warning, no floating-point report.
  EXPECT_EQ(r.err, "");
  // Banner first, closing lines last.
  ASSERT_GE(r.out.size(), kExpectedBanner.size() + kExpectedClosing.size());
  EXPECT_EQ(r.out.substr(0, kExpectedBanner.size()), kExpectedBanner);
  EXPECT_EQ(r.out.substr(r.out.size() - kExpectedClosing.size()), kExpectedClosing);
  for (const char* name : kExampleOutputFiles)
    EXPECT_TRUE(fs::is_regular_file(name)) << name << " was not written";
}

TEST(Program, MissingFileCioStopsAfterTheBanner) {
  testing::TempBasinDir dir;
  const RunResult r = run_program();
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, kExpectedBanner);
  EXPECT_NE(r.err.find("file.cio"), std::string::npos) << r.err;
  // One line naming the problem.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "file.cio"));
}

TEST(Program, MissingDatabaseStopsNamingIt) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  // Remove the first file that file.cio names on its plant-database line (line 49).
  std::FILE* cio = std::fopen("file.cio", "r");
  ASSERT_NE(cio, nullptr);
  char line[512];
  std::string plant;
  for (int k = 1; k <= 49 && std::fgets(line, sizeof line, cio) != nullptr; ++k)
    if (k == 49) plant = std::string(line).substr(0, 13);
  std::fclose(cio);
  while (!plant.empty() && (plant.back() == ' ' || plant.back() == '\n' || plant.back() == '\r'))
    plant.pop_back();
  for (char& c : plant) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(fs::remove(plant)) << plant;
  const RunResult r = run_program();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(plant), std::string::npos) << r.err;
  EXPECT_EQ(r.out, kExpectedBanner);
}

}  // namespace
}  // namespace vorn
