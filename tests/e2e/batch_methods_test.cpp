// Methods 4 and 5 as a user runs them, on a twin basin: the example basin observed at its
// outlet by the series a run with known parameter values wrote. Method 4 reruns the best
// parameter sets with their full output and scores each; method 5 reruns the good sets and
// keeps, per date, the smallest and largest simulated value each objective saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/cio_line.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/observation_point.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::dated_file;
using testing::DatedValues;
using testing::run_record;
using testing::RunRecord;
using testing::runs_shown;
using testing::set_line;

// Three parameters: the curve number of every HRU changed by a percentage, the baseflow
// recession constant of HRUs 1, 4 and 13 replaced, the basin's surface runoff lag replaced.
// unit_list is the line of the second parameter's HRUs.
std::string changepar_text(const std::string& unit_list = "    1    4   13") {
  return "Twin basin parameters\n"
         " -20.00000  20.00000   10    3 9999CN2\n"
         "   0.00100   1.00000    1    1    3ALPHA_BF\n" +
         unit_list +
         "\n"
         "   0.00000  10.00000   33    1    0SURLAG\n";
}

using Set = std::vector<double>;
const Set kKnown = {-10.0, 0.9, 1.0};
const Set kOther = {15.0, 0.05, 6.0};
const Set kThird = {5.0, 0.3, 3.0};

// The example basin over the first half of 2001, everything printed, with method `method`
// and the observation point at the outlet; the control files as given.
void twin_basin(const testing::TempBasinDir& dir, int method, const std::string& objmet,
                const std::string& changepar = changepar_text()) {
  testing::write_twin_basin(dir, method, changepar, objmet);
}

// Method 4 on the twin basin with the sets `sets` (numbered as given) in bestpar.out, the
// observed series `observed`; the run's result, its point file and output files.
struct Method4Run {
  testing::RunResult result;
  std::string point_file;
  std::map<std::string, std::string> outputs;
  std::vector<std::string> objf, respons, report;
};

// Flow (SSQ) and the nitrate load (SSQ) at the outlet.
const char* const kTwinObjectives = "  1  1  0  1   1.000\n  5  1  1  1   1.000\n";

Method4Run method4(const std::vector<std::pair<int, Set>>& sets, const std::string& observed,
                   const std::string& objectives = kTwinObjectives) {
  testing::TempBasinDir dir;
  twin_basin(dir, 4, objectives);
  if (!observed.empty()) dir.write("obs1.dat", observed);
  std::string bestpar;
  for (const auto& [number, set] : sets) bestpar += set_line(number, set);
  dir.write("bestpar.out", bestpar);
  Method4Run r;
  r.result = testing::run_program();
  r.point_file = testing::file_text("autocal1.out");
  r.outputs = testing::run_outputs();
  r.objf = testing::file_lines("objf.out");
  r.respons = testing::file_lines("respons.out");
  r.report = testing::file_lines("fort.18011");
  return r;
}

// The point file of a single set, from its own method-4 run without objective functions (no
// observed series yet), once per process.
const std::string& point_file_of(const Set& set) {
  static std::map<Set, std::string> files;
  auto it = files.find(set);
  if (it == files.end()) {
    const Method4Run r = method4({{1, set}}, "", "");
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    it = files.emplace(set, r.point_file).first;
  }
  return it->second;
}

TEST(BatchMethods, BestSetsAreScoredAgainstTheTwinAndTheLastSetsOutputRemains) {
  const std::string& twin = point_file_of(kKnown);
  const std::vector<DatedValues> observed = dated_file(twin);
  ASSERT_EQ(observed.size(), 181u);  // one record a day of the half year
  ASSERT_EQ(observed.front().day, 1);

  const Method4Run both = method4({{17, kKnown}, {42, kOther}}, twin);
  ASSERT_EQ(both.result.status, 0) << both.result.err;
  EXPECT_EQ(runs_shown(both.result.out), (std::vector<int>{17, 42}));

  // The known set reproduces the observations exactly; the other set does not.
  ASSERT_EQ(both.objf.size(), 2u);
  const RunRecord known = run_record(both.objf[0]);
  const RunRecord other = run_record(both.objf[1]);
  EXPECT_EQ(known.number, 17);
  EXPECT_EQ(other.number, 42);
  ASSERT_EQ(known.values.size(), 2u);
  ASSERT_EQ(other.values.size(), 2u);
  EXPECT_EQ(known.values[0], 0.0);
  EXPECT_EQ(known.values[1], 0.0);
  EXPECT_GT(other.values[0], 0.0);
  EXPECT_GT(other.values[1], 0.0);

  // One response record per set: the mean flow of the set's point file; the known set's is
  // the mean of the observed flows.
  ASSERT_EQ(both.respons.size(), 2u);
  const RunRecord known_response = run_record(both.respons[0]);
  EXPECT_EQ(known_response.number, 17);
  EXPECT_EQ(run_record(both.respons[1]).number, 42);
  double flow_sum = 0.0;
  for (const DatedValues& d : observed) flow_sum += d.values.at(0);
  ASSERT_EQ(known_response.values.size(), 1u);
  EXPECT_NEAR(known_response.values[0], flow_sum / 181.0, 1e-5 * flow_sum / 181.0);
  EXPECT_GT(flow_sum, 0.0);

  // The report holds the batch header.
  ASSERT_GE(both.report.size(), 2u);
  EXPECT_EQ(both.report[0], "          BATCH RUNS ");
  EXPECT_EQ(both.report[1], std::string(10, ' ') + std::string(46, '='));

  // The files left are those of the last set, as a run of that set alone writes them.
  const Method4Run alone = method4({{42, kOther}}, twin);
  ASSERT_EQ(alone.result.status, 0) << alone.result.err;
  ASSERT_EQ(alone.objf.size(), 1u);
  EXPECT_EQ(alone.objf[0], both.objf[1]);
  ASSERT_GE(alone.outputs.count("output.std"), 1u);
  testing::expect_same_files(both.outputs, alone.outputs, "the last set's run alone");
  EXPECT_NE(both.point_file, twin);
}

// From its third run on, a method takes the input files from memory instead of the disk: the
// third set's scores and files are those of a run of it alone, which reads every file.
TEST(BatchMethods, ARunFromKeptInputWritesWhatARunReadingTheDiskWrites) {
  const std::string& twin = point_file_of(kKnown);
  const Method4Run three = method4({{1, kKnown}, {2, kThird}, {3, kOther}}, twin);
  ASSERT_EQ(three.result.status, 0) << three.result.err;
  EXPECT_EQ(runs_shown(three.result.out), (std::vector<int>{1, 2, 3}));
  const Method4Run alone = method4({{3, kOther}}, twin);
  ASSERT_EQ(alone.result.status, 0) << alone.result.err;
  ASSERT_EQ(three.objf.size(), 3u);
  ASSERT_EQ(alone.objf.size(), 1u);
  EXPECT_EQ(three.objf[2], alone.objf[0]);
  ASSERT_EQ(three.respons.size(), 3u);
  ASSERT_EQ(alone.respons.size(), 1u);
  EXPECT_EQ(three.respons[2], alone.respons[0]);
  EXPECT_EQ(three.point_file, alone.point_file);
  testing::expect_same_files(three.outputs, alone.outputs, "the third set's run alone");
}

TEST(BatchMethods, GoodSetsGiveTheExtremesOfTheirSeparateRuns) {
  const std::vector<Set> sets = {kOther, kKnown, kThird};
  std::vector<std::vector<DatedValues>> separate;
  for (const Set& set : sets) separate.push_back(dated_file(point_file_of(set)));

  testing::TempBasinDir dir;
  // Flow and the nitrate concentration at the outlet.
  twin_basin(dir, 5, "  1  1  0  1   1.000\n  5  1  0  1   1.000\n");
  dir.write("obs1.dat", point_file_of(kKnown));
  // The leading numbers of goodpar.out are not the run numbers.
  dir.write("goodpar.out", set_line(7, sets[0]) + set_line(7, sets[1]) + set_line(99, sets[2]));
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(runs_shown(r.out), (std::vector<int>{1, 2, 3}));

  const std::vector<std::string> objf = testing::file_lines("batchobjf.out");
  ASSERT_EQ(objf.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const RunRecord rec = run_record(objf[static_cast<std::size_t>(k)]);
    EXPECT_EQ(rec.number, k + 1);
    // The known set, second, reproduces the observations.
    if (k == 1) EXPECT_EQ(rec.values, (std::vector<double>{0.0, 0.0}));
  }

  // Per record of the point files: the date, and per objective (columns 1 and 5) the
  // smallest and the largest value of the three runs, as they were written.
  const std::vector<DatedValues> minval = dated_file(testing::file_text("minval.out"));
  const std::vector<DatedValues> maxval = dated_file(testing::file_text("maxval.out"));
  ASSERT_EQ(minval.size(), separate[0].size());
  ASSERT_EQ(maxval.size(), separate[0].size());
  bool ranges = false;  // some date where the runs differ
  for (std::size_t i = 0; i < minval.size(); ++i) {
    SCOPED_TRACE(i);
    const DatedValues& first = separate[0][i];
    for (const DatedValues* line : {&minval[i], &maxval[i]}) {
      EXPECT_EQ(line->year, first.year);
      EXPECT_EQ(line->day, first.day);
      EXPECT_EQ(line->hour, 0);
      ASSERT_EQ(line->values.size(), 2u);
    }
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t column = k == 0 ? 0 : 4;
      double lo = first.values.at(column), hi = lo;
      for (const std::vector<DatedValues>& run : separate) {
        ASSERT_EQ(run[i].day, first.day);
        lo = std::min(lo, run[i].values.at(column));
        hi = std::max(hi, run[i].values.at(column));
      }
      EXPECT_EQ(minval[i].values[k], lo) << "objective " << k + 1;
      EXPECT_EQ(maxval[i].values[k], hi) << "objective " << k + 1;
      ranges = ranges || lo < hi;
    }
  }
  EXPECT_TRUE(ranges);
}

// Sets written by hand: a last field that ends the line early is read as its columns padded
// with blanks, and blank lines after the last set (an editor's last line, spaces, tabs, the
// empty lines of a file with CR LF line ends) are passed over. Each file of sets gives, byte
// for byte, the results of the same sets written in whole 12-column fields.
TEST(BatchMethods, HandWrittenSetsRunAsTheSetsInWholeFields) {
  struct Case {
    const char* what;
    std::string sets;  // kKnown numbered 1, then kOther numbered 2
  };
  const std::string whole = set_line(1, kKnown) + set_line(2, kOther);
  const Case cases[] = {
      {"short last fields",
       "    1   -10.00000     0.90000 1.0\n"
       "    2    15.00000     0.05000 6.0\n"},
      {"last fields of two and eleven columns, one with an exponent",
       "    1   -10.00000    0.90000 1.\n"
       "    2    15.00000     0.05000 6.00000E+0\n"},
      {"short last fields followed by blanks and a tab",
       "    1   -10.00000     0.90000 1.0   \n"
       "    2    15.00000     0.05000    6.0 \t\n"},
      {"a blank line at the end", whole + "\n"},
      {"blank lines, blanks and a tab at the end", whole + "\n   \n\t\n\n"},
      {"short last fields, CR LF line ends and an empty line at the end",
       "    1   -10.00000     0.90000 1.0\r\n"
       "    2    15.00000     0.05000 6.0\r\n\r\n"},
  };
  struct Method {
    int method;
    const char* set_file;
    std::vector<const char*> results;
  };
  const Method methods[] = {
      {4, "bestpar.out", {"objf.out", "respons.out", "autocal1.out"}},
      {5,
       "goodpar.out",
       {"batchobjf.out", "batchrespons.out", "minval.out", "maxval.out", "autocal1.out"}},
  };
  const std::string& twin = point_file_of(kKnown);
  for (const Method& m : methods) {
    SCOPED_TRACE("method " + std::to_string(m.method));
    const auto run = [&](const std::string& sets) {
      testing::TempBasinDir dir;
      twin_basin(dir, m.method, kTwinObjectives);
      dir.write("obs1.dat", twin);
      dir.write(m.set_file, sets);
      const testing::RunResult r = testing::run_program();
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(runs_shown(r.out), (std::vector<int>{1, 2}));
      std::map<std::string, std::string> files;
      for (const char* name : m.results) files[name] = testing::file_text(name);
      if (m.method == 4)
        for (const auto& [name, text] : testing::run_outputs()) files[name] = text;
      return files;
    };
    const std::map<std::string, std::string> expected = run(whole);
    // The whole fields read as written: the known set, first, reproduces the observations.
    const std::string& scores = expected.at(m.results[0]);
    const RunRecord first = run_record(scores.substr(0, scores.find('\n')));
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.values, (std::vector<double>{0.0, 0.0}));
    for (const char* name : m.results) EXPECT_FALSE(expected.at(name).empty()) << name;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::map<std::string, std::string> got = run(c.sets);
      ASSERT_EQ(got.size(), expected.size());
      for (const auto& [name, text] : expected)
        EXPECT_TRUE(got.at(name) == text) << name << " differs from that of the whole fields";
    }
  }
}

TEST(BatchMethods, AUnitListOutsideTheBasinStopsMethodFour) {
  struct Case {
    const char* units;    // the HRU list of the second parameter (line 4)
    const char* columns;  // where the bad number stands
    const char* found;
  };
  const Case cases[] = {
      {"    1    4   14", "columns 11-15", "14"},  // the basin has 13 HRUs
      {"    1    0   13", "columns 6-10", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    testing::TempBasinDir dir;
    twin_basin(dir, 4, kTwinObjectives, changepar_text(c.units));
    dir.write("bestpar.out", set_line(1, kKnown));
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("vorn2003: changepar.dat line 4, ") + c.columns +
                         ": expected an HRU number of 1 to 13 (the HRUs of the basin) for "
                         "parameter code 1 of line 3, found \"" +
                         c.found + "\"\n");
    // It stopped before the first run, before any file was written.
    EXPECT_TRUE(runs_shown(r.out).empty());
    EXPECT_FALSE(fs::exists("autocal1.out"));
    EXPECT_FALSE(fs::exists("output.std"));
  }
}

// An objective whose observed dates all lie outside the simulated period (the observation
// point's series is of 2002, the twin basin runs in 2001) would score 0, a perfect fit, in
// every run: the method stops before the normal run, naming the objmet.dat line, the observed
// file and the dates the point file gets, and writes nothing.
TEST(BatchMethods, AnObjectiveWithoutObservationsStopsBeforeAnyRun) {
  struct Case {
    int method;
    const char* set_file;
    const char* objective_file;
  };
  for (const Case& c : {Case{4, "bestpar.out", "objf.out"}, Case{5, "goodpar.out",
                                                              "batchobjf.out"}}) {
    SCOPED_TRACE(c.method);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method, "  1  1  0  1   1.000\n  1  8  0  1   1.000\n");
    dir.write(c.set_file, set_line(1, kKnown) + set_line(2, kOther));
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(runs_shown(r.out).empty());
    EXPECT_EQ(r.err,
              "vorn2003: objmet.dat line 1: objective function 1 has no observation on a "
              "simulated date: the observed file obs1.dat, named on basin.fig line 30, holds no "
              "value of 0 or more in column 1 on a date of the point file autocal1.out, which "
              "the run fills with daily records (hour 0) of year 2001 day 1 to year 2001 day "
              "181; expected observations on dates of the simulated period, as a function "
              "without pairs would score 0, a perfect fit\n");
    EXPECT_FALSE(fs::exists(c.objective_file));
    EXPECT_FALSE(fs::exists("output.std"));
  }
}

// A control file that stops methods 4 and 5 at their start (here an objective type beyond 9)
// leaves the result files of an earlier method as they were: respons.out may hold a finished
// Sunglasses search, batchobjf.out and minval.out method 3's reruns.
TEST(BatchMethods, AControlThatStopsTheMethodLeavesEarlierResultsWhole) {
  struct Case {
    int method;
    const char* set_file;
    std::vector<const char*> results;
  };
  const Case cases[] = {
      {4, "bestpar.out", {"objf.out", "respons.out"}},
      {5, "goodpar.out",
       {"batchobjf.out", "batchpar.out", "batchrespons.out", "minval.out", "maxval.out"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method, "  1  1  0  1   1.000\n  1 12  0  1   1.000\n");
    dir.write(c.set_file, set_line(1, kKnown));
    const std::string earlier = set_line(7, kOther);
    for (const char* name : c.results) dir.write(name, earlier);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("objmet.dat line 2"), std::string::npos) << r.err;
    EXPECT_TRUE(runs_shown(r.out).empty());
    for (const char* name : c.results) EXPECT_EQ(testing::file_text(name), earlier) << name;
  }
}

// A changepar.dat line that changes nothing (a code without a basin-wide row, a change method
// of 0) is told on the error stream and in the report of the batch methods, by its line and
// code (the batch methods read no names), and the runs go on.
TEST(BatchMethods, ParametersThatChangeNothingAreWarnedOfOnce) {
  testing::TempBasinDir dir;
  twin_basin(dir, 5, "",
             "title\n"
             "   0.00000  10.00000   29    1    0NOROW\n"
             "   0.00000  10.00000   33    0    0SURLAG\n");
  dir.write("goodpar.out", set_line(1, {1.0, 2.0}) + set_line(2, {3.0, 4.0}));
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(runs_shown(r.out), (std::vector<int>{1, 2}));
  const std::string first = "changepar.dat line 2: parameter code 29 changes nothing: code 29 "
                            "names no basin-wide value (the basin codes are 1 to 17, 30, 31 and "
                            "33 to 43)";
  const std::string second = "changepar.dat line 3: parameter code 33 changes nothing: change "
                             "method 0 is none of 1 (replace), 2 (add) and 3 (percent change): "
                             "the values are only kept within the bounds of code 33";
  EXPECT_EQ(r.err, "vorn2003: warning: " + first + "\nvorn2003: warning: " + second + "\n");
  const std::vector<std::string> report = testing::file_lines("fort.18011");
  EXPECT_EQ(std::count(report.begin(), report.end(), " WARNING: " + first), 1);
  EXPECT_EQ(std::count(report.begin(), report.end(), " WARNING: " + second), 1);
}

}  // namespace
}  // namespace vorn
