// The uncertainty analysis on hand-made run files of a few runs: the chi-square limit and the
// runs within 1 % of it, the Bayesian weights and walk, the ranges reported, and the analyses
// that end without a limit.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/scoring.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;

constexpr UnitId kReportUnit = 18011;

// A record "(I5,100E12.5)": the leading integer, then E12.5 fields given as their text.
std::string record(int label, std::initializer_list<std::string> fields) {
  std::string line = testing::right(std::to_string(label), 5);
  for (const std::string& field : fields) line += testing::right(field, 12);
  return line;
}

// A sceparobj.dat record "(2I5,100E12.5)": position, 0, parameters, criterion.
std::string criterion_record(int position, std::initializer_list<std::string> fields) {
  return testing::right(std::to_string(position), 5) + record(0, fields);
}

// A working directory and a state whose result files are open as a search leaves them, with
// the inputs of an analysis: by default 2 objective functions, both in the criterion, of 8
// observations each and minima 4 (so each term F n / (2 Fmin) is F itself), 2 parameters in
// [0, 10] and [-1, 1], 5 runs, one response, chi-square at 95 %, 2 Bayesian intervals.
class Analysis {
 public:
  Analysis() : s_(testing::sized_state(testing::minimum_counts())) {
    s_->cal_report_unit = kReportUnit;
    s_->units.open_write(kReportUnit, "parasolout.out");
    s_->units.open_write(kSceparobjUnit, "sceparobj.dat");
    s_->units.open_write(kBestparUnit, "bestpar.out");
    s_->units.open_write(kGoodparUnit, "goodpar.out");
    s_->units.open_write(kUncobjfUnit, "uncobjf.out");
    s_->units.open_write(kUncresponseUnit, "uncresponse.out");
    in.objective_count = 2;
    in.criterion_count = 2;
    in.parameter_count = 2;
    in.run_count = 5;
    in.method = 1;
    in.level = 2;
    in.intervals = 2;
    in.response_count = 1;
  }

  ModelState& state() { return *s_; }

  // A run file as the search leaves it: open for writing, its records not yet flushed.
  void searched(UnitId unit, const char* name, const Lines& records) {
    OutputFile& out = s_->units.open_write(unit, name);
    for (const std::string& line : records) out.write_line(line);
  }
  // A run file an earlier program run left, opened for reading.
  void stored(UnitId unit, const char* name, const Lines& records) {
    std::string text;
    for (const std::string& line : records) text += line + "\n";
    dir_.write(name, text);
    s_->units.open_read(unit, name);
  }

  // The five runs. Run 0 is better than all of them and must be left out; the parameter
  // records carry run numbers of their own (pairing is by position). Criteria: 8, 11.53,
  // 11.54, 8, 18; responses all negative.
  // The second objective value and the response of run 2 may be given as other texts.
  void five_runs(const std::string& fifth_first_parameter = "0.00000E+00",
                 const std::string& second_objective_of_run_2 = "0.75300E+01",
                 const std::string& response_of_run_2 = "-0.20000E+01") {
    searched(
        kObjectiveRecordUnit, "sceobjf.out",
        {record(0, {"0.10000E+01", "0.10000E+01"}), record(1, {"0.40000E+01", "0.40000E+01"}),
         record(2, {"0.40000E+01", second_objective_of_run_2}),
         record(3, {"0.55400E+01", "0.60000E+01"}),
         record(4, {"0.40000E+01", "0.40000E+01"}), record(5, {"0.90000E+01", "0.90000E+01"})});
    searched(
        kParameterRecordUnit, "scepar.out",
        {record(101, {"0.50000E+01", "0.00000E+00"}), record(102, {"0.20000E+01", "0.50000E+00"}),
         record(103, {"0.10000E+02", "0.10000E+01"}), record(104, {"0.70000E+01", "-0.25000E+00"}),
         record(105, {fifth_first_parameter, "-0.10000E+01"})});
    searched(kResponseRecordUnit, "sceresponse.out",
             {record(1, {"-0.50000E+01"}), record(2, {response_of_run_2}), record(3, {"-0.30000E+01"}),
              record(4, {"-0.80000E+01"}), record(5, {"-0.10000E+01"})});
  }

  // The Bayesian branch at 90 % over the given run files: one objective function, in the
  // criterion; `params` parameters, each in [0, upper_bound]; no response.
  void bayesian_one_objective(const Lines& objectives, const Lines& parameters, integer params,
                              double upper_bound) {
    searched(kObjectiveRecordUnit, "sceobjf.out", objectives);
    searched(kParameterRecordUnit, "scepar.out", parameters);
    in.objective_count = in.criterion_count = 1;
    in.parameter_count = params;
    in.response_count = 0;
    in.method = 2;
    in.level = 1;
    lower.assign(static_cast<std::size_t>(params), 0.0);
    upper.assign(static_cast<std::size_t>(params), upper_bound);
  }

  // Run files an earlier program run left, of one objective function (in the criterion, of 5
  // observations, minimum 1) and one parameter in [0, 4], analysed without a branch (method 0)
  // against the limit kept.
  void stored_one_of_each(const Lines& objectives, const Lines& criteria, const Lines& responses) {
    stored(kObjectiveRecordUnit, "sceobjf.out", objectives);
    stored(kSceparobjUnit, "sceparobj.dat", criteria);
    stored(kResponseRecordUnit, "sceresponse.out", responses);
    in.objective_count = in.criterion_count = in.parameter_count = 1;
    in.run_count = static_cast<integer>(criteria.size());
    in.method = 0;
    lower = {0.0};
    upper = {4.0};
    minima = {1.0};
    counts = {5};
  }

  integer analyse() {
    point_inputs();
    ::testing::internal::CaptureStdout();
    integer total = 0;
    try {
      total = parasolunc(*s_, kept, in, minima);
    } catch (...) {
      console = ::testing::internal::GetCapturedStdout();
      throw;
    }
    console = ::testing::internal::GetCapturedStdout();
    return total;
  }
  void point_inputs() {
    in.lower = lower;
    in.upper = upper;
    in.observation_counts = counts;
  }

  Lines lines(const char* name) {
    s_->units.flush_all();
    return testing::file_lines(name);
  }
  // The report line after the n-th line " <heading>" (free format: one blank first).
  std::string after(const std::string& heading, int n = 1) {
    const Lines report = lines("parasolout.out");
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
      if (report[i] == " " + heading && --n == 0) return report[i + 1];
    ADD_FAILURE() << "no report line \"" << heading << "\"";
    return {};
  }
  bool reported(const std::string& line) {
    for (const std::string& l : lines("parasolout.out"))
      if (l == line) return true;
    return false;
  }

  UncertaintyKept kept;
  UncertaintyInputs in;
  std::vector<double> lower{0.0, -1.0};
  std::vector<double> upper{10.0, 1.0};
  std::vector<double> minima{4.0, 4.0};
  std::vector<integer> counts{8, 8};
  std::string console;

 private:
  testing::TempBasinDir dir_;  // first made, last removed
  std::unique_ptr<ModelState> s_;
};

TEST(Parasolunc, ChiSquareLimitSelectsTheRunsWithinOnePercentOfIt) {
  Analysis a;
  a.five_runs();
  EXPECT_EQ(a.analyse(), 16);

  // L = Cmin (1 + Q / (N - P)): Cmin 8, Q = 5.991 (95 %, 2 degrees of freedom) in single
  // precision, N - P = 16 - 2. 1.01 L = 11.5377: 11.53 is in, 11.54 is out.
  EXPECT_NEAR(a.kept.limit, 8.0 * (1.0 + 5.99100017547607421875 / 14.0), 1e-12);
  EXPECT_EQ(a.kept.smallest, 8.0);
  EXPECT_EQ(a.minima, (std::vector<double>{4.0, 4.0}));  // runs 1..5 only

  EXPECT_EQ(a.lines("sceparobj.dat"),
            (Lines{criterion_record(1, {"0.50000E+01", "0.00000E+00", "0.80000E+01"}),
                   criterion_record(2, {"0.20000E+01", "0.50000E+00", "0.11530E+02"}),
                   criterion_record(3, {"0.10000E+02", "0.10000E+01", "0.11540E+02"}),
                   criterion_record(4, {"0.70000E+01", "-0.25000E+00", "0.80000E+01"}),
                   criterion_record(5, {"0.00000E+00", "-0.10000E+01", "0.18000E+02"})}));
  // Runs 1 and 4 share the smallest criterion: the earlier is best.
  EXPECT_EQ(a.lines("bestpar.out"), (Lines{record(1, {"0.50000E+01", "0.00000E+00"})}));
  EXPECT_EQ(a.lines("goodpar.out"), (Lines{record(1, {"0.50000E+01", "0.00000E+00"}),
                                           record(2, {"0.20000E+01", "0.50000E+00"}),
                                           record(4, {"0.70000E+01", "-0.25000E+00"})}));
  EXPECT_EQ(a.lines("uncobjf.out"), (Lines{record(1, {"0.40000E+01", "0.40000E+01"}),
                                           record(2, {"0.40000E+01", "0.75300E+01"}),
                                           record(4, {"0.40000E+01", "0.40000E+01"})}));
  EXPECT_EQ(a.lines("uncresponse.out"),
            (Lines{record(1, {"-0.50000E+01"}), record(2, {"-0.20000E+01"}),
                   record(4, {"-0.80000E+01"})}));

  EXPECT_TRUE(a.reported(" 95% probability uncertainty analysis"));
  EXPECT_TRUE(a.reported("  number of selections 3"));
  EXPECT_NE(a.console.find("  number of selections 3"), std::string::npos) << a.console;
  EXPECT_EQ(a.after("maximum objective function values"),
            "     " + record(0, {"0.90000E+01", "0.90000E+01"}).substr(5));
  // Parameters selected over 2..7 of 0..10 and -0.25..0.5 of -1..1.
  EXPECT_EQ(a.after("percentage of range "), "         50.00000    37.50000");
  // All responses negative: their maxima are -1 over all runs and -2 over the selected, and
  // the selected span 6 of the 7 between -8 and -1.
  EXPECT_EQ(a.after("maximum output values", 1), "     -0.10000E+01");
  EXPECT_EQ(a.after("maximum output values", 2), "     -0.20000E+01");
  EXPECT_EQ(a.after("percentage of range"), "         85.71429");

  // The run files stay where the search writes next: its next record follows those read.
  a.state().units.out(kObjectiveRecordUnit).write_line(record(6, {"0.50000E+01", "0.50000E+01"}));
  const Lines objectives = a.lines("sceobjf.out");
  ASSERT_EQ(objectives.size(), 7u);
  EXPECT_EQ(objectives[5], record(5, {"0.90000E+01", "0.90000E+01"}));
  EXPECT_EQ(objectives[6], record(6, {"0.50000E+01", "0.50000E+01"}));
}

// Method 0 runs no branch: the records of an earlier analysis are read against the limit
// kept. C / L is compared with the single-precision 1.01 and C is read back in single
// precision: 129.28 / 128 is then exactly that 1.01 (in double precision it would be above).
TEST(Parasolunc, SelectionAtExactlyOnePercentAboveTheLimitAsReadBack) {
  Analysis a;
  a.stored(kObjectiveRecordUnit, "sceobjf.out",
           {record(0, {"0.50000E+00"}), record(1, {"0.10000E+01"}), record(2, {"0.20000E+01"}),
            record(3, {"0.30000E+01"})});
  a.stored(kSceparobjUnit, "sceparobj.dat",
           {criterion_record(1, {"0.10000E+01", "0.12928E+03"}),
            criterion_record(2, {"0.20000E+01", "0.12929E+03"}),
            criterion_record(3, {"0.30000E+01", "0.12800E+03"})});
  // Two records for three runs: the end of the response file is no error. Its values are
  // all equal, so their range is 0.
  a.stored(kResponseRecordUnit, "sceresponse.out",
           {record(1, {"0.30000E+01"}), record(2, {"0.30000E+01"})});
  a.in.objective_count = a.in.criterion_count = a.in.parameter_count = 1;
  a.in.run_count = 3;
  a.in.method = 0;
  a.in.level = 4;
  a.lower = {0.0};
  a.upper = {4.0};
  a.minima = {1.0};
  a.counts = {5};
  a.kept = {128.0, 100.0};
  EXPECT_EQ(a.analyse(), 5);

  EXPECT_EQ(a.lines("goodpar.out"),
            (Lines{record(1, {"0.10000E+01"}), record(3, {"0.30000E+01"})}));
  // Run 3 is past the end of the response file: no response record for it.
  EXPECT_EQ(a.lines("uncresponse.out"), (Lines{record(1, {"0.30000E+01"})}));
  EXPECT_TRUE(a.reported("  number of selections 2"));
  EXPECT_EQ(a.kept.limit, 128.0);
  EXPECT_EQ(a.minima, (std::vector<double>{1.0}));
  for (const std::string& line : a.lines("parasolout.out"))
    EXPECT_EQ(line.find("probability uncertainty analysis"), std::string::npos) << line;
  // Equal response extremes over all runs: the percentage of range prints 0.
  EXPECT_EQ(a.after("percentage of range"), "          0.00000");
}

// An analysis that selects nothing says so in place of the statistics of the selected space,
// which would otherwise show the values they start from (bounds the wrong way round).
TEST(Parasolunc, NoRunSelectedSaysSoInPlaceOfTheSelectedStatistics) {
  Analysis a;
  a.stored_one_of_each(
      {record(0, {"0.50000E+00"}), record(1, {"0.10000E+01"}), record(2, {"0.20000E+01"})},
      {criterion_record(1, {"0.10000E+01", "0.12928E+03"}),
       criterion_record(2, {"0.20000E+01", "0.12929E+03"})},
      {record(1, {"0.30000E+01"}), record(2, {"0.50000E+01"})});
  a.analyse();  // no limit yet

  EXPECT_TRUE(a.lines("goodpar.out").empty());
  const Lines report = a.lines("parasolout.out");
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(Lines(report.end() - 3, report.end()),
            (Lines{"  number of selections 0", "",
                   " no run was selected: the selected space has no statistics"}));
  // The entire space keeps its statistics: objective values 1 and 2, responses 3 and 5.
  EXPECT_EQ(a.after("minimum objective functions"), "      0.10000E+01");
  EXPECT_EQ(a.after("maximum objective function values"), "      0.20000E+01");
  EXPECT_EQ(a.after("maximum output values"), "      0.50000E+01");
}

// Criteria of 1e10 and more (run 0 fitting far better than the runs, whose minima the caller
// hands in) are criteria like any other: the smallest is a run's, and that run is the best.
// Minima of 4e-10 make each term F x 8 / (2 x 4e-10) = F x 1e10: the criteria of the five
// runs are 8e10, 11.53e10, 11.54e10, 8e10 and 18e10.
TEST(Parasolunc, CriteriaOfTenToTheTenAndMoreHaveABestRun) {
  const Lines run_1 = {record(1, {"0.50000E+01", "0.00000E+00"})};
  for (const integer method : {1, 2}) {
    SCOPED_TRACE(method);
    Analysis a;
    a.five_runs();
    a.in.method = method;  // at 95 %
    a.minima = {4e-10, 4e-10};
    a.analyse();

    EXPECT_EQ(a.kept.smallest, 8e10);
    // Runs 1 and 4 share the smallest criterion: the earlier is best.
    EXPECT_EQ(a.lines("bestpar.out"), run_1);
    if (method == 1) {
      // L = 8e10 (1 + Q / 14), Q = 5.991: 1.01 L = 11.5377e10, runs 1, 2, 4 within it.
      EXPECT_NEAR(a.kept.limit, 8e10 * (1.0 + 5.99100017547607421875 / 14.0), 1e-4 * 8e10);
      EXPECT_EQ(a.lines("goodpar.out"), (Lines{record(1, {"0.50000E+01", "0.00000E+00"}),
                                               record(2, {"0.20000E+01", "0.50000E+00"}),
                                               record(4, {"0.70000E+01", "-0.25000E+00"})}));
    } else {
      // E = exp(Cmin - C): 1 for runs 1 and 4, 0 for the others; D 5/6 and 1.02062 (as in the
      // test of two intervals). Runs 1 then 4 carry the whole probability: L = 8e10.
      EXPECT_EQ(a.kept.limit, 8e10);
      EXPECT_EQ(a.lines("goodpar.out"), (Lines{record(1, {"0.50000E+01", "0.00000E+00"}),
                                               record(4, {"0.70000E+01", "-0.25000E+00"})}));
    }
  }
}

// Objective values beyond 1e20 (sums of squares of loads can be) are the minima and maxima
// over the runs, and the minima go back to the caller as they are.
TEST(Parasolunc, ObjectiveValuesBeyondTenToTheTwentyAreTheirOwnMinima) {
  Analysis a;
  a.stored_one_of_each(
      {record(0, {"0.10000E+01"}), record(1, {"0.30000E+21"}), record(2, {"0.20000E+21"})},
      {criterion_record(1, {"0.10000E+01", "0.15000E+01"}),
       criterion_record(2, {"0.20000E+01", "0.10000E+01"})},
      {record(1, {"-0.30000E+21"}), record(2, {"-0.50000E+21"})});
  a.kept = {1.0, 1.0};  // selects run 2 (criterion 1)
  a.analyse();

  EXPECT_EQ(a.minima, (std::vector<double>{2e20}));
  EXPECT_EQ(a.after("minimum objective functions"), "      0.20000E+21");
  EXPECT_EQ(a.after("maximum objective function values"), "      0.30000E+21");
  EXPECT_EQ(a.after("minimum output values"), "     -0.50000E+21");
  EXPECT_EQ(a.after("maximum output values"), "     -0.30000E+21");
  EXPECT_EQ(a.after("mimimum objective function values"), "      0.20000E+21");
  EXPECT_EQ(a.after("maximum objective function values", 2), "      0.20000E+21");
  EXPECT_EQ(a.after("minimum output values", 2), "     -0.50000E+21");
  EXPECT_EQ(a.after("maximum output values", 2), "     -0.50000E+21");
  // Selected -5e20 of all runs' -5e20 to -3e20: a span of 0.
  EXPECT_EQ(a.after("percentage of range"), "          0.00000");
}

// A field of the run files that is no number is named as the value it is.
TEST(Parasolunc, AFieldThatIsNoNumberIsNamedAsItsValue) {
  struct Case {
    const char* file;
    std::string message;
  };
  const Case cases[] = {
      {"sceobjf.out",
       "sceobjf.out line 3, columns 18-29: expected objective value 2 of the run (E12.5), "
       "found \"  0.4000x+01\""},
      {"sceresponse.out",
       "sceresponse.out line 2, columns 6-17: expected response value 1 of the run (E12.5), "
       "found \"  0.2000x+01\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Analysis a;
    const bool objectives = std::string(c.file) == "sceobjf.out";
    a.five_runs("0.00000E+00", objectives ? "0.4000x+01" : "0.75300E+01",
                objectives ? "-0.20000E+01" : "0.2000x+01");
    const std::string message = testing::fatal_message([&] { a.analyse(); });
    EXPECT_EQ(message, c.message);
  }
}

// Intervals of B = 2 per parameter. First parameter: runs 2, 5 in the lower half, 1, 3, 4 in
// the upper (5 at the midpoint, 10 at the upper bound); second: 4, 5 lower, 1, 2, 3 upper (0
// at the midpoint, 1 at the bound, -1 at the lower bound). Factors R / (B count): 5/4 for a
// half of 2 runs, 5/6 for one of 3. D = product^(1/2): runs 1, 3: 5/6; runs 2, 4:
// sqrt(5/4 x 5/6) = 1.02062; run 5: 5/4. E = exp(8 - C): 1, 0.029305, 0.029013, 1, 4.54e-5.
// S = 1.90810. In criterion order (ties by position) 1, 4, 2, 3, 5 the cumulative
// probability is 0.43674, 0.97162, 0.98730, ...
TEST(Parasolunc, BayesianWeightsAndWalkOverTwoIntervals) {
  const Lines rows = {"    1    1 0.80000E+01 0.10000E+01 0.83333E+00",
                      "    2    4 0.80000E+01 0.10000E+01 0.10206E+01",
                      "    3    2 0.11530E+02 0.29305E-01 0.10206E+01"};
  struct Case {
    const char* name;
    integer level;
    std::string fifth_first_parameter;
    std::size_t rows_ranked;
    double limit;
    Lines selected;
  };
  const Lines runs_1_4 = {record(1, {"0.50000E+01", "0.00000E+00"}),
                          record(4, {"0.70000E+01", "-0.25000E+00"})};
  const Lines runs_1_to_4 = {
      record(1, {"0.50000E+01", "0.00000E+00"}), record(2, {"0.20000E+01", "0.50000E+00"}),
      record(3, {"0.10000E+02", "0.10000E+01"}), record(4, {"0.70000E+01", "-0.25000E+00"})};
  const Case cases[] = {
      // 0.97162 exceeds 0.9 at the second row: L = 8.
      {"90 %", 1, "0.00000E+00", 2, 8.0, runs_1_4},
      {"95 %", 2, "0.00000E+00", 2, 8.0, runs_1_4},
      // 0.97162 does not exceed 0.975; 0.98730 does, at run 2: L = 11.53 as computed.
      {"97.5 %", 3, "0.00000E+00", 3, static_cast<double>(11.53f), runs_1_to_4},
      // A value below its lower bound (-7.5 of 0..10) counts in the first interval, as 0 does.
      {"below the lower bound", 3, "-0.75000E+01", 3, static_cast<double>(11.53f), runs_1_to_4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis a;
    a.five_runs(c.fifth_first_parameter);
    a.state().units.out(kBestparUnit).write_line(record(0, {"0.10000E+01", "0.10000E+01"}));
    a.in.method = 2;
    a.in.level = c.level;
    a.analyse();

    EXPECT_EQ(a.lines("fort.11111"),
              Lines(rows.begin(), rows.begin() + std::ptrdiff_t(c.rows_ranked)));
    EXPECT_EQ(a.kept.limit, c.limit);
    EXPECT_EQ(a.kept.smallest, 8.0);
    EXPECT_EQ(a.lines("goodpar.out"), c.selected);
    // The best run is added after the record already there.
    EXPECT_EQ(a.lines("bestpar.out"), (Lines{record(0, {"0.10000E+01", "0.10000E+01"}),
                                             record(1, {"0.50000E+01", "0.00000E+00"})}));
    // s = Fmin / n, Fmin and n of each criterion objective function.
    int scale_lines = 0;
    for (const std::string& line : a.lines("parasolout.out")) scale_lines += line == " 0.5 4 8";
    EXPECT_EQ(scale_lines, 2);
  }
}

// Each density factor R / B / count is two single-precision divisions in turn. Five runs at the
// same point of 4 parameters, B = 6: every count is 5 and D = (5 / 6 / 5)^4 = (1/6)^4 =
// 0.000771605 (K = 1). In single precision 5 / 6 = 0.83333331, / 5 = 0.16666666, and the
// product 0.00077160477 prints 0.77160E-03; the quotient 1/6 rounded once (0.16666667) would
// give 0.00077160506, printed 0.77161E-03.
TEST(Parasolunc, BayesianDensityFactorsAreSinglePrecisionQuotientsInTurn) {
  Analysis a;
  Lines objectives = {record(0, {"0.10000E+01"})};
  Lines parameters;
  for (int r = 1; r <= 5; ++r) {
    objectives.push_back(record(r, {"0." + std::to_string(r + 3) + "0000E+01"}));
    parameters.push_back(
        record(r, {"0.25000E+01", "0.25000E+01", "0.25000E+01", "0.25000E+01"}));
  }
  a.bayesian_one_objective(objectives, parameters, 4, 6.0);
  a.in.intervals = 6;
  a.minima = {4.0};
  a.counts = {8};  // F n / (2 Fmin) = F: criteria 4 .. 8
  a.analyse();

  const Lines ranking = a.lines("fort.11111");
  ASSERT_FALSE(ranking.empty());
  EXPECT_EQ(ranking[0], "    1    1 0.40000E+01 0.10000E+01 0.77160E-03");
  // No responses: the output-value vectors and their percentages are lines without numbers.
  EXPECT_EQ(a.after("minimum output values", 2), "");
  EXPECT_EQ(a.after("percentage of range"), "");
}

// An analysis that finds no limit says so on the report and the console and selects nothing.
TEST(Parasolunc, NoLimitNoSelection) {
  struct Case {
    const char* name;
    integer method;
    integer runs;
    std::vector<integer> counts;
    std::string message;
  };
  const Case cases[] = {
      {"chi-square, as many observations as parameters",
       1,
       5,
       {1, 1},
       "the criterion's objective functions have 2 observations, not more than the 2 free "
       "parameters: no limit, no parameter set is selected"},
      {"chi-square, no run",
       1,
       0,
       {8, 8},
       "no run to analyse: no limit, no parameter set is selected"},
      {"Bayesian, no run",
       2,
       0,
       {8, 8},
       "no run to analyse: no limit, no parameter set is selected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis a;
    a.five_runs();
    a.in.method = c.method;
    a.in.run_count = c.runs;
    a.counts = c.counts;
    a.kept = {10.0, 5.0};  // an earlier analysis's limit does not survive
    a.analyse();

    EXPECT_EQ(a.kept.limit, 0.0);
    EXPECT_TRUE(a.reported(" " + c.message));
    EXPECT_NE(a.console.find(c.message), std::string::npos) << a.console;
    EXPECT_TRUE(a.reported("  number of selections 0"));
    EXPECT_TRUE(a.lines("goodpar.out").empty());
  }
}

// An analysis that selects nothing after one that selected runs: the selection files hold
// no set, rather than the earlier analysis's, which a batch would then rerun as good ones.
TEST(Parasolunc, ASelectionOfNoneEmptiesTheFilesOfAnEarlierSelection) {
  Analysis a;
  a.five_runs();
  a.analyse();
  ASSERT_FALSE(a.lines("goodpar.out").empty());
  ASSERT_FALSE(a.lines("uncobjf.out").empty());
  ASSERT_FALSE(a.lines("uncresponse.out").empty());
  a.counts = {1, 1};  // 2 observations for 2 parameters: no limit
  a.analyse();
  EXPECT_TRUE(a.reported("  number of selections 0"));
  EXPECT_TRUE(a.lines("goodpar.out").empty());
  EXPECT_TRUE(a.lines("uncobjf.out").empty());
  EXPECT_TRUE(a.lines("uncresponse.out").empty());
}

// 99 parameters, one run alone in the lower half of each: its density product is 2.5^99,
// beyond single precision. The weights have no meaning; nothing overflows, nothing is chosen.
TEST(Parasolunc, BayesianWeightsBeyondSinglePrecisionSelectNothing) {
  Analysis a;
  std::string low, high;
  for (int j = 0; j < 99; ++j) {
    low += " 0.00000E+00";
    high += " 0.10000E+01";
  }
  Lines parameters = {testing::right("1", 5) + low};
  Lines objectives = {record(0, {"0.10000E+01"}), record(1, {"0.10000E+01"})};
  for (int r = 2; r <= 5; ++r) {
    parameters.push_back(testing::right(std::to_string(r), 5) + high);
    objectives.push_back(record(r, {"0." + std::to_string(r) + "0000E+01"}));
  }
  a.bayesian_one_objective(objectives, parameters, 99, 1.0);
  a.minima = {1.0};
  a.counts = {1};
  const testing::TrappedFlags flags;
  a.analyse();

  EXPECT_STREQ(testing::TrappedFlags::raised(), "");
  const std::string message =
      "the Bayesian weights of the runs have no finite positive sum: no limit, no parameter "
      "set is selected";
  EXPECT_TRUE(a.reported(" " + message));
  EXPECT_NE(a.console.find(message), std::string::npos) << a.console;
  EXPECT_EQ(a.kept.limit, 0.0);
  EXPECT_EQ(a.kept.smallest, 0.5);  // run 1: F n / (2 Fmin) = 1 x 1 / 2
  EXPECT_TRUE(a.reported("  number of selections 0"));
}

TEST(Parasolunc, CriterionScalesNeedObservationsAndPositiveMinima) {
  struct Case {
    std::vector<double> minima;
    std::vector<integer> counts;
    integer criterion_count;
    std::string message;  // empty: the scales are Fmin / n
  };
  const Case cases[] = {
      {{4.0, 3.0}, {8, 6}, 2, ""},
      {{4.0, 0.0}, {8, 6}, 1, ""},  // only the first K count
      {{4.0, 3.0},
       {8, 0},
       2,
       "where: objective function 2 has 0 observations, expected at least 1"},
      {{0.0, 3.0},
       {8, 6},
       2,
       "where: objective function 1 has the smallest value 0, expected above 0"},
      {{4.0, -0.5},
       {8, 6},
       2,
       "where: objective function 2 has the smallest value -0.5, expected above 0"},
      {{4.0, 3.0}, {8, 6}, 3, "where: 3 objective functions in the criterion, expected 1 to 2"},
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      const std::vector<double> scales =
          criterion_scales(c.minima, c.counts, c.criterion_count, "where");
      ASSERT_EQ(scales.size(), static_cast<std::size_t>(c.criterion_count));
      for (std::size_t k = 0; k < scales.size(); ++k) EXPECT_EQ(scales[k], 0.5);
    } else {
      const std::string message = testing::fatal_message(
          [&] { criterion_scales(c.minima, c.counts, c.criterion_count, "where"); });
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
  }

  // Both branches stop on them, each naming itself.
  for (integer method : {1, 2}) {
    Analysis a;
    a.five_runs();
    a.in.method = method;
    a.minima = {4.0, 0.0};
    const std::string message = testing::fatal_message([&] { a.analyse(); });
    EXPECT_NE(message.find(method == 1 ? "the chi-square uncertainty analysis: objective function 2"
                                       : "the Bayesian uncertainty analysis: objective function 2"),
              std::string::npos)
        << message;
  }
}

TEST(Parasolunc, BayesianBranchRefusesLevelsAndIntervalsItHasNoMeaningFor) {
  // level, B
  const std::array<std::array<integer, 2>, 5> cases = {
      {{4, 2}, {0, 2}, {1, 0}, {1, 10001}, {1, 2147483647}}};
  for (const auto& [level, intervals] : cases) {
    Analysis a;
    a.five_runs();
    a.in.level = level;
    a.in.intervals = intervals;
    a.point_inputs();
    const std::string message =
        testing::fatal_message([&] { bayes(a.state(), a.kept, a.in, a.minima); });
    EXPECT_NE(message.find(level == 1 ? std::to_string(intervals) +
                                            " intervals per parameter, expected 1 to 10000"
                                      : "probability level code " + std::to_string(level) +
                                            " is outside 1 to 3"),
              std::string::npos)
        << message;
  }
}

TEST(Sorteer5, AscendingByTheFirstColumnEqualRowsKeepTheirOrder) {
  std::vector<std::array<double, 3>> rows = {
      {3.0, 1.0, 0.1}, {1.0, 2.0, 0.2}, {3.0, 3.0, 0.3}, {1.0, 4.0, 0.4}, {2.0, 5.0, 0.5}};
  std::vector<integer> companions = {1, 2, 3, 4, 5};
  sorteer5(rows, companions);
  EXPECT_EQ(companions, (std::vector<integer>{2, 4, 5, 1, 3}));
  const std::vector<std::array<double, 3>> sorted = {
      {1.0, 2.0, 0.2}, {1.0, 4.0, 0.4}, {2.0, 5.0, 0.5}, {3.0, 1.0, 0.1}, {3.0, 3.0, 0.3}};
  EXPECT_EQ(rows, sorted);

  std::vector<std::array<double, 3>> one = {{7.0, 0.0, 0.0}};
  std::vector<integer> its = {9};
  sorteer5(one, its);
  EXPECT_EQ(its, (std::vector<integer>{9}));
  sorteer5({}, {});
}

}  // namespace
}  // namespace vorn
