// The calibration method of file.cio as a user starts it: the files the method needs looked
// for before the normal run, then the normal run (none for method 4), the control files
// counted and the method started; a number that is no method (7, 10 and above) runs a plain
// simulation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/observation_point.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The example basin to 20 January of its last year, with method `method`.
void example_with_method(const testing::TempBasinDir& dir, int method) {
  testing::copy_example_basin(dir);
  testing::set_cio_line(11, 20);
  testing::set_cio_line(testing::kMethodLine, method);
}

// A set file without a set, empty or of blank lines alone (blank lines after the last set are
// passed over), stops the run before the normal run, naming the file: a batch over it would
// run nothing and end as completed.
TEST(Methods, BatchMethodsRefuseSetFilesWithoutASet) {
  struct Case {
    int method;
    const char* set_file;
    const char* sets;
    const char* found;
  };
  const Case cases[] = {
      {4, "bestpar.out", "", "an empty file"},
      {5, "goodpar.out", "", "an empty file"},
      {4, "bestpar.out", "\n", "blank lines only"},
      {5, "goodpar.out", "  \n\t\n\n", "blank lines only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.method) + " \"" + c.sets + "\"");
    testing::TempBasinDir dir;
    example_with_method(dir, c.method);
    dir.write(c.set_file, c.sets);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string(c.set_file) + ": expected a parameter set on each line ("),
              std::string::npos)
        << r.err;
    EXPECT_NE(
        r.err.find(std::string("), found ") + c.found + ": method " + std::to_string(c.method)),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
    EXPECT_EQ(r.out.find(" Execution successfully completed "), std::string::npos);
    EXPECT_FALSE(fs::exists("fort.18011"));
  }
}

TEST(Methods, MethodSevenCountsAndDoesNothing) {
  for (int method : {7, 10}) {
    SCOPED_TRACE(method);
    testing::TempBasinDir dir;
    example_with_method(dir, method);
    const char* const controls[] = {"changepar.dat", "objmet.dat", "responsmet.dat"};
    for (const char* name : controls) ASSERT_FALSE(fs::exists(name)) << name;
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    // The run says, once, that it was a plain simulation.
    const std::string closing = "\n Execution successfully completed \n the method code " +
                                std::to_string(method) +
                                " of file.cio selects no calibration or analysis method (1 to 6, "
                                "8 or 9): the run was a plain simulation\n";
    ASSERT_GE(r.out.size(), closing.size());
    EXPECT_EQ(r.out.substr(r.out.size() - closing.size()), closing);
    EXPECT_FALSE(fs::exists("fort.18011"));
    // The counting created the missing control files, empty.
    for (const char* name : controls) {
      EXPECT_TRUE(fs::exists(name)) << name;
      if (fs::exists(name)) EXPECT_EQ(fs::file_size(name), 0u) << name;
    }
  }
}

// A file a method cannot start without stops the run before the normal run, naming the file,
// what it holds and the method; those a method may do without are created empty as before.
TEST(Methods, FilesAMethodNeedsAreLookedForBeforeTheNormalRun) {
  const std::string stop = "; the run stops before its simulation, after which the method would "
                           "stop on it\n";
  struct Case {
    int method;
    std::vector<std::pair<std::string, std::string>> files;  // written first
    std::string err;
  };
  const std::string parameter = "title\n   0.00000   1.00000   33    1    0SURLAG\n";
  const std::string objective = "  1  1  0  1   1.000\n";
  const Case cases[] = {
      {1, {},
       "sensin.dat: cannot open file (No such file or directory): expected the controls of the "
       "sensitivity analysis, which method 1 (sensitivity analysis) needs"},
      {2, {{"changepar.dat", parameter}, {"objmet.dat", objective}},
       "parasolin.dat: cannot open file (No such file or directory): expected the search and "
       "uncertainty controls of ParaSol, which method 2 (ParaSol) needs"},
      {2, {{"parasolin.dat", "1\n"}, {"objmet.dat", objective}},
       "changepar.dat: cannot open file (No such file or directory): expected the parameters "
       "the method changes, which method 2 (ParaSol) needs"},
      {3, {{"parasolin.dat", "1\n"}, {"changepar.dat", parameter}, {"objmet.dat", objective}},
       "batchin.dat: cannot open file (No such file or directory): expected the parameters of "
       "the reruns of the good parameter sets, which method 3 (ParaSol with reruns of the good "
       "parameter sets) needs"},
      {4, {},
       "bestpar.out: cannot open file (No such file or directory): expected the best parameter "
       "sets of a search, which method 4 (rerun of the best parameter file) needs"},
      {5, {},
       "goodpar.out: cannot open file (No such file or directory): expected the good parameter "
       "sets of a ParaSol uncertainty analysis, which method 5 (batch runs) needs"},
      {6, {{"parasolin.dat", "1\n"}, {"changepar.dat", parameter}},
       "objmet.dat: cannot open file (No such file or directory): expected the objective "
       "functions, which method 6 (rerun of the ParaSol uncertainty analysis) needs"},
      {6, {{"parasolin.dat", "1\n"}, {"changepar.dat", parameter}, {"objmet.dat", objective}},
       "sceobjf.out: cannot open file (No such file or directory): expected the objective "
       "values of the runs of an earlier search, which method 6 (rerun of the ParaSol "
       "uncertainty analysis) needs"},
      {8, {{"changepar.dat", parameter}, {"objmet.dat", objective}},
       "sunglasses.in: cannot open file (No such file or directory): expected the search and "
       "selection controls of Sunglasses, which method 8 (Sunglasses) needs"},
      {9, {{"sunglasses.in", "1\n"}, {"changepar.dat", parameter}, {"objmet.dat", objective}},
       "sceobjf.out: cannot open file (No such file or directory): expected the objective "
       "values of the runs of an earlier search, which method 9 (rerun of the Sunglasses "
       "uncertainty analysis) needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    testing::TempBasinDir dir;
    example_with_method(dir, c.method);
    for (const auto& [name, text] : c.files) dir.write(name, text);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn2003: " + c.err + stop);
    EXPECT_EQ(r.out.find(" Executing year "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Execution successfully completed"), std::string::npos);
  }

  // A directory where a file is needed is no file.
  testing::TempBasinDir dir;
  example_with_method(dir, 5);
  fs::create_directory("goodpar.out");
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorn2003: goodpar.out is a directory, not a regular file: expected the good "
                   "parameter sets of a ParaSol uncertainty analysis, which method 5 (batch "
                   "runs) needs" + stop);
}

// An input may take the name of a file that some method writes ("helprank", a scratch file
// of the objective functions) when the configured method does not write it.
TEST(Methods, InputNamesAreRefusedOnlyForTheMethodThatWritesThem) {
  struct Case {
    int method;
    bool refused;
  };
  for (const Case c : {Case{0, false}, Case{7, false}, Case{4, true}}) {
    SCOPED_TRACE(c.method);
    testing::TempBasinDir dir;
    example_with_method(dir, c.method);
    testing::add_observation_point(dir);
    fs::rename("obs1.dat", "helprank");
    std::string fig = testing::file_text("basin.fig");
    fig.replace(fig.find("obs1.dat    "), 12, "helprank    ");
    dir.write("basin.fig", fig);
    dir.write("bestpar.out", "    1\n");  // a set of the 0 parameters of changepar.dat
    const testing::RunResult r = testing::run_program();
    if (!c.refused) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(": the observed data file \"helprank\" of the autocal command on line "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(" is a scratch file of the objective functions; a calibration method "
                         "would overwrite it"),
              std::string::npos)
        << r.err;
  }
}

// The dispatch's free-format console lines: a text that begins with a blank gets a second.
TEST(Methods, ResponseControlsLineOfTheSensitivityAnalysis) {
  testing::TempBasinDir dir;
  example_with_method(dir, 1);
  dir.write("sensin.dat", "1\n0.1\n5\n");  // one interval: with no parameter, one run
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\n  READING RESPONSE CONTROL PARAMETERS\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vorn
