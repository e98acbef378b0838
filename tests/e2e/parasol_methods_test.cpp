// Methods 2, 3 and 6 as a user runs them, on a twin basin: the example basin over half a
// year, observed at its outlet by the flows a run with known parameter values wrote, each
// day's flow made 5 % larger or smaller in turn (so that no set fits exactly and the
// criterion's smallest value is positive, while the best fit stays at the known values).
// Method 2 searches two parameters (the curve number of every HRU by percent and their
// baseflow recession constant), selects the good sets and reruns the best; method 3 also
// reruns the good sets and keeps per date the extremes of their series; method 6 selects
// again from the runs method 2 left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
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
using testing::DatedValues;
using testing::RunRecord;
using testing::dated_file;
using testing::run_record;
using testing::run_records;
using testing::runs_shown;
using testing::set_line;

using testing::kTwinChangepar;
using testing::kTwinTruth;
using Set = std::vector<double>;
const Set kLower = {-25.0, 0.01};
const Set kUpper = {25.0, 1.0};

// The flow at the outlet (SSQ), the criterion's only objective; the nitrate concentration
// there (SSQ), scored and ranged but outside the criterion.
const char* const kObjectives = "  1  1  0  1   1.000\n  5  1  0  1   1.000\n";
// The mean flow at the outlet.
const char* const kResponses = "  1  1  0  1   0.000\n";

// The search controls, one value a line as users write them.
struct Controls {
  int max_trials = 150;
  int stop_loops = 3;
  double stop_fraction = 0.001;
  int complexes = 2;
  int seed = 2003;
  int method = 1;  // chi-square
  int level = 2;   // 95 %
  int criterion = 1;
  int intervals = 5;

  std::string text() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%d  | maximum number of trials\n%d  | loops\n%g  | change\n%d  | complexes\n"
                  "%d  | seed\nnot read\nnot read\n0  | steps\n%d  | method\n%d  | level\n"
                  "%d  | objectives in the criterion\n%d  | intervals\n",
                  max_trials, stop_loops, stop_fraction, complexes, seed, method, level,
                  criterion, intervals);
    return buf;
  }
};

// The example basin over the first half of 2001 with method `method`, the observation point
// at the outlet, and the control files of this test.
void twin_basin(const testing::TempBasinDir& dir, int method,
                const std::string& objectives = kObjectives) {
  testing::write_twin_basin(dir, method, kTwinChangepar, objectives, kResponses);
}

// The point file that a method-4 run of `bestpar` (its records as given) leaves: the series
// of its last set (unscored: the observed series may not be there yet).
std::string point_file_of_sets(const std::string& bestpar) {
  testing::TempBasinDir dir;
  twin_basin(dir, 4, "");
  dir.write("bestpar.out", bestpar);
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 0) << r.err;
  return testing::file_text("autocal1.out");
}

// The observed series: the known set's flows, day by day 5 % above and below.
const std::string& observed_series() {
  static const std::string observed = [] {
    return testing::observed_from(point_file_of_sets(set_line(1, kTwinTruth)));
  }();
  return observed;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The files of a search and its analysis, and of method 3's reruns.
const char* const kSearchFiles[] = {
    "parasolout.out", "sceobjf.out",  "scepar.out",  "sceresponse.out", "scegoc.out",
    "sceparobj.dat",  "goodpar.out",  "uncobjf.out", "uncresponse.out", "bestpar.out",
    "autocal1.out",   "minval.out",   "maxval.out",  "batchobjf.out",   "batchpar.out",
    "batchrespons.out", "batchout.dat", "test.out"};

struct MethodRun {
  testing::RunResult result;
  std::map<std::string, std::string> files;  // those of kSearchFiles the run left
};

MethodRun run_search(int method, const Controls& controls) {
  testing::TempBasinDir dir;
  twin_basin(dir, method);
  dir.write("obs1.dat", observed_series());
  dir.write("parasolin.dat", controls.text());
  if (method == 3) dir.write("batchin.dat", "not read\n");
  MethodRun run;
  run.result = testing::run_program();
  for (const char* name : kSearchFiles)
    if (fs::exists(name)) run.files[name] = testing::file_text(name);
  return run;
}

// Method 2 with the controls above, once per process: several tests look at it.
const MethodRun& method2() {
  static const MethodRun run = run_search(2, Controls{});
  return run;
}

// The lines of a file a run left.
std::vector<std::string> lines_of(const MethodRun& run, const std::string& name) {
  std::vector<std::string> lines;
  const std::string& text = run.files.at(name);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}
std::vector<RunRecord> records_of(const MethodRun& run, const std::string& name,
                                  std::size_t leading = 1) {
  std::vector<RunRecord> records;
  for (const std::string& line : lines_of(run, name)) records.push_back(run_record(line, leading));
  return records;
}

// The chi-square quantile of 95 % with 2 degrees of freedom: -2 ln(0.05).
const double kQuantile95Of2 = -2.0 * std::log(0.05);

TEST(ParasolMethods, MethodTwoFindsTheTwinsParametersAndRerunsTheBest) {
  const MethodRun& run = method2();
  ASSERT_EQ(run.result.status, 0) << run.result.err;

  // The console: the method's lines around the runs 1 to R, then the best run once more.
  const std::string& out = run.result.out;
  EXPECT_NE(out.find("  starting PARASOL method...\n"), std::string::npos);
  EXPECT_NE(out.find("  ENTER THE SCEIN SUBROUTINE --- \n"), std::string::npos);
  EXPECT_NE(out.find(" ParaSol is rerunning the best parameter set\n"), std::string::npos);
  ASSERT_GE(out.size(), 27u);
  EXPECT_EQ(out.substr(out.size() - 27), " PARASOL method completed!\n");
  const std::vector<int> shown = runs_shown(out);
  ASSERT_GE(shown.size(), 2u);
  const int runs = static_cast<int>(shown.size()) - 1;
  // The trial limit stops the search after at most one refresh (3 runs) and one evolution
  // step (4 runs) beyond it; a stalled criterion stops it earlier.
  EXPECT_LE(runs, 150 + 3 + 4);
  for (int k = 0; k < runs; ++k) EXPECT_EQ(shown[static_cast<std::size_t>(k)], k + 1);

  // One record per run in each run file, run 0 (the normal run) first in the objectives'.
  const std::vector<RunRecord> objf = records_of(run, "sceobjf.out");
  const std::vector<RunRecord> par = records_of(run, "scepar.out");
  const std::vector<RunRecord> resp = records_of(run, "sceresponse.out");
  const std::vector<RunRecord> goc = records_of(run, "scegoc.out");
  ASSERT_EQ(objf.size(), static_cast<std::size_t>(runs + 1));
  ASSERT_EQ(par.size(), static_cast<std::size_t>(runs));
  ASSERT_EQ(resp.size(), static_cast<std::size_t>(runs));
  ASSERT_EQ(goc.size(), static_cast<std::size_t>(runs + 1));
  for (int r = 0; r <= runs; ++r) {
    const auto i = static_cast<std::size_t>(r);
    EXPECT_EQ(objf[i].number, r);
    EXPECT_EQ(goc[i].number, r);
    ASSERT_EQ(objf[i].values.size(), 2u);
    if (r == 0) continue;
    EXPECT_EQ(par[i - 1].number, r);
    EXPECT_EQ(resp[i - 1].number, r);
    ASSERT_EQ(par[i - 1].values.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
      EXPECT_GE(par[i - 1].values[j], kLower[j]) << "run " << r;
      EXPECT_LE(par[i - 1].values[j], kUpper[j]) << "run " << r;
    }
  }

  // The best set: the run of the smallest flow objective (the criterion's only one), whose
  // parameters lie near the known ones.
  const std::vector<RunRecord> best = records_of(run, "bestpar.out");
  ASSERT_EQ(best.size(), 1u);  // the chi-square analysis rewrites it
  const int b = best[0].number;
  ASSERT_GE(b, 1);
  ASSERT_LE(b, runs);
  EXPECT_EQ(best[0].text, par[static_cast<std::size_t>(b - 1)].text);
  double smallest = objf[1].values[0];
  for (int r = 1; r <= runs; ++r)
    smallest = std::min(smallest, objf[static_cast<std::size_t>(r)].values[0]);
  EXPECT_EQ(objf[static_cast<std::size_t>(b)].values[0], smallest);
  EXPECT_GT(smallest, 0.0);
  // Curve numbers 1 % apart change the fit several times more than the alternation does;
  // the recession constant moves the flows little above 0.2.
  EXPECT_NEAR(best[0].values[0], kTwinTruth[0], 0.5);
  EXPECT_NEAR(best[0].values[1], kTwinTruth[1], 0.25);

  // The good sets: by the chi-square rule, every run whose criterion is within 1 % of
  // Cmin (1 + Q / (N - P)), N = 181 observed days, P = 2 parameters. With the flow alone in
  // the criterion, C / Cmin is the flow objective over its smallest value. Runs within a
  // hair of the limit (the criteria are read back to five digits) are left out of the check.
  const double limit = 1.01 * (1.0 + kQuantile95Of2 / (181.0 - 2.0));
  std::set<int> good;
  for (const RunRecord& g : records_of(run, "goodpar.out")) {
    good.insert(g.number);
    ASSERT_GE(g.number, 1);
    ASSERT_LE(g.number, runs);
    EXPECT_EQ(g.text, par[static_cast<std::size_t>(g.number - 1)].text);
  }
  EXPECT_EQ(good.count(b), 1u);
  for (int r = 1; r <= runs; ++r) {
    const double ratio = objf[static_cast<std::size_t>(r)].values[0] / smallest;
    if (std::fabs(ratio - limit) < 1e-4 * limit) continue;
    EXPECT_EQ(good.count(r), ratio < limit ? 1u : 0u) << "run " << r << ", ratio " << ratio;
  }
  EXPECT_EQ(lines_of(run, "uncobjf.out").size(), good.size());
  EXPECT_EQ(lines_of(run, "uncresponse.out").size(), good.size());

  const std::vector<std::string> report = lines_of(run, "parasolout.out");
  const auto ended = std::find(report.begin(), report.end(),
                               " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  ASSERT_NE(ended, report.end());
  EXPECT_EQ(*(ended - 1), "");
  EXPECT_EQ(*(ended + 1), "");
  EXPECT_TRUE(has_line(report, " Results using Xi squared statistics"));

  // The best set's rerun is the last simulation: the point file is that of the set alone.
  EXPECT_TRUE(run.files.at("autocal1.out") ==
              point_file_of_sets(lines_of(run, "bestpar.out").at(0) + "\n"));
  // Method 2 touches none of method 3's files.
  for (const char* name : {"minval.out", "maxval.out", "batchobjf.out", "batchout.dat"})
    EXPECT_EQ(run.files.count(name), 0u) << name;
}

TEST(ParasolMethods, MethodThreeSearchesAsMethodTwoAndRangesTheGoodSetsSeries) {
  const MethodRun& two = method2();
  ASSERT_EQ(two.result.status, 0) << two.result.err;
  const MethodRun three = run_search(3, Controls{});
  ASSERT_EQ(three.result.status, 0) << three.result.err;

  // The same seed gives the same search: the same run files, the same selection.
  for (const char* name : {"sceobjf.out", "scepar.out", "sceresponse.out", "scegoc.out",
                           "sceparobj.dat", "goodpar.out", "uncobjf.out", "bestpar.out"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(three.files.count(name), 1u);
    EXPECT_TRUE(three.files.at(name) == two.files.at(name));
  }

  // Then one rerun per good set, numbered from 1, and the best set's rerun.
  const std::vector<RunRecord> good = records_of(three, "goodpar.out");
  const int searched = static_cast<int>(records_of(three, "scepar.out").size());
  const std::string& out = three.result.out;
  const std::size_t reruns = out.find(" start rerunning goodpar.out parameter sets....\n");
  ASSERT_NE(reruns, std::string::npos);
  const std::vector<int> shown = runs_shown(out.substr(reruns));
  ASSERT_EQ(shown.size(), good.size() + 1);
  for (std::size_t k = 0; k < good.size(); ++k) EXPECT_EQ(shown[k], static_cast<int>(k + 1));
  const std::vector<RunRecord> best = records_of(three, "bestpar.out");
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(shown.back(), best[0].number);
  EXPECT_EQ(runs_shown(out.substr(0, reruns)).size(), static_cast<std::size_t>(searched));

  // Each good set scores again what it scored in the search (its values now read to five
  // digits).
  const std::vector<RunRecord> batch = records_of(three, "batchobjf.out");
  const std::vector<RunRecord> selected = records_of(three, "uncobjf.out");
  ASSERT_EQ(batch.size(), good.size());
  ASSERT_EQ(selected.size(), good.size());
  for (std::size_t k = 0; k < good.size(); ++k) {
    EXPECT_EQ(batch[k].number, static_cast<int>(k + 1));
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(batch[k].values[i], selected[k].values[i], 0.02 * selected[k].values[i]);
  }
  EXPECT_EQ(lines_of(three, "batchrespons.out").size(), good.size());
  EXPECT_EQ(three.files.at("batchout.dat"), "");
  EXPECT_EQ(three.files.at("batchpar.out"), "");

  // Per date, the flow and the nitrate concentration of every good set lie between
  // minval.out and maxval.out; the best set is one of them, and its series is what the
  // point file holds after its final rerun.
  bool best_is_good = false;
  for (const RunRecord& g : good) best_is_good = best_is_good || g.text == best[0].text;
  EXPECT_TRUE(best_is_good);
  const std::vector<DatedValues> lows = dated_file(three.files.at("minval.out"), 10);
  const std::vector<DatedValues> highs = dated_file(three.files.at("maxval.out"), 10);
  const std::vector<DatedValues> point = dated_file(three.files.at("autocal1.out"), 11);
  ASSERT_EQ(point.size(), 181u);
  ASSERT_EQ(lows.size(), point.size());
  ASSERT_EQ(highs.size(), point.size());
  bool spread = false;
  for (std::size_t d = 0; d < point.size(); ++d) {
    SCOPED_TRACE(d);
    for (const DatedValues* line : {&lows[d], &highs[d]}) {
      EXPECT_EQ(line->year, point[d].year);
      EXPECT_EQ(line->day, point[d].day);
      ASSERT_EQ(line->values.size(), 2u);
    }
    const double series[] = {point[d].values.at(0), point[d].values.at(4)};
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_LE(lows[d].values[i], series[i]);
      EXPECT_GE(highs[d].values[i], series[i]);
      spread = spread || lows[d].values[i] < highs[d].values[i];
    }
  }
  EXPECT_EQ(spread, good.size() > 1);
}

// Method 6 over the run files of method 2, in a directory that holds nothing else of it.
struct RerunOfAnalysis {
  testing::RunResult result;
  std::map<std::string, std::string> files;
  std::vector<std::string> report;
};
RerunOfAnalysis method6(const testing::TempBasinDir& dir, const Controls& controls) {
  dir.write("parasolin.dat", controls.text());
  RerunOfAnalysis r;
  r.result = testing::run_program();
  for (const char* name : kSearchFiles)
    if (fs::exists(name)) r.files[name] = testing::file_text(name);
  r.report = testing::file_lines("parasolout2.out");
  return r;
}

TEST(ParasolMethods, MethodSixSelectsAgainFromTheStoredRuns) {
  const MethodRun& two = method2();
  ASSERT_EQ(two.result.status, 0) << two.result.err;
  testing::TempBasinDir dir;
  twin_basin(dir, 6);
  dir.write("obs1.dat", observed_series());
  for (const char* name : {"sceobjf.out", "scepar.out", "sceresponse.out", "parasolout.out",
                           "scegoc.out"})
    dir.write(name, two.files.at(name));

  // The same options: the same selection, limit and best run; the search's report stays.
  const RerunOfAnalysis same = method6(dir, Controls{});
  ASSERT_EQ(same.result.status, 0) << same.result.err;
  EXPECT_NE(same.result.out.find(" rerun uncertainty analysis\n"), std::string::npos);
  EXPECT_TRUE(runs_shown(same.result.out).empty());  // no model run but the normal one
  for (const char* name : {"goodpar.out", "uncobjf.out", "uncresponse.out", "sceparobj.dat",
                           "bestpar.out", "parasolout.out", "scegoc.out", "sceobjf.out"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(same.files.at(name) == two.files.at(name));
  }
  EXPECT_TRUE(has_line(same.report, " Results using Xi squared statistics"));
  EXPECT_FALSE(has_line(same.report, " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***"));
  EXPECT_FALSE(fs::exists("test.out"));

  // The Bayesian selection of the same runs: the runs within 1 % of the criterion at which
  // the ranked runs' probability first passes 95 %.
  Controls bayes;
  bayes.method = 2;
  bayes.level = 2;
  bayes.intervals = 5;
  const RerunOfAnalysis bayesian = method6(dir, bayes);
  ASSERT_EQ(bayesian.result.status, 0) << bayesian.result.err;
  EXPECT_TRUE(has_line(bayesian.report, " Results using Bayesian statistics"));
  const std::vector<RunRecord> par = run_records("scepar.out");
  const std::vector<RunRecord> criteria = run_records("sceparobj.dat", 2);
  ASSERT_EQ(criteria.size(), par.size());
  const std::vector<RunRecord> ranking = run_records("fort.11111", 2);
  ASSERT_FALSE(ranking.empty());
  for (std::size_t k = 0; k < ranking.size(); ++k) {
    EXPECT_EQ(ranking[k].number, static_cast<int>(k + 1));
    if (k > 0) EXPECT_LE(ranking[k - 1].values[0], ranking[k].values[0]);
  }
  const double limit = ranking.back().values[0];
  std::set<int> good;
  for (const RunRecord& g : run_records("goodpar.out")) {
    good.insert(g.number);
    EXPECT_EQ(g.text, par.at(static_cast<std::size_t>(g.number - 1)).text);
  }
  EXPECT_FALSE(good.empty());
  for (const RunRecord& c : criteria) {
    const double ratio = c.values.back() / limit;
    if (std::fabs(ratio - 1.01) < 1e-4) continue;
    EXPECT_EQ(good.count(c.number), ratio < 1.01 ? 1u : 0u) << "run " << c.number;
  }
  // The search's report is still the search's.
  EXPECT_TRUE(testing::file_text("parasolout.out") == two.files.at("parasolout.out"));
}

// A complex count of 0 is found before the normal run; the stop names the file and the
// error, and the report of a finished search, like every other file, stays as it was.
TEST(ParasolMethods, NoComplexEndsTheMethodBeforeItsSearch) {
  testing::TempBasinDir dir;
  twin_basin(dir, 2);
  dir.write("obs1.dat", observed_series());
  Controls controls;
  controls.complexes = 0;
  dir.write("parasolin.dat", controls.text());
  dir.write("parasolout.out", "the report of a finished search\n");
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vorn2003: parasolin.dat: 1 input error in the controls of method 2 (ParaSol), which "
            "ends without its search: **ERROR** NUMBER OF COMPLEXES IN INITIAL POPULATION 0 IS "
            "NOT A VALID CHOICE (parasolin.dat line 4: 1 to 1319)\n");
  EXPECT_TRUE(runs_shown(r.out).empty());
  EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
  EXPECT_EQ(r.out.find("PARASOL method completed!"), std::string::npos);
  EXPECT_EQ(testing::file_text("parasolout.out"), "the report of a finished search\n");
  // It stops before it opens any run file.
  for (const char* name : {"sceobjf.out", "scepar.out", "goodpar.out", "bestpar.out"})
    EXPECT_FALSE(fs::exists(name)) << name;
}

// What a method refuses at its start, before the normal run (the observations of the criterion
// after it, before any run of the method's own). The files of an earlier run stand in the
// directory: whatever a method stops on at its start (its control files, bounds,
// observations, batchin.dat, the stored runs of method 6), it stops before it opens any of
// them for writing, and they stay as they were.
TEST(ParasolMethods, InputsAMethodCannotUseStopItAtItsStart) {
  std::string many_objectives;
  for (int i = 0; i < 41; ++i) many_objectives += "  1  1  0  1   1.000\n";
  // The files a method cannot start without are looked for before the normal run.
  const std::string kEarly =
      "; the run stops before its simulation, after which the method would stop on it";
  struct Case {
    const char* what;
    int method;
    std::string objectives;
    std::map<std::string, std::string> files;  // written over the twin basin's
    std::vector<std::string> absent;
    std::string message;
  };
  const Case cases[] = {
      {"no control file",
       2,
       kObjectives,
       {},
       {"parasolin.dat"},
       "parasolin.dat: cannot open file (No such file or directory): expected the search and "
       "uncertainty controls of ParaSol, which method 2 (ParaSol) needs" +
           kEarly},
      {"method 6 without a control file",
       6,
       kObjectives,
       {{"sceobjf.out", "    0 0.10000E+01 0.10000E+01\n"}},
       {"parasolin.dat"},
       "parasolin.dat: cannot open file (No such file or directory): expected the search and "
       "uncertainty controls of ParaSol, which method 6 (rerun of the ParaSol uncertainty "
       "analysis) needs" +
           kEarly},
      {"a short control file",
       2,
       kObjectives,
       {{"parasolin.dat", "100\n3\n0.01\n2\n"}},
       {},
       "parasolin.dat line 5: expected the random seed (an integer), found the end of the "
       "file"},
      {"equal bounds",
       2,
       kObjectives,
       {{"changepar.dat", "title\n   0.30000   0.30000    1    1 9999ALPHA_BF\n"}},
       {},
       "changepar.dat line 2: expected a lower bound below the upper bound, found 0.3 and 0.3: "
       "method 2 (ParaSol) draws the parameter's values between them"},
      {"no observation on a simulated date",
       2,
       kObjectives,
       {{"obs1.dat", " 2002    1  0  0.100E+01\n"}},
       {},
       "objmet.dat line 1: objective function 1 has no observation on a simulated date: the "
       "observed file obs1.dat, named on basin.fig line 30, holds no value of 0 or more in "
       "column 1 on a date of the point file autocal1.out, which the run fills with daily "
       "records (hour 0) of year 2001 day 1 to year 2001 day 181; expected observations on "
       "dates of the simulated period, as a function without pairs would score 0, a perfect "
       "fit"},
      {"method 3 without batchin.dat",
       3,
       kObjectives,
       {},
       {"batchin.dat"},
       "batchin.dat: cannot open file (No such file or directory): expected the parameters of "
       "the reruns of the good parameter sets, which method 3 (ParaSol with reruns of the good "
       "parameter sets) needs" +
           kEarly},
      {"method 3 with 41 objectives",
       3,
       many_objectives,
       {{"batchin.dat", ""}},
       {},
       "objmet.dat line 41: expected at most 40 objective functions, found 41: method 3 "
       "(ParaSol with reruns of the good parameter sets) merges the extremes series of 40 at "
       "most (mn01 to mn40, mx01 to mx40)"},
      // The run files are created empty when missing, so the first record is not there.
      {"method 6 without stored runs",
       6,
       kObjectives,
       {},
       {},
       "sceobjf.out: cannot open file (No such file or directory): expected the objective "
       "values of the runs of an earlier search, which method 6 (rerun of the ParaSol "
       "uncertainty analysis) needs" +
           kEarly},
      {"method 6 over an empty run file",
       6,
       kObjectives,
       {{"sceobjf.out", ""}},
       {},
       "sceobjf.out line 1: expected the record of run 0 (I5,100E12.5), found the end of the "
       "file: method 6 (rerun of the ParaSol uncertainty analysis) analyses the runs an "
       "earlier ParaSol search (method 2 or 3) left in sceobjf.out, scepar.out and "
       "sceresponse.out"},
      {"method 6 on a Bayesian level of 4",
       6,
       kObjectives,
       {{"sceobjf.out", "    0 0.10000E+01 0.10000E+01\n"},
        {"parasolin.dat", "0\n0\n0\n0\n0\n\n\n0\n2\n4\n0\n5\n"}},
       {},
       "parasolin.dat: 1 input error in the controls of method 6 (rerun of the ParaSol "
       "uncertainty analysis), which ends without its analysis: **ERROR** PROBABILITY LEVEL "
       "CODE 4 IS NOT A VALID CHOICE (parasolin.dat line 10: 1 to 3 with the Bayesian method)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method, c.objectives);
    dir.write("obs1.dat", observed_series());
    dir.write("parasolin.dat", Controls{}.text());
    for (const auto& [name, text] : c.files) dir.write(name, text);
    for (const std::string& name : c.absent) fs::remove(name);
    const std::string earlier = set_line(7, kTwinTruth);
    // The earlier results, and for a search the earlier search's run files (method 6 reads
    // them: they are its input).
    std::vector<std::string> kept = {"goodpar.out", "bestpar.out", "sceparobj.dat",
                                     "uncobjf.out", "uncresponse.out", "test.out"};
    if (c.method != 6) kept.insert(kept.end(), {"sceobjf.out", "scepar.out", "sceresponse.out",
                                                "scegoc.out"});
    std::map<std::string, std::string> before;
    for (const std::string& name : kept) {
      dir.write(name, earlier);
      before[name] = earlier;
    }
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn2003: " + c.message + "\n");
    // Everything but what needs the normal run's series is read before that run.
    const std::set<std::string> after_the_normal_run = {"no observation in the criterion"};
    const bool early = after_the_normal_run.count(c.what) == 0;
    EXPECT_EQ(r.out.find(" Execution successfully completed ") != std::string::npos, !early);
    EXPECT_TRUE(runs_shown(r.out).empty());
    for (const auto& [name, text] : before) EXPECT_EQ(testing::file_text(name), text) << name;
    // A stopped method creates no file either.
    if (c.method == 6)
      for (const char* name : {"scepar.out", "sceresponse.out"})
        EXPECT_FALSE(fs::exists(name)) << name;
  }
}

// The run files an earlier search left, of the twin basin's two parameters and two objective
// functions: run 0 and three runs.
const char* const kStoredObjectives =
    "    0 0.10000E+01 0.10000E+01\n"
    "    1 0.40000E+01 0.20000E+01\n"
    "    2 0.20000E+01 0.50000E+01\n"
    "    3 0.80000E+01 0.30000E+01\n";
const char* const kStoredParameters =
    "    1-0.20000E+02 0.50000E+00\n"
    "    2-0.10000E+02 0.30000E+00\n"
    "    3 0.50000E+01 0.90000E+00\n";
const char* const kStoredResponses = "    1 0.10000E+01\n    2 0.20000E+01\n    3 0.30000E+01\n";
const char* const kMethodSix = "method 6 (rerun of the ParaSol uncertainty analysis)";
const std::string kStoredSource =
    std::string(kMethodSix) +
    " analyses the runs an earlier ParaSol search (method 2 or 3) left in sceobjf.out, "
    "scepar.out and sceresponse.out";

// Method 6 over run 0 and three stored runs: the run count is 3 and the flow's minimum is
// that of the three runs (2), not run 0's smaller 1. With the flow alone in the criterion,
// C_r = F_r n / (2 Fmin), n = 181 observed days: 181, 90.5 and 362 (with run 0's minimum they
// would double). Run 2 alone is within 1 % of the limit, and it is the best. The criterion
// does not change with the objective values' scale: values 1e11 times as large (sums of
// squares of loads reach such values) give the same criteria and the same selection.
TEST(ParasolMethods, MethodSixTakesTheMinimaOfTheStoredRunsAfterRunZero) {
  for (const char* exponent : {"+01", "+12"}) {
    SCOPED_TRACE(exponent);
    testing::TempBasinDir dir;
    twin_basin(dir, 6);
    dir.write("obs1.dat", observed_series());
    std::string objectives = kStoredObjectives;
    for (std::size_t at = 0; (at = objectives.find("E+01", at)) != std::string::npos; at += 4)
      objectives.replace(at, 4, std::string("E") + exponent);
    dir.write("sceobjf.out", objectives);
    // The parameter records as the search writes them, "(I5,100E12.5)".
    const std::string second = "    2-0.10000E+02 0.30000E+00\n";
    dir.write("scepar.out", kStoredParameters);
    dir.write("sceresponse.out", kStoredResponses);
    const RerunOfAnalysis r = method6(dir, Controls{});
    ASSERT_EQ(r.result.status, 0) << r.result.err;

    const std::vector<RunRecord> criteria = run_records("sceparobj.dat", 2);
    ASSERT_EQ(criteria.size(), 3u);
    const double expected[] = {181.0, 90.5, 362.0};
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(criteria[k].number, static_cast<int>(k + 1));
      ASSERT_EQ(criteria[k].values.size(), 3u);  // two parameters, the criterion
      EXPECT_EQ(criteria[k].values.back(), expected[k]);
    }
    EXPECT_EQ(testing::file_text("goodpar.out"), second);
    EXPECT_EQ(testing::file_text("bestpar.out"), second);
  }
}

// Stored runs that do not hold what the control files need (they were made with other control
// files, or cut short) stop method 6 naming the file, the line and what was expected, before
// it rewrites any file of the earlier analysis: nothing is read as 0 and selected.
TEST(ParasolMethods, MethodSixStopsOnStoredRunsOfOtherControls) {
  const std::string three_parameters = std::string(kTwinChangepar) +
                                       "   0.01000   1.00000    4    1 9999GWQMN\n";
  const std::string three_objectives = std::string(kObjectives) + "  5  1  1  1   1.000\n";
  struct Case {
    const char* what;
    std::string changepar, objectives;
    std::map<std::string, std::string> files;  // over the stored runs
    std::string message;
  };
  const Case cases[] = {
      {"three parameters over runs of two", three_parameters, kObjectives, {},
       "scepar.out line 1: expected 3 change values after the run number (E12.5 each, from "
       "column 6), one per parameter line of changepar.dat, found 2: " + kStoredSource},
      {"three objective functions over records of two", kTwinChangepar, three_objectives, {},
       "sceobjf.out line 2: expected 3 objective values after the run number (E12.5 each, from "
       "column 6), one per objective function of objmet.dat, found 2: " + kStoredSource},
      {"a parameter record cut short", kTwinChangepar, kObjectives,
       {{"scepar.out", "    1-0.20000E+02 0.50000E+00\n    2-0.10000E+02\n"
                       "    3 0.50000E+01 0.90000E+00\n"}},
       "scepar.out line 2: expected 2 change values after the run number (E12.5 each, from "
       "column 6), one per parameter line of changepar.dat, found 1: " + kStoredSource},
      {"a blank line among the objective records", kTwinChangepar, kObjectives,
       {{"sceobjf.out", "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01\n\n"
                        "    3 0.80000E+01 0.30000E+01\n"}},
       "sceobjf.out line 3: expected 2 objective values after the run number (E12.5 each, from "
       "column 6), one per objective function of objmet.dat, found 0: " + kStoredSource},
      {"a response record cut short", kTwinChangepar, kObjectives,
       {{"sceresponse.out", "    1 0.10000E+01\n    2\n"}},
       "sceresponse.out line 2: expected 1 response value after the run number (E12.5, from "
       "column 6), one per response function of responsmet.dat, found 0: " + kStoredSource},
      {"a parameter value far outside its bounds", kTwinChangepar, kObjectives,
       {{"scepar.out", "    1-0.20000E+02 0.50000E+00\n    2 0.99999E+38 0.30000E+00\n"
                       "    3 0.50000E+01 0.90000E+00\n"}},
       "scepar.out line 2, columns 6-17: change value 1 is 9.9999e+37, outside the bounds -25 "
       "to 25 of changepar.dat line 2: the runs were made with other control files; " +
       kStoredSource},
      {"fewer parameter records than runs", kTwinChangepar, kObjectives,
       {{"scepar.out", "    1-0.20000E+02 0.50000E+00\n    2-0.10000E+02 0.30000E+00\n"}},
       "scepar.out line 3: expected the parameter values of run position 3 (I5,100E12.5), one "
       "record per run of sceobjf.out, found the end of the file: " + kStoredSource},
      {"run 0 alone", kTwinChangepar, kObjectives,
       {{"sceobjf.out", "    0 0.10000E+01 0.10000E+01\n"}, {"scepar.out", ""},
        {"sceresponse.out", ""}},
       "sceobjf.out: no run after the record of run 0, expected one record per run: " +
       kStoredSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, 6, c.changepar, c.objectives, kResponses);
    dir.write("obs1.dat", observed_series());
    dir.write("parasolin.dat", Controls{}.text());
    dir.write("sceobjf.out", kStoredObjectives);
    dir.write("scepar.out", kStoredParameters);
    dir.write("sceresponse.out", kStoredResponses);
    for (const auto& [name, text] : c.files) dir.write(name, text);
    const std::string earlier = set_line(7, kTwinTruth);
    for (const char* name : {"goodpar.out", "bestpar.out", "sceparobj.dat", "uncobjf.out",
                             "uncresponse.out"})
      dir.write(name, earlier);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn2003: " + c.message + "\n");
    for (const char* name : {"goodpar.out", "bestpar.out", "sceparobj.dat", "uncobjf.out",
                             "uncresponse.out"})
      EXPECT_EQ(testing::file_text(name), earlier) << name;
    EXPECT_FALSE(fs::exists("fort.11111"));
  }
}

// A Bayesian interval count beyond 10,000 (an interval table per parameter) stops the method
// naming the control file's line, before any table is made.
TEST(ParasolMethods, BayesianIntervalsBeyondTenThousandStopTheMethod) {
  testing::TempBasinDir dir;
  twin_basin(dir, 6);
  dir.write("obs1.dat", observed_series());
  dir.write("sceobjf.out", kStoredObjectives);
  dir.write("scepar.out", kStoredParameters);
  dir.write("sceresponse.out", kStoredResponses);
  Controls controls;
  controls.method = 2;
  controls.intervals = 2147483647;
  const RerunOfAnalysis r = method6(dir, controls);
  EXPECT_EQ(r.result.status, 1);
  EXPECT_EQ(r.result.err,
            "vorn2003: parasolin.dat: 1 input error in the controls of method 6 (rerun of the "
            "ParaSol uncertainty analysis), which ends without its analysis: **ERROR** NUMBER OF "
            "BAYESIAN INTERVALS 2147483647 IS NOT A VALID CHOICE (parasolin.dat line 12: 1 to "
            "10000 with the Bayesian method)\n");
}

// The note of a value set to its nearer bound in the best set's rerun goes to the report, like
// those of the search's runs, not to a stray fort.18011. The recession constant of the
// groundwater revap (code 3) is replaced by 1.3 to 1.5 in every HRU, above its bound 1:
// every run sets it to 1 and says so.
TEST(ParasolMethods, BoundNotesOfTheBestSetsRerunGoToTheReport) {
  testing::TempBasinDir dir;
  testing::write_twin_basin(dir, 2, "Revap above its bound\n   1.30000   1.50000    3    1 9999REVAP\n",
                            "  1  1  0  1   1.000\n", kResponses);
  dir.write("obs1.dat", observed_series());
  Controls controls;  // one parameter: complexes of 3 points; one complex, 3 runs
  controls.max_trials = 3;
  controls.complexes = 1;
  dir.write("parasolin.dat", controls.text());
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(runs_shown(r.out).size(), 4u);  // three runs and the best set's
  EXPECT_FALSE(fs::exists("fort.18011"));
  const std::vector<std::string> report = testing::file_lines("parasolout.out");
  int notes = 0;
  for (const std::string& line : report)
    notes += line.find("changepar.dat line 2: ") != std::string::npos &&
             line.find("values changed by parameter REVAP (code 3) lay outside 0 to 1 and "
                       "were set to the nearer bound") != std::string::npos;
  EXPECT_EQ(notes, 4);
  ASSERT_FALSE(report.empty());
  EXPECT_NE(report.back().find("REVAP (code 3)"), std::string::npos) << report.back();
}

}  // namespace
}  // namespace vorn
