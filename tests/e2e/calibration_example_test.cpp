// The calibration example of the README, run as a user runs it: the example basin with the
// files of examples/calibration/common and of one method's folder copied over it. Its
// observed flows are the example basin's own, each day 5 % above or below in turn, so the
// search must find the example's own values back, and the batch's set at those values must
// score what the 5 % alone makes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::DatedValues;
using testing::RunRecord;

fs::path calibration_example(const std::string& name = "") {
  return fs::path(VORN_SOURCE_DIR) / "examples" / "calibration" / name;
}

// What a run of the examples may say on the error stream: nothing, or that underflows were
// flushed to 0 (curve numbers near 100, which the searches may reach, underflow).
void expect_quiet(const testing::RunResult& r) {
  EXPECT_TRUE(r.err.empty() ||
              r.err == "vorn2003: floating-point underflows occurred; their results were set to 0\n")
      << r.err;
}

// The example basin with the common files and those of examples/calibration/<method>.
void set_up(const testing::TempBasinDir& dir, const std::string& method) {
  testing::copy_example_basin(dir);
  for (const char* folder : {"common", method.c_str()})
    fs::copy(calibration_example(folder), dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::vector<DatedValues> dated_lines(const std::string& name) {
  std::vector<DatedValues> records;
  for (const std::string& line : testing::file_lines(name))
    records.push_back(testing::dated_values(line));
  return records;
}

TEST(CalibrationExample, SensitivityRanksTheCurveNumbersFirstForFlow) {
  testing::TempBasinDir dir;
  set_up(dir, "method1");
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  expect_quiet(r);

  // Five parameters over five intervals: 5 (5 + 1) runs, numbered from 1.
  const std::vector<int> shown = testing::runs_shown(r.out);
  ASSERT_EQ(shown.size(), 30u);
  for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], static_cast<int>(k + 1));
  EXPECT_EQ(testing::run_records("sensobjf.out").size(), 30u);

  // The names, then one line of ranks per objective (flow, nitrate) and response.
  const std::vector<std::string> ranks = testing::file_lines("sensresult.out");
  ASSERT_EQ(ranks.size(), 5u);
  EXPECT_NE(ranks[0].find("CN2"), std::string::npos);
  EXPECT_NE(ranks[0].find("SURLAG"), std::string::npos);
  ASSERT_TRUE(ranks[1].starts_with("of   1|")) << ranks[1];
  // The curve numbers move the flow most: rank 1 in the first column.
  EXPECT_EQ(std::stoi(ranks[1].substr(7, 10)), 1) << ranks[1];
}

TEST(CalibrationExample, ParasolFindsTheExamplesOwnValuesBack) {
  testing::TempBasinDir dir;
  set_up(dir, "method2");
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  expect_quiet(r);
  EXPECT_NE(r.out.find(" PARASOL method completed!"), std::string::npos);

  // The best set: curve numbers unchanged (0 %) and the example's recession constant 0.048,
  // within what the alternating 5 % leaves undecided.
  const std::vector<RunRecord> best = testing::run_records("bestpar.out");
  ASSERT_EQ(best.size(), 1u);
  ASSERT_EQ(best[0].values.size(), 2u);
  EXPECT_NEAR(best[0].values[0], 0.0, 2.5);
  EXPECT_NEAR(best[0].values[1], 0.048, 0.02);

  // Every good set is a set the search ran, and the best is among them.
  const std::vector<RunRecord> tried = testing::run_records("scepar.out");
  const std::vector<RunRecord> good = testing::run_records("goodpar.out");
  ASSERT_FALSE(good.empty());
  bool best_is_good = false;
  for (const RunRecord& g : good) {
    ASSERT_GE(g.number, 1);
    ASSERT_LE(static_cast<std::size_t>(g.number), tried.size());
    EXPECT_EQ(g.text, tried[static_cast<std::size_t>(g.number - 1)].text);
    best_is_good = best_is_good || g.number == best[0].number;
  }
  EXPECT_TRUE(best_is_good);
  const std::vector<std::string> report = testing::file_lines("parasolout.out");
  EXPECT_NE(std::find(report.begin(), report.end(), " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***"),
            report.end());
}

// The flow objective a run at the example's own values scores: each observed flow is the
// simulated one times 1.05 or 0.95, so the pair differs by o - o / factor.
double own_values_flow_ssq() {
  double ssq = 0.0;
  int day = 0;
  for (const std::string& line : testing::file_lines(calibration_example("common/obs1.dat"))) {
    const double o = std::stod(line.substr(13, 11));
    const double s = o / (day++ % 2 == 0 ? 1.05 : 0.95);
    ssq += (o - s) * (o - s);
  }
  return ssq;
}

TEST(CalibrationExample, BatchScoresItsSetsAndRangesTheirSeries) {
  testing::TempBasinDir dir;
  set_up(dir, "method5");
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const std::vector<RunRecord> sets = testing::run_records("goodpar.out");
  const std::vector<RunRecord> objf = testing::run_records("batchobjf.out");
  ASSERT_EQ(objf.size(), sets.size());
  EXPECT_EQ(testing::run_records("batchrespons.out").size(), sets.size());
  for (std::size_t k = 0; k < objf.size(); ++k) EXPECT_EQ(objf[k].number, static_cast<int>(k + 1));
  // Set 3 holds the example's own values: its flow objective is the alternation's alone
  // (to the rounding of the files' three digits).
  ASSERT_GE(sets.size(), 3u);
  ASSERT_EQ(sets[2].values, (std::vector<double>{0.0, 0.048}));
  EXPECT_NEAR(objf[2].values.at(0), own_values_flow_ssq(), 0.02 * own_values_flow_ssq());

  // Per day of the two printed years the smallest and the largest flow and nitrate.
  const std::vector<DatedValues> low = dated_lines("minval.out");
  const std::vector<DatedValues> high = dated_lines("maxval.out");
  ASSERT_EQ(low.size(), 730u);
  ASSERT_EQ(high.size(), low.size());
  for (std::size_t k = 0; k < low.size(); ++k) {
    ASSERT_EQ(low[k].values.size(), 2u);
    EXPECT_EQ(high[k].day, low[k].day);
    for (std::size_t j = 0; j < 2; ++j) EXPECT_LE(low[k].values[j], high[k].values[j]);
  }
}

// The example's six sets as a user types them, each last value as short as it can be and a
// blank line at the end, give the files of the sets as shipped, byte for byte.
TEST(CalibrationExample, BatchSetsTypedByHandGiveTheFilesOfTheShippedSets) {
  testing::TempBasinDir dir;
  set_up(dir, "method5");
  const char* const results[] = {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out"};
  const auto run = [&] {
    for (const char* name : results) fs::remove(name);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 0) << r.err;
    expect_quiet(r);
    std::vector<std::string> files;
    for (const char* name : results) files.push_back(testing::file_text(name));
    return files;
  };
  const std::vector<std::string> shipped = run();
  dir.write("goodpar.out",
            "    1     -5.0000 0.040\n"
            "    2     -2.5000 0.045\n"
            "    3      0.0000 0.048\n"
            "    4      2.5000 0.052\n"
            "    5      5.0000 0.06\n"
            "    6      0.7000 0.054\n"
            "\n");
  const std::vector<std::string> typed = run();
  EXPECT_EQ(testing::file_lines("batchobjf.out").size(), 6u);
  for (std::size_t k = 0; k < std::size(results); ++k)
    EXPECT_TRUE(typed[k] == shipped[k]) << results[k];
}

TEST(CalibrationExample, ABatchSplitOverCopiesJoinsIntoTheFilesOfOneRun) {
  testing::TempBasinDir dir;
  set_up(dir, "method5");
  const testing::RunResult whole = testing::run_program();
  ASSERT_EQ(whole.status, 0) << whole.err;
  const char* const joined[] = {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out"};
  std::vector<std::string> one_run;
  for (const char* name : joined) one_run.push_back(testing::file_text(name));

  // The same set-up run as three copies of two sets each, joined back into the directory.
  const fs::path basin = dir.path() / "basin";
  fs::create_directory(basin);
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
    if (e.is_regular_file()) fs::copy(e.path(), basin / e.path().filename());
  for (const char* name : joined) fs::remove(basin / name);
  const std::string cmd = "python3 '" + calibration_example("batch_parallel.py").string() + "' '" +
                          basin.string() + "' 3 '" + VORN_BINARY + "' >split.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing::file_text("split.txt");
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(
        testing::file_lines((basin.string() + ".part" + std::to_string(k)) + "/goodpar.out").size(),
        2u);
  for (std::size_t k = 0; k < std::size(joined); ++k)
    EXPECT_TRUE(testing::file_text((basin / joined[k]).string()) == one_run[k]) << joined[k];
}

// The batch script as a user runs it: `python3 <script> <args>` from the test's directory, its
// console and error stream kept in script.txt there.
struct ScriptRun {
  int status = -1;
  std::string out;
};

ScriptRun run_script(const fs::path& script, const std::string& args) {
  const std::string cmd =
      "python3 '" + script.string() + "' " + args + " >script.txt 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::file_text("script.txt")};
}

ScriptRun run_batch_script(const std::string& args) {
  return run_script(calibration_example("batch_parallel.py"), args);
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

void write_text(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The method-5 example in <dir>/basin, so that the copies the script makes stand beside it in
// the test's directory.
fs::path batch_basin(const testing::TempBasinDir& dir) {
  const fs::path basin = dir.path() / "basin";
  fs::create_directory(basin);
  for (const fs::path& from :
       {testing::example_path(), calibration_example("common"), calibration_example("method5")})
    fs::copy(from, basin, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return basin;
}

// What the script leaves in the basin directory and beside it when it refuses to start: the
// directory as the user left it, and no copy.
void expect_untouched(const fs::path& basin) {
  EXPECT_FALSE(fs::exists(basin.string() + ".part1"));
  for (const char* name : {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out"})
    EXPECT_FALSE(fs::exists(basin / name)) << name;
}

// file.cio with `line56` as its line 56, the line of the calibration or analysis method.
void set_method_line(const fs::path& basin, const std::string& line56) {
  std::vector<std::string> lines = testing::file_lines(basin / "file.cio");
  ASSERT_GE(lines.size(), 56u);
  lines[55] = line56;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  write_text(basin / "file.cio", text);
}

TEST(BatchScript, RefusesAFolderWhoseFileCioSelectsAnotherMethod) {
  struct Case {
    std::string line56;
    std::string found;
  };
  // A plain run, a method code that runs the plain simulation only, and no number at all:
  // each would run in every copy and leave no batch record.
  const Case cases[] = {
      {"               0    | calibration or analysis method", "found method 0 on line 56"},
      {"               7    | calibration or analysis method", "found method 7 on line 56"},
      {"            five    | calibration or analysis method",
       "which holds no integer method code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line56);
    testing::TempBasinDir dir;
    const fs::path basin = batch_basin(dir);
    set_method_line(basin, c.line56);
    const ScriptRun r = run_batch_script(quoted(basin) + " 3 '" + VORN_BINARY + "'");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find((basin / "file.cio").string() + " selects no batch: expected method 5"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
    expect_untouched(basin);
  }
}

// A copy whose program ended normally but wrote fewer records than it had sets: the wrapper
// runs the program and then drops the last record of one file in the second copy.
TEST(BatchScript, FailsWhenACopyWroteFewerRecordsThanItsShareOfSets) {
  for (const char* file : {"batchobjf.out", "batchrespons.out"}) {
    SCOPED_TRACE(file);
    testing::TempBasinDir dir;
    const fs::path basin = batch_basin(dir);
    const fs::path wrapper = dir.path() / "short_copy.sh";
    write_text(wrapper, std::string("#!/bin/sh\n'") + VORN_BINARY + "' || exit $?\n" +
                            "case \"$PWD\" in *.part2) sed -i '$d' " + file + " ;; esac\n");
    fs::permissions(wrapper, fs::perms::owner_all);
    const ScriptRun r = run_batch_script(quoted(basin) + " 3 " + quoted(wrapper));
    EXPECT_NE(r.status, 0) << r.out;
    // Six sets in three copies: two each, of which the second copy kept one.
    EXPECT_NE(
        r.out.find(basin.string() + ".part2/" + file + " holds 1 record where its share is 2 sets"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(".part1/"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(".part3/"), std::string::npos) << r.out;
    // Nothing is joined from a batch that lost runs.
    for (const char* name : {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out"})
      EXPECT_FALSE(fs::exists(basin / name)) << name;
  }
}

// Without the program argument the script runs build/release/vorn2003 of the checkout it
// belongs to, and names that path when it is not there. The checkout here is a copy of the
// script in the folders of a checkout, with or without a release build (the program under
// test linked into place).
TEST(BatchScript, RunsTheReleaseBuildOfItsCheckoutByDefault) {
  for (const bool built : {true, false}) {
    SCOPED_TRACE(built ? "built" : "not built");
    testing::TempBasinDir dir;
    const fs::path basin = batch_basin(dir);
    const fs::path checkout = dir.path() / "checkout";
    const fs::path script = checkout / "examples" / "calibration" / "batch_parallel.py";
    fs::create_directories(script.parent_path());
    fs::copy_file(calibration_example("batch_parallel.py"), script);
    const fs::path program = checkout / "build" / "release" / "vorn2003";
    if (built) {
      fs::create_directories(program.parent_path());
      fs::create_symlink(fs::absolute(VORN_BINARY), program);
    }
    const ScriptRun r = run_script(script, quoted(basin) + " 2");
    if (built) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(testing::file_lines(basin / "batchobjf.out").size(), 6u);
      EXPECT_EQ(testing::file_lines(basin / "minval.out").size(), 730u);
    } else {
      EXPECT_NE(r.status, 0) << r.out;
      EXPECT_NE(r.out.find("no program " + program.string()), std::string::npos) << r.out;
      expect_untouched(basin);
    }
  }
}

// The script takes the sets the program takes: blank lines after the last set are passed
// over; a blank line before a set, on which the program stops, refuses the batch before any
// copy is made (a share that ended on it would pass it over and run).
TEST(BatchScript, TakesTheSetsOfGoodparAsTheProgramDoes) {
  const std::string set = "    1     -5.0000 0.040\n";
  std::string six;
  for (int k = 0; k < 6; ++k) six += set;
  struct Case {
    const char* what;
    std::string sets;
    std::string refusal;  // none when the batch runs
  };
  const Case cases[] = {
      {"blank lines after the last set", six + "\n  \n", ""},
      {"a blank line between the sets", set + set + set + "\n" + set + set + set + "\n",
       "goodpar.out line 4: a blank line before the last set (line 7), expected one set a line "
       "(blank lines only after the last set): the program stops on it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    const fs::path basin = batch_basin(dir);
    write_text(basin / "goodpar.out", c.sets);
    const ScriptRun r = run_batch_script(quoted(basin) + " 2 '" + VORN_BINARY + "'");
    if (!c.refusal.empty()) {
      EXPECT_NE(r.status, 0) << r.out;
      EXPECT_NE(r.out.find((basin / c.refusal).string()), std::string::npos) << r.out;
      expect_untouched(basin);
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    for (int k = 1; k <= 2; ++k)
      EXPECT_EQ(testing::file_lines(basin.string() + ".part" + std::to_string(k) + "/goodpar.out"),
                std::vector<std::string>(3, set.substr(0, set.size() - 1)));
    EXPECT_EQ(testing::file_lines((basin / "batchobjf.out").string()).size(), 6u);
  }
}

// A last set without its line end that stops inside its last value ("0.04" of 12 columns) is
// refused by the program; the copy that gets it must see it so, not with a line end added.
TEST(BatchScript, ALastSetCutInsideItsValueStopsItsCopyAndJoinsNothing) {
  testing::TempBasinDir dir;
  const fs::path basin = batch_basin(dir);
  const std::string set = "    1     -5.0000 0.040\n";
  write_text(basin / "goodpar.out", set + set + set + "    4     -5.0000 0.04");
  const ScriptRun r = run_batch_script(quoted(basin) + " 2 '" + VORN_BINARY + "'");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(basin.string() + ".part2"), std::string::npos) << r.out;
  const std::string console = testing::file_text(basin.string() + ".part2/console.txt");
  EXPECT_NE(console.find("goodpar.out line 2, columns 18-29"), std::string::npos) << console;
  EXPECT_NE(console.find("ends the file without a line end"), std::string::npos) << console;
  for (const char* name : {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out"})
    EXPECT_FALSE(fs::exists(basin / name)) << name;
}

TEST(BatchScript, ACopyCountThatIsNoWholeNumberAboveZeroPrintsTheUsage) {
  for (const char* copies : {"three", "2.5", "0", "-2"}) {
    SCOPED_TRACE(copies);
    testing::TempBasinDir dir;
    const fs::path basin = batch_basin(dir);
    const ScriptRun r = run_batch_script(quoted(basin) + " " + copies + " '" + VORN_BINARY + "'");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Traceback"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("batch_parallel.py <basin dir> <copies> [program]"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(std::string("not \"") + copies + "\""), std::string::npos) << r.out;
    expect_untouched(basin);
  }
}

}  // namespace
}  // namespace vorn
