// The shuffled complex evolution search on analytic bowls over two parameters: the records
// it writes, the ends it takes and the minimum it finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "state/model_state.hpp"
#include "tests/analysis/search_controls.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

// A record "(I5,100E12.5)" of a run file: the run number and its values.
struct RunRecord {
  integer run = 0;
  std::vector<double> values;
};

std::vector<RunRecord> run_records(const std::string& name) {
  std::vector<RunRecord> records;
  for (const std::string& line : testing::file_lines(name)) {
    RunRecord r;
    r.run = std::stoi(line.substr(0, 5));
    for (std::size_t col = 5; col + 12 <= line.size(); col += 12)
      r.values.push_back(std::stod(line.substr(col, 12)));
    records.push_back(r);
  }
  return records;
}

std::size_t count_lines_with(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The number after label on the line of the report that begins with it.
double value_after(const std::vector<std::string>& report, const std::string& label) {
  const auto line = std::find_if(report.begin(), report.end(),
                                 [&](const std::string& l) { return l.starts_with(label); });
  if (line == report.end()) {
    ADD_FAILURE() << "no line " << label;
    return 0.0;
  }
  return std::stod(line->substr(label.size()));
}

// Objective values of a parameter set (x, y), one per objective function.
using Objectives = std::function<std::vector<double>(double x, double y)>;

// Bowls around (3, 1.5) with bottoms 2, 0.5 and 4: the first two make the criterion, the
// third (of function type 1 too) only the report.
constexpr double kX0 = 3.0;
constexpr double kY0 = 1.5;
const std::vector<double> kBottoms = {2.0, 0.5, 4.0};
std::vector<double> bowls(double x, double y) {
  const double d2 = (x - kX0) * (x - kX0) + 4.0 * (y - kY0) * (y - kY0);
  return {kBottoms[0] + d2, kBottoms[1] + 3.0 * d2, kBottoms[2] + 0.5 * d2};
}

// The files of a search in a temporary directory, on the units the driver opens them on;
// the search evaluates a function of (x) in 0..10 and (y) in -5..5, writing the run records
// of an evaluation of the model: the parameter record (runs above 0), then the objective
// record.
struct SearchBench {
  SearchBench() : s(testing::sized_state([](Dimensions&) {})) {
    testing::open_search_files(*s);
    parameters.resize(2);
    parameters[0].lower = 0.0;
    parameters[0].upper = 10.0;
    parameters[1].lower = -5.0;
    parameters[1].upper = 5.0;
  }

  // Runs the search over objective functions of function type 1, one per observation
  // count; run 0 scores run0_values. The files are closed afterwards; raised tells the
  // floating-point exceptions a run would have stopped at.
  double search(SearchControls& c, const Objectives& f, const std::vector<double>& run0_values) {
    const SearchEvaluation evaluate = [&](std::span<const double> set, integer run,
                                          std::span<double> values) {
      ++evaluations;
      if (run > 0) write_set_record(s->units.out(kParameterRecordUnit), run, set);
      const std::vector<double> v = run == 0 ? run0_values : f(set[0], set[1]);
      std::copy(v.begin(), v.end(), values.begin());
      write_set_record(s->units.out(kObjectiveRecordUnit), run, values);
    };
    objectives.assign(counts.size(), ObjectiveEntry{});
    for (ObjectiveEntry& e : objectives) e.function_type = 1;
    SearchInputs in;
    in.parameters = parameters;
    in.objectives = objectives;
    in.observation_counts = counts;
    in.variances = variances;
    fmin.assign(objectives.size(), -1.0);
    ::testing::internal::CaptureStdout();
    double best = 0.0;
    const testing::TrappedFlags flags;
    const auto finish = [&] {
      raised = testing::TrappedFlags::raised();
      console = ::testing::internal::GetCapturedStdout();
      s->units.close_all();
    };
    try {
      best = parasolopt(*s, c, in, evaluate, kept, fmin, trials);
    } catch (...) {
      finish();
      throw;
    }
    finish();
    return best;
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
  std::vector<ParameterEntry> parameters;
  std::vector<ObjectiveEntry> objectives;
  std::vector<integer> counts = {10, 20, 8};
  std::vector<double> variances = {5.0, 2.0, 4.0};
  UncertaintyKept kept;
  std::vector<double> fmin;
  integer trials = -1;
  int evaluations = 0;
  std::string console;
  std::string raised;
};

SearchControls search_controls() { return testing::two_complex_controls(); }

const std::vector<double> kRun0 = {60.0, 150.0, 40.0};

TEST(Search, FindsTheBottomOfABowlAndRecordsEveryRun) {
  SearchBench b;
  SearchControls c = search_controls();
  const double best = b.search(c, bowls, kRun0);

  EXPECT_STREQ(b.raised.c_str(), "");
  EXPECT_EQ(c.cal_population_size, 10);
  EXPECT_EQ(b.evaluations, b.trials + 1);  // run 0 and the trials
  EXPECT_LT(b.trials, c.cal_max_trials);   // the criterion test ended it

  // One best set, at the bottom.
  const std::vector<RunRecord> bestpar = run_records("bestpar.out");
  ASSERT_EQ(bestpar.size(), 1u);
  ASSERT_EQ(bestpar[0].values.size(), 2u);
  EXPECT_NEAR(bestpar[0].values[0], kX0, 0.05);
  EXPECT_NEAR(bestpar[0].values[1], kY0, 0.025);
  // Every objective's best value is its bottom, that of the one outside the criterion too.
  ASSERT_EQ(b.fmin.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(b.fmin[k], kBottoms[k], 0.01) << k;
  // At the bottom the criterion is (sum of Fmin / n) x (sum of n / 2).
  EXPECT_NEAR(best, (2.0 / 10 + 0.5 / 20) * (10 + 20) / 2.0, 0.02);

  // The best set is the set of its run, as the parameter records hold it, and the report
  // names that run last.
  const std::vector<RunRecord> par = run_records("scepar.out");
  ASSERT_EQ(par.size(), static_cast<std::size_t>(b.trials));
  for (std::size_t i = 0; i < par.size(); ++i) ASSERT_EQ(par[i].run, static_cast<integer>(i) + 1);
  EXPECT_EQ(par[static_cast<std::size_t>(bestpar[0].run - 1)].values, bestpar[0].values);
  const std::vector<std::string> report = testing::file_lines("parasolout.out");
  const auto last_best = std::find_if(report.rbegin(), report.rend(), [](const std::string& l) {
    return l.find("best result corresponds to simulation") != std::string::npos;
  });
  ASSERT_NE(last_best, report.rend());
  EXPECT_EQ(std::stoi(last_best->substr(last_best->rfind(' '))), bestpar[0].run);
  EXPECT_EQ(count_lines_with(report, "OPTIMIZATION TERMINATED BECAUSE THE CRITERION"), 1u);

  // scegoc.out: runs 0, 1, 2, ... one record each, every record its two terms and the
  // criterion. A term is F_k n_k / (2 Fmin_k), so the scales Fmin_k / n_k = F_k / (2 term_k)
  // follow from it, and the criterion is their sum times the sum of the terms.
  const std::vector<RunRecord> goc = run_records("scegoc.out");
  const std::vector<RunRecord> objf = run_records("sceobjf.out");
  ASSERT_EQ(goc.size(), static_cast<std::size_t>(b.trials) + 1);
  ASSERT_EQ(objf.size(), goc.size());
  for (std::size_t i = 0; i < goc.size(); ++i) {
    SCOPED_TRACE("scegoc.out record " + std::to_string(i + 1));
    ASSERT_EQ(goc[i].run, static_cast<integer>(i));
    ASSERT_EQ(objf[i].run, static_cast<integer>(i));
    ASSERT_EQ(goc[i].values.size(), 3u);
    const std::vector<double>& f = objf[i].values;
    const double term1 = goc[i].values[0];
    const double term2 = goc[i].values[1];
    const double scale = f[0] / (2.0 * term1) + f[1] / (2.0 * term2);
    EXPECT_NEAR(goc[i].values[2], scale * (term1 + term2), 2e-4 * goc[i].values[2]);
  }
}

TEST(Search, WithNoStopLoopsTheSearchEndsAfterItsFirstLoop) {
  // Under either selection the search leaves one best set in bestpar.out.
  for (const integer method : {1, 2}) {
    SCOPED_TRACE("cal_unc_method " + std::to_string(method));
    SearchBench b;
    SearchControls c = search_controls();
    c.cal_stop_loops = 0;
    c.cal_stop_fraction = 0.001;
    c.cal_unc_method = method;
    b.search(c, bowls, kRun0);

    EXPECT_NE(b.console.find("Evolution Loop Number  1"), std::string::npos) << b.console;
    EXPECT_EQ(b.console.find("Evolution Loop Number  2"), std::string::npos) << b.console;
    // The 10 points, the 3 that replace the worst, and 1 to 4 trials in each of the 2 x 5
    // evolution steps.
    EXPECT_GE(b.trials, 10 + 3 + 10);
    EXPECT_LE(b.trials, 10 + 3 + 40);
    EXPECT_EQ(run_records("scegoc.out").size(), static_cast<std::size_t>(b.trials) + 1);
    const std::vector<std::string> report = testing::file_lines("parasolout.out");
    EXPECT_EQ(count_lines_with(report, "     0.10 PERCENT IN  0 SHUFFLING LOOPS ***"), 1u);
    EXPECT_EQ(count_lines_with(report, "best result corresponds to simulation"), 2u);
    EXPECT_EQ(run_records("bestpar.out").size(), 1u);
  }
}

// On a bowl every contraction does better than the worst point (the centroid of the better
// points scores below it, and the contraction lies between the two); on a rippled bowl some
// do worse, and are then run once more and taken: two consecutive runs of one set.
TEST(Search, AContractionThatDoesWorseIsRunTwice) {
  const Objectives rippled = [](double x, double y) {
    std::vector<double> f = bowls(x, y);
    const double ripple = 10.0 * (1.0 - std::cos(2.0 * std::numbers::pi * x));
    for (double& v : f) v += ripple;
    return f;
  };
  const auto repeated_sets = [](const Objectives& f) {
    SearchBench b;
    SearchControls c = search_controls();
    b.search(c, f, kRun0);
    const std::vector<RunRecord> par = run_records("scepar.out");
    const std::vector<RunRecord> goc = run_records("scegoc.out");
    std::size_t repeated = 0;
    for (std::size_t i = 1; i < par.size(); ++i) {
      if (par[i].values != par[i - 1].values) continue;
      ++repeated;
      // Both runs have their criterion records, equal (the same scales within a loop).
      EXPECT_EQ(goc[i + 1].values, goc[i].values) << "runs " << i << " and " << i + 1;
    }
    return repeated;
  };
  EXPECT_EQ(repeated_sets(bowls), 0u);
  EXPECT_GT(repeated_sets(rippled), 0u);
}

// The criterion of objective values F against best values Fmin:
// (sum of Fmin_k / n_k) x (sum of F_k n_k / (2 Fmin_k)) over the first two objectives.
double criterion(const std::vector<double>& f, const std::vector<double>& fmin,
                 const std::vector<integer>& n) {
  double scale = 0.0;
  double terms = 0.0;
  for (std::size_t k = 0; k < 2; ++k) {
    scale += fmin[k] / n[k];
    terms += f[k] * n[k] / (2.0 * fmin[k]);
  }
  return scale * terms;
}

// A trial limit reached within the initial population, at its last point (10) too, skips
// the population's criterion records: scegoc.out stays empty.
TEST(Search, ATrialLimitThatCutsTheInitialPopulationKeepsTheBestPointEvaluated) {
  for (const integer limit : {1, 3, 10}) {
    SCOPED_TRACE("cal_max_trials " + std::to_string(limit));
    const auto runs = static_cast<std::size_t>(limit);
    SearchBench b;
    SearchControls c = search_controls();
    c.cal_max_trials = limit;
    b.search(c, bowls, kRun0);

    EXPECT_STREQ(b.raised.c_str(), "");
    EXPECT_EQ(b.trials, limit);
    EXPECT_TRUE(testing::file_lines("scegoc.out").empty());

    // The best of the runs from 1 by their criterion against the best values from run 0.
    const std::vector<RunRecord> objf = run_records("sceobjf.out");
    ASSERT_EQ(objf.size(), runs + 1);
    std::vector<double> fmin = objf[0].values;
    for (const RunRecord& r : objf)
      for (std::size_t k = 0; k < fmin.size(); ++k) fmin[k] = std::min(fmin[k], r.values[k]);
    std::size_t expected_best = 1;
    for (std::size_t run = 2; run <= runs; ++run)
      if (criterion(objf[run].values, fmin, b.counts) <
          criterion(objf[expected_best].values, fmin, b.counts))
        expected_best = run;

    const std::vector<RunRecord> bestpar = run_records("bestpar.out");
    ASSERT_EQ(bestpar.size(), 1u);
    EXPECT_EQ(bestpar[0].run, static_cast<integer>(expected_best));
    EXPECT_EQ(bestpar[0].values, run_records("scepar.out")[expected_best - 1].values);
    const std::vector<std::string> report = testing::file_lines("parasolout.out");
    const std::string trials_field = std::to_string(limit);  // I5
    EXPECT_EQ(count_lines_with(report, "NUMBER OF TRIALS " +
                                           std::string(5 - trials_field.size(), ' ') +
                                           trials_field + " EXCEEDED"),
              1u);
    EXPECT_EQ(count_lines_with(report, "IN SHUFFLING LOOP   0 ***"), 1u);

    // The efficiency lines, 1 - (Fmin / n) / variance, of run 0 and then of the best values
    // of the runs made, the objective outside the criterion included.
    const double initial[] = {1.0 - (60.0 / 10) / 5.0, 1.0 - (150.0 / 20) / 2.0,
                              1.0 - (40.0 / 8) / 4.0};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string of = std::to_string(k + 1) + " = ";
      EXPECT_NEAR(value_after(report, " Initial Nash-Sutcliff efficiency of OF  " + of), initial[k],
                  1e-12);
      // The records hold the best values to five digits.
      const double scaled = (fmin[k] / b.counts[k]) / b.variances[k];
      EXPECT_NEAR(value_after(report, " Lowest Nash-Sutcliff efficiency of OF " + of), 1.0 - scaled,
                  5e-5 * scaled);
    }
  }
}

// With one trial more than the population of 10, loop 1 replaces its 3 worst points
// (trials 11 to 13, the limit not tested between them) and stops after the first evolution
// step of complex 1, which makes 1 to 4 trials.
TEST(Search, ATrialLimitInALoopStopsAfterTheRefreshAndOneEvolutionStep) {
  SearchBench b;
  SearchControls c = search_controls();
  c.cal_max_trials = 11;
  b.search(c, bowls, kRun0);

  EXPECT_GE(b.trials, 14);
  EXPECT_LE(b.trials, 17);
  const std::vector<RunRecord> goc = run_records("scegoc.out");
  ASSERT_EQ(goc.size(), static_cast<std::size_t>(b.trials) + 1);
  for (std::size_t i = 0; i < goc.size(); ++i) EXPECT_EQ(goc[i].run, static_cast<integer>(i));
  const std::vector<std::string> report = testing::file_lines("parasolout.out");
  EXPECT_EQ(count_lines_with(report, "NUMBER OF TRIALS    11 EXCEEDED"), 1u);
  EXPECT_EQ(count_lines_with(report, "     SUB-COMPLEX   1 OF COMPLEX   1 IN SHUFFLING LOOP   1 ***"),
            1u);
  EXPECT_EQ(count_lines_with(report, "best result corresponds to simulation"), 2u);
  EXPECT_EQ(run_records("bestpar.out").size(), 1u);
}

TEST(Search, ObjectivesOutsideTheCriterionNeedNoObservations) {
  SearchBench b;
  b.counts = {10, 20, 0};
  b.variances = {5.0, 2.0, 0.0};
  SearchControls c = search_controls();
  c.cal_max_trials = 3;
  b.search(c, bowls, kRun0);

  EXPECT_STREQ(b.raised.c_str(), "");
  const std::vector<std::string> report = testing::file_lines("parasolout.out");
  EXPECT_EQ(count_lines_with(report, " Initial Nash-Sutcliff efficiency of OF  3 = undefined"), 1u);
  EXPECT_EQ(count_lines_with(report, " Lowest Nash-Sutcliff efficiency of OF 3 = undefined"), 1u);
}

TEST(Search, ACriterionOfMoreThanFortyTermsIsRecordedOnOneLine) {
  SearchBench b;
  b.counts.assign(41, 10);
  b.variances.assign(41, 1.0);
  SearchControls c = search_controls();
  c.cal_max_trials = 11;  // the population of 10, then loop 1 up to the first evolution step
  c.cal_goc_objective_count = 41;
  // Objective k is the first bowl raised by k.
  const Objectives raised_bowls = [](double x, double y) {
    std::vector<double> f(41);
    for (std::size_t k = 0; k < f.size(); ++k) f[k] = bowls(x, y)[0] + static_cast<double>(k);
    return f;
  };
  b.search(c, raised_bowls, std::vector<double>(41, 100.0));

  // Runs 0, 1, 2, ..., each its 41 terms and the criterion on a line of 5 + 42 x 12
  // characters.
  const std::vector<std::string> lines = testing::file_lines("scegoc.out");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(b.trials) + 1);
  ASSERT_GT(lines.size(), 11u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 5u + 42u * 12u) << lines[i];
    EXPECT_EQ(std::stoi(lines[i].substr(0, 5)), static_cast<integer>(i));
  }
}

TEST(Search, ABestValueOfZeroOrBelowEndsTheMethod) {
  // A flat floor of 0 over the half x > 5 of the box, which the initial population meets.
  const Objectives floor = [](double x, double y) {
    std::vector<double> f = bowls(x, y);
    if (x > 5.0) f[0] = 0.0;
    return f;
  };
  struct Case {
    const char* what;
    std::vector<double> run0;
    std::size_t objective_records;  // the runs made before the stop
  };
  const Case cases[] = {
      {"a perfect fit in run 0 stops before the population", {0.0, 150.0, 40.0}, 1},
      {"a negative value in run 0 stops before the population", {60.0, -1.0, 40.0}, 1},
      {"a floor of 0 met by the population stops before its criteria", kRun0, 11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SearchBench b;
    SearchControls c = search_controls();
    const std::string message = testing::fatal_message([&] { b.search(c, floor, k.run0); });
    EXPECT_NE(message.find("shuffled complex evolution search"), std::string::npos) << message;
    EXPECT_EQ(run_records("sceobjf.out").size(), k.objective_records);
    EXPECT_TRUE(run_records("scegoc.out").empty());
    EXPECT_TRUE(run_records("bestpar.out").empty());
  }
}

TEST(Search, ControlsOutsideItsLimitsStopItBeforeAnyRun) {
  struct Case {
    const char* what;
    void (*change)(SearchControls&);
    const char* expected;
  };
  const Case cases[] = {
      {"no trial", [](SearchControls& c) { c.cal_max_trials = 0; },
       "maximum number of trials 0, expected 1 or more"},
      {"more criterion objectives than objectives",
       [](SearchControls& c) { c.cal_goc_objective_count = 4; },
       "criterion objective count 4, expected 1 to the objective count 3"},
      {"a sub-complex larger than its complex",
       [](SearchControls& c) { c.cal_subcomplex_points = 6; },
       "points per sub-complex 6, expected 2 to the points per complex 5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SearchBench b;
    SearchControls c = search_controls();
    k.change(c);
    const std::string message = testing::fatal_message([&] { b.search(c, bowls, kRun0); });
    EXPECT_NE(message.find(k.expected), std::string::npos) << message;
    EXPECT_EQ(b.evaluations, 0);
  }
}

// A deviate u picks position k of q when u lies below the cumulative probability
// k (2q + 1 - k) / (q (q + 1)) of the linearly decreasing weights 2 (q + 1 - k) / (q (q + 1))
// and not below that of k - 1.
TEST(SubcomplexPosition, FollowsTheLinearlyDecreasingWeightsAndStaysWithinTheComplex) {
  for (integer q : {3, 5, 33}) {
    SCOPED_TRACE("q = " + std::to_string(q));
    const auto cumulative = [q](integer k) {
      return static_cast<double>(k) * (2.0 * q + 1.0 - k) / (static_cast<double>(q) * (q + 1.0));
    };
    for (integer k = 1; k <= q; ++k) {
      EXPECT_EQ(subcomplex_position(q, cumulative(k - 1) + 1e-9), k);
      EXPECT_EQ(subcomplex_position(q, cumulative(k) - 1e-9), k);
    }
    EXPECT_EQ(subcomplex_position(q, 0.0), 1);
    // ran1's largest deviates, 1 and a little above, take the last point.
    EXPECT_EQ(subcomplex_position(q, 1.0), q);
    EXPECT_EQ(subcomplex_position(q, 1.0000000022), q);
  }
}

}  // namespace
}  // namespace vorn
