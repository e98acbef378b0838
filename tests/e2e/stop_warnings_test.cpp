// A run that stops on its input writes no file, input.std included, so the error stream says
// everything the user needs: every warning the run gave before the stop, in order, then the
// stop's message. A stop on a database entry that its reader refused names the using file and
// line, the database file and the entry's line, and why the entry was refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/calibration.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::RunResult;

// Every file of the folder with its bytes (the test's own record of the error stream left
// out).
std::map<std::string, std::string> folder() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    const std::string name = entry.path().filename().string();
    if (name != "stderr.txt" && entry.is_regular_file()) files[name] = testing::file_text(name);
  }
  return files;
}

// Line `line` of file `name` of the current folder replaced: columns col to col + width - 1
// by `text` (right-aligned), or the whole line when width is 0.
void edit_line(const std::string& name, int line, int col, int width, const std::string& text) {
  std::vector<std::string> lines = testing::file_lines(name);
  ASSERT_LE(line, static_cast<int>(lines.size())) << name;
  std::string& l = lines[static_cast<std::size_t>(line - 1)];
  if (width == 0) {
    l = text;
  } else {
    ASSERT_LE(static_cast<std::size_t>(col - 1 + width), l.size()) << name << " line " << line;
    l.replace(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width),
              testing::right(text, static_cast<std::size_t>(width)));
  }
  std::ofstream(name, std::ios::binary) << testing::join_lines(lines);
}

// The first `from` of line `line` of file `name` replaced by `to`.
void replace_in_line(const std::string& name, int line, const std::string& from,
                     const std::string& to) {
  std::vector<std::string> lines = testing::file_lines(name);
  std::string& l = lines[static_cast<std::size_t>(line - 1)];
  const std::size_t at = l.find(from);
  ASSERT_NE(at, std::string::npos) << name << " line " << line;
  l.replace(at, from.size(), to);
  std::ofstream(name, std::ios::binary) << testing::join_lines(lines);
}

// The file's first `keep` lines alone.
void cut_file(const std::string& name, int keep) {
  const std::vector<std::string> lines = testing::file_lines(name);
  std::ofstream(name, std::ios::binary) << testing::join_lines(lines, keep);
}

// pest.dat's solubility field (columns 57-67) and wash-off fraction (31-35).
constexpr int kSolubility = 57, kSolubilityWidth = 11;
constexpr int kWashoff = 31, kWashoffWidth = 5;

const std::string kPestDb = "pest.dat line ";
const std::string kPestNamed = ", named on file.cio line 51";
const std::string kNegativeSolubility =
    "columns 57-67 (the water solubility) hold \"-1.000\", below 0 mg/L: no water holds less "
    "than no pesticide";

// The example basin broken in one or two places; the error stream must be exactly the
// warnings, then the stop.
struct Case {
  const char* name;
  void (*edit)();
  std::vector<std::string> warnings;  // each after "vorn2003: warning: "
  std::string stop;                   // after "vorn2003: "
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Pesticide 2 stands in drummer.chm's initial soil pesticides only: no schedule applies
      // it, so before, the run went on with an empty entry.
      {"a refused pesticide of a soil chemistry file",
       [] { edit_line("pest.dat", 2, kSolubility, kSolubilityWidth, "-1.000"); },
       {kPestDb + "2" + kPestNamed + ": pesticide 2: " + kNegativeSolubility +
        "; the entry is skipped"},
       "drummer.chm line 12 (the pesticide number), named on s0002.sub line 62: pesticide 2 "
       "cannot be used: its entry was refused (pest.dat line 2, named on file.cio line 51: " +
           kNegativeSolubility + ")"},
      {"a refused pesticide of a schedule",
       [] { edit_line("pest.dat", 1, kSolubility, kSolubilityWidth, "-1.000"); },
       {kPestDb + "1" + kPestNamed + ": pesticide 1: " + kNegativeSolubility +
        "; the entry is skipped"},
       "cornsoy.mgt line 35, columns 20-23, named on s0002.sub line 62: pesticide 1 cannot be "
       "used: its entry was refused (pest.dat line 1, named on file.cio line 51: " +
           kNegativeSolubility + ")"},
      // Number 0 ends the database: glyphosate (3) and the entries after it are not read.
      {"a pesticide after the number 0 that ends the database",
       [] { edit_line("pest.dat", 3, 1, 3, "0"); },
       {kPestDb + "3" + kPestNamed +
        ": pesticide number 0 ends the database; the 4 lines after it that are not blank are "
        "not read"},
       "cornsoy.mgt line 41, columns 20-23, named on s0002.sub line 62: pesticide 3 is not in "
       "the pesticide database pest.dat, named on file.cio line 51 (no entry has that number); "
       "its reader passed over: (pest.dat line 3, named on file.cio line 51: pesticide number "
       "0 ends the database; the 4 lines after it that are not blank are not read)"},
      // urban.dat cut inside the entry of type 3: the sizing pass finds types 1 and 2 only.
      {"an urban land type whose entry the end of the file cuts",
       [] { cut_file("urban.dat", 5); },
       {"urban.dat line 5, named on file.cio line 53: the file ends inside the entry that "
        "starts on this line (1 of its 2 lines); the entry is not read"},
       "urban.mgt line 17, named on s0003.sub line 63: urban land type 3 cannot be used: its "
       "entry was refused (urban.dat line 5, named on file.cio line 53: the file ends inside "
       "the entry that starts on this line (1 of its 2 lines))"},
      // Corn's second conductance point at 1 kPa leaves the conductance line without a slope.
      {"a planted plant whose growth curves cannot be fitted",
       [] { replace_in_line("plant.dat", 4, " 4.00 ", " 1.00 "); },
       {"plant.dat line 1, named on file.cio line 49: plant 1 (CORN), conductance line: its "
        "second point lies at a vapour pressure deficit of 1 kPa, where the line from 1 kPa has "
        "no slope; stored instead: 0",
        "plant.dat line 1, named on file.cio line 49: plant 1 (CORN) cannot be grown with these "
        "curves: a management schedule that plants it stops the run"},
       "cornsoy.mgt line 34, columns 20-23, named on s0002.sub line 62: plant 1 cannot be used: "
       "its growth curves cannot be fitted (plant.dat line 1, named on file.cio line 49: "
       "conductance line: its second point lies at a vapour pressure deficit of 1 kPa, where the "
       "line from 1 kPa has no slope)"},
      {"a planted plant whose entry cannot be read",
       [] { replace_in_line("plant.dat", 2, " 0.95 ", " 0.9x "); },
       {"plant.dat line 2, named on file.cio line 49: plant 1: record 2, value 7 (the leaf-area "
        "fraction of the second leaf-area point) is not a number; the entry is skipped"},
       "cornsoy.mgt line 34, columns 20-23, named on s0002.sub line 62: plant 1 cannot be used: "
       "its entry was refused (plant.dat line 2, named on file.cio line 49: record 2, value 7 "
       "(the leaf-area fraction of the second leaf-area point) is not a number)"},
      // The plant database gives numbers up to 18, without 17.
      {"a growing plant the plant database does not give",
       [] { edit_line("urban.mgt", 5, 1, 16, "17"); },
       {},
       "urban.mgt line 5, named on s0003.sub line 63: plant 17 is not in the plant database "
       "plant.dat, named on file.cio line 49 (no entry has that number)"},
      // A warning of file.cio waits for input.std, which opens at its end: a stop on a later
      // line, or on a file named there, shows it too.
      {"a stop on file.cio after its warning",
       [] {
         edit_line("file.cio", 31, 1, 0, "-1");
         edit_line("file.cio", 59, 1, 0, "x");
       },
       {"file.cio line 31: the first year of the forecast -1 is negative; the run makes no "
        "forecast"},
       "file.cio line 59: expected the print interval code, found \"x\""},
      {"a stop on the basin file name of file.cio after its warning",
       [] {
         edit_line("file.cio", 31, 1, 0, "-1");
         edit_line("file.cio", 47, 1, 0, "");
       },
       {"file.cio line 31: the first year of the forecast -1 is negative; the run makes no "
        "forecast"},
       "file.cio line 47, columns 1-13: expected the name of the basin parameter file, found "
       "blanks"},
      // The sizing pass opens and scans the databases before file.cio's reader gives its
      // warnings: its stop tells the warnings of the lines it read.
      {"a missing plant database named on file.cio after its warning",
       [] {
         edit_line("file.cio", 31, 1, 0, "-1");
         edit_line("file.cio", 49, 1, 0, "nosuch.dat");
       },
       {"file.cio line 31: the first year of the forecast -1 is negative; the run makes no "
        "forecast"},
       "file.cio line 49, columns 1-13: the plant database \"nosuch.dat\" does not exist (No "
       "such file or directory)"},
      // 1440 minutes leave 5 after 205 steps of 7.
      {"a plant number beyond any database after every warning of file.cio",
       [] {
         edit_line("file.cio", 15, 1, 0, "7");
         edit_line("file.cio", 31, 1, 0, "2002");
         edit_line("file.cio", 32, 1, 0, "400");
         replace_in_line("plant.dat", 6, "   2  SOYB", "200000  SOYB");
       },
       {"file.cio line 32: the first day of the forecast 400 is beyond day 366; no day of the "
        "run reaches it",
        "file.cio line 15: the rainfall time step of 7 minutes does not divide the day's 1440 "
        "minutes; the last steps of a day belong to no hour"},
       "plant.dat line 6, named on file.cio line 49: plant number 200000 is beyond 100000; the "
       "basin would need more memory than any basin does"},
      // Two refused entries nobody uses warn; a stop for another cause follows them.
      {"an unrelated stop after warnings",
       [] {
         edit_line("pest.dat", 6, kSolubility, kSolubilityWidth, "-1.000");
         edit_line("pest.dat", 7, kWashoff, kWashoffWidth, "1.50");
         edit_line("s0003h01.hru", 3, 1, 0, "abc");
       },
       {kPestDb + "6" + kPestNamed + ": pesticide 6: " + kNegativeSolubility +
            "; the entry is skipped",
        kPestDb + "7" + kPestNamed +
            ": pesticide 7: columns 31-35 (the wash-off fraction) hold \"1.50\", outside 0 to "
            "1: rain would wash off more pesticide than the foliage holds; the entry is "
            "skipped"},
       "s0003h01.hru line 3, named on s0003.sub line 62: expected a number for the average "
       "slope length (m), found \"abc\""},
  };
  return all;
}

void expect_error_stream(const Case& c, const RunResult& r) {
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> lines = testing::text_lines(r.err);
  ASSERT_EQ(lines.size(), c.warnings.size() + 1) << r.err;
  for (std::size_t k = 0; k < c.warnings.size(); ++k)
    EXPECT_EQ(lines[k], "vorn2003: warning: " + c.warnings[k]);
  EXPECT_EQ(lines.back(), "vorn2003: " + c.stop);
}

TEST(StopWarnings, AStopInAFreshFolderWritesNoFileAndTellsEveryWarningBeforeItsMessage) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    c.edit();
    const auto before = folder();
    const RunResult r = run_program();
    expect_error_stream(c, r);
    EXPECT_TRUE(folder() == before) << "a file was written";
    EXPECT_FALSE(fs::exists("input.std"));
  }
}

// After a finished run the stop leaves its output, input.std among it, byte for byte.
TEST(StopWarnings, AStopAfterAFinishedRunLeavesItsFilesAndStillTellsTheWarnings) {
  const Case& c = cases().front();
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  ASSERT_EQ(run_program().status, 0);
  c.edit();
  const auto before = folder();
  ASSERT_TRUE(before.count("input.std") == 1);
  const RunResult r = run_program();
  expect_error_stream(c, r);
  EXPECT_TRUE(folder() == before) << "a file changed";
}

// A run that goes on gives each warning of file.cio once, to input.std, though the sizing pass
// read its lines first.
TEST(StopWarnings, ARunThatGoesOnGivesTheWarningsOfFileCioOnce) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  edit_line("file.cio", 31, 1, 0, "-1");
  const RunResult r = run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  std::vector<std::string> written;
  for (const std::string& line : testing::file_lines("input.std"))
    if (line.starts_with(" WARNING: file.cio")) written.push_back(line);
  EXPECT_EQ(written,
            std::vector<std::string>{" WARNING: file.cio line 31: the first year of the "
                                     "forecast -1 is negative; the run makes no forecast"});
}

// A calibration rerun reads the input again, the sizing pass included: a rerun that goes on
// gives the warning to its input.std alone, once; one that stops tells it before its stop.
TEST(StopWarnings, ACalibrationRerunGivesTheWarningsOfFileCioOnce) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(11, 20);  // to 20 January of the last year
  testing::set_cio_line(31, -1);
  const std::string warning =
      "file.cio line 31: the first year of the forecast -1 is negative; the run makes no forecast";
  ModelState s;
  ::testing::internal::CaptureStdout();
  vorn_main(s);
  ::testing::internal::CaptureStderr();
  rerun(s, {}, {}, 1, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(std::ranges::count(testing::file_lines("input.std"), " WARNING: " + warning), 1);

  edit_line("file.cio", 49, 1, 0, "nosuch.dat");
  ::testing::internal::CaptureStderr();
  const std::string stop = testing::fatal_message([&] { rerun(s, {}, {}, 2, 1); });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "vorn2003: warning: " + warning + "\n");
  (void)::testing::internal::GetCapturedStdout();
  EXPECT_EQ(stop,
            "file.cio line 49, columns 1-13: the plant database \"nosuch.dat\" does not exist (No "
            "such file or directory)");
}

// What the error stream shows is what input.std gets: the same warnings, in the same order,
// as input.std of a run that gets past them (here with the refused entries unused).
TEST(StopWarnings, TheWarningsShownAreThoseInputStdGets) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  edit_line("pest.dat", 6, kSolubility, kSolubilityWidth, "-1.000");
  edit_line("pest.dat", 7, kWashoff, kWashoffWidth, "1.50");
  ASSERT_EQ(run_program().status, 0);
  std::vector<std::string> written;
  for (const std::string& line : testing::file_lines("input.std"))
    if (line.starts_with(" WARNING: ")) written.push_back(line.substr(10));
  fs::remove("input.std");
  edit_line("s0003h01.hru", 3, 1, 0, "abc");
  const RunResult r = run_program();
  ASSERT_EQ(r.status, 1);
  std::vector<std::string> shown = testing::text_lines(r.err);
  shown.pop_back();
  for (std::string& line : shown) line = line.substr(std::string("vorn2003: warning: ").size());
  EXPECT_EQ(shown, written);
}

}  // namespace
}  // namespace vorn
