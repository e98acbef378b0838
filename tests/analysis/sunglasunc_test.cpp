// The Sunglasses selection on hand-made run files: the walk from the best criterion until the
// biases reach past both limits, the runs within 1 % of the criterion there, the walks that
// end without a selection, and the limits file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/sunglasses.hpp"
#include "calibration/scoring.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;

constexpr UnitId kReportUnit = 18011;

// A value as an E12.5 field writes it: 0.ddddd, then the exponent.
std::string e12(double v) {
  if (v == 0.0) return "0.00000E+00";
  const int e = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.5fE%+03d", v / std::pow(10.0, e), e);
  return testing::right(buf, 12);
}
std::string record(int label, const std::vector<double>& values) {
  std::string line = testing::right(std::to_string(label), 5);
  for (double v : values) line += e12(v);
  return line;
}

// One run of a search: its criterion, percent bias, parameter value, objective value and
// response value (one of each).
struct SearchRun {
  double criterion, bias, parameter, objective, response;
};

// Seven runs, listed in run order. By criterion: run 2 (bias 5), run 3 (-12), run 1 (3),
// run 4 (14): with limits -10 and 10 the fourth run walked covers the objective, and the limit
// is 4. Run 6 stands at exactly 1.01 times it, run 7 at 1.02 times, run 5 far above.
const std::vector<SearchRun> kSevenRuns = {
    {3.0, 3.0, 2.0, 0.3, 1.0},   {1.0, 5.0, 4.0, 0.1, 2.0},  {2.0, -12.0, 6.0, 0.2, 3.0},
    {4.0, 14.0, 5.0, 0.4, 4.0},  {5.0, -30.0, 9.0, 0.5, 10.0}, {4.04, 0.0, 1.0, 0.6, 5.0},
    {4.08, 0.0, 8.0, 0.7, 6.0}};

const char* const kLimitsTen = "    1   -10.000    10.000\n";

// A working directory and a state with the files of a method-8 run open: the run files as
// the search leaves them (held for writing), the good-set files, sunglasmet.in for reading.
class Selection {
 public:
  Selection() : s_(testing::sized_state(testing::minimum_counts())) {
    s_->cal_report_unit = kReportUnit;
    s_->units.open_write(kReportUnit, "sunglasses.out");
    s_->units.open_write(kUncobjfUnit, "paruncobjf.out");
    s_->units.open_write(kGoodparUnit, "SGgoodpar.out");
    s_->units.open_write(kUncresponseUnit, "paruncbias.out");
    in.objective_count = 1;
    in.parameter_count = 1;
    in.response_count = 1;
  }

  void runs(const std::vector<SearchRun>& runs, double run0_bias = 99.0) {
    Lines criteria, objectives{record(0, {9.0})}, biases{record(0, {run0_bias})}, responses;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const SearchRun& x = runs[r];
      const int n = static_cast<int>(r + 1);
      criteria.push_back(testing::right(std::to_string(n), 5) +
                         record(0, {x.parameter, x.criterion}));
      objectives.push_back(record(n, {x.objective}));
      biases.push_back(record(n, {x.bias}));
      responses.push_back(record(n, {x.response}));
    }
    searched(kSceparobjUnit, "sceparobj.dat", criteria);
    searched(kObjectiveRecordUnit, "sceobjf.out", objectives);
    searched(kBiasRecordUnit, "sunglasbias.out", biases);
    searched(kResponseRecordUnit, "respons.out", responses);
    in.run_count = static_cast<integer>(runs.size());
  }
  void limits(const std::string& text) {
    dir_.write("sunglasmet.in", text);
    s_->units.open_read(kSunglasmetUnit, "sunglasmet.in");
  }

  void select() {
    in.lower = lower;
    in.upper = upper;
    in.observation_counts = counts;
    ::testing::internal::CaptureStdout();
    try {
      sunglasunc(*s_, in);
    } catch (...) {
      console = ::testing::internal::GetCapturedStdout();
      throw;
    }
    console = ::testing::internal::GetCapturedStdout();
    s_->units.flush_all();
  }

  // The seven runs, each changed by `edit`, selected with the limits -10 and 10.
  void select_seven(const std::function<void(SearchRun&)>& edit) {
    std::vector<SearchRun> changed = kSevenRuns;
    for (SearchRun& r : changed) edit(r);
    runs(changed);
    limits(kLimitsTen);
    select();
  }

  // Keeps the first `keep` records of a run file the search wrote.
  void truncate(UnitId unit, const char* name, std::size_t keep) {
    s_->units.flush_all();
    Lines records = lines(name);
    records.resize(keep);
    s_->units.close(unit);
    searched(unit, name, records);
  }

  Lines lines(const char* name) { return testing::file_lines(name); }
  // The report line after the line " <heading>".
  std::string after(const std::string& heading) {
    const Lines report = lines("sunglasses.out");
    for (std::size_t i = 0; i + 1 < report.size(); ++i)
      if (report[i] == " " + heading) return report[i + 1];
    ADD_FAILURE() << "no report line \"" << heading << "\"";
    return {};
  }
  // The numbers of a free-format line after its text.
  static std::vector<double> numbers(const std::string& line, std::size_t skip_words = 0) {
    std::istringstream words(line);
    std::string w;
    std::vector<double> v;
    for (std::size_t i = 0; words >> w; ++i)
      if (i >= skip_words) v.push_back(std::stod(w));
    return v;
  }
  double limit_reported() {
    for (const std::string& l : lines("sunglasses.out"))
      if (l.rfind(" objective function limit ", 0) == 0) return numbers(l, 3).at(0);
    ADD_FAILURE() << "no limit line";
    return -1.0;
  }
  std::vector<int> selected_runs(const char* name) {
    std::vector<int> r;
    for (const std::string& l : lines(name)) r.push_back(std::stoi(l.substr(0, 5)));
    return r;
  }

  SunglassesInputs in;
  std::vector<double> lower{0.0};
  std::vector<double> upper{10.0};
  std::vector<integer> counts{181};
  std::string console;

 private:
  void searched(UnitId unit, const char* name, const Lines& records) {
    OutputFile& out = s_->units.open_write(unit, name);
    for (const std::string& line : records) out.write_line(line);
  }
  testing::TempBasinDir dir_;  // first made, last removed
  std::unique_ptr<ModelState> s_;
};

TEST(Sunglasunc, WalkCoversAtTheFourthRunAndSelectsWithinOnePercentOfItsCriterion) {
  Selection a;
  a.runs(kSevenRuns);
  a.limits(kLimitsTen);
  a.select();

  EXPECT_DOUBLE_EQ(a.limit_reported(), 4.0);
  EXPECT_NE(a.console.find(" objective function limit 4"), std::string::npos) << a.console;
  // The biases of the four runs walked: 5, -12, 3, 14.
  EXPECT_EQ(Selection::numbers(a.after("maximum biases")), std::vector<double>{14.0});
  EXPECT_EQ(Selection::numbers(a.after("minimum biases")), std::vector<double>{-12.0});
  // Runs 1 to 4 lie at or below the limit, run 6 exactly 1 % above it; 7 and 5 are out. The
  // records come in run order.
  const std::vector<int> chosen{1, 2, 3, 4, 6};
  EXPECT_EQ(a.selected_runs("SGgoodpar.out"), chosen);
  EXPECT_EQ(a.selected_runs("paruncobjf.out"), chosen);
  EXPECT_EQ(a.selected_runs("paruncbias.out"), chosen);
  EXPECT_EQ(a.lines("SGgoodpar.out").at(4), record(6, {1.0}));
  EXPECT_EQ(a.lines("paruncobjf.out").at(4), record(6, {0.6}));
  EXPECT_EQ(a.lines("paruncbias.out").at(4), record(6, {5.0}));
  EXPECT_NE(a.console.find(" number of selections 5"), std::string::npos) << a.console;

  // Parameters 2, 4, 6, 5, 1 of [0, 10]: 50 % of the range; objectives 0.1 to 0.6;
  // responses 1 to 5 of all runs' 1 to 10: 400 / 9 %.
  EXPECT_EQ(a.after("minimum parameter values"), "     " + e12(1.0));
  EXPECT_EQ(a.after("maximum parameter values"), "     " + e12(6.0));
  EXPECT_EQ(a.after("percentage of range "), "     " "    50.00000");
  EXPECT_EQ(a.after("mimimum objective function values"), "     " + e12(0.1));
  EXPECT_EQ(a.after("maximum objective function values"), "     " + e12(0.6));
  EXPECT_EQ(a.after("minimum output values"), "     " + e12(1.0));
  EXPECT_EQ(a.after("maximum output values"), "     " + e12(5.0));
  EXPECT_EQ(a.after("percentage of range"), "     " "    44.44444");
  EXPECT_EQ(Selection::numbers(a.after("       *****  SUNGLASSES *****"), 4),
            std::vector<double>{181.0});
}

// Objective values beyond 1e10 are the ranges of the selected runs as they are: those of the
// seven runs times 1e12, of which runs 1 to 4 and 6 are selected (0.1e12 to 0.6e12).
TEST(Sunglasunc, ObjectiveValuesBeyondTenToTheTenAreTheirOwnRange) {
  Selection a;
  a.select_seven([](SearchRun& r) { r.objective *= 1e12; });
  EXPECT_EQ(a.after("mimimum objective function values"), "     " + e12(0.1e12));
  EXPECT_EQ(a.after("maximum objective function values"), "     " + e12(0.6e12));
}

// Criteria beyond single precision, as a hand-made sceparobj.dat may hold: the walk ends at
// one, but compared in single precision none lies within 1 % of it. The report says that
// nothing was selected instead of the ranges' starting values.
TEST(Sunglasunc, NoRunSelectedSaysSoInPlaceOfTheSelectedStatistics) {
  Selection a;
  a.select_seven([](SearchRun& r) { r.criterion = 1e39; });
  EXPECT_TRUE(a.lines("SGgoodpar.out").empty());
  const Lines report = a.lines("sunglasses.out");
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(Lines(report.end() - 3, report.end()),
            (Lines{"  number of selections 0", "",
                   " no run was selected: the selected space has no statistics"}));
}

TEST(Sunglasunc, LimitsFileDecidesWhereTheWalkEnds) {
  struct Case {
    const char* what;
    std::string limits;
    double limit;  // the criterion where the walk ends
  };
  const Case cases[] = {
      {"limits -10 and 10", kLimitsTen, 4.0},
      {"blank records passed over", "\n    1   -10.000    10.000\n     \n", 4.0},
      {"a later record replaces an earlier one", "    1    -1.000     1.000\n" + std::string(kLimitsTen),
       4.0},
      // Without a point the last three digits are decimals: -0.010 and 0.010, passed by the
      // biases 5 and -12 of the first two runs walked.
      {"implied decimals", "    1       -10        10\n", 2.0},
      {"no limits: 0 and 0", "", 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selection a;
    a.runs(kSevenRuns);
    a.limits(c.limits);
    a.select();
    EXPECT_DOUBLE_EQ(a.limit_reported(), c.limit);
  }
}

TEST(Sunglasunc, CoverageOnlyAtTheLastRunOrASingleRunSelectsNothing) {
  struct Case {
    const char* what;
    std::vector<SearchRun> runs;
    std::vector<double> maximum, minimum;
  };
  const Case cases[] = {
      // Biases 5, -12, 3, 14 by criterion: covered at k = 4 = N.
      {"covered at the last run",
       {{3.0, 3.0, 2.0, 0.3, 1.0}, {1.0, 5.0, 4.0, 0.1, 2.0}, {2.0, -12.0, 6.0, 0.2, 3.0},
        {4.0, 14.0, 5.0, 0.4, 4.0}},
       {14.0},
       {-12.0}},
      {"a single run", {{1.0, 20.0, 4.0, 0.1, 2.0}}, {20.0}, {20.0}},
      // A bias beyond 1e10 (observed sums near 0) is the smallest and largest bias walked.
      {"a single run biased beyond 1e10", {{1.0, 2e10, 4.0, 0.1, 2.0}}, {2e10}, {2e10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selection a;
    a.runs(c.runs);
    a.limits(kLimitsTen);
    a.select();
    const Lines report = a.lines("sunglasses.out");
    ASSERT_GE(report.size(), 6u);
    const Lines tail(report.end() - 6, report.end());
    const Lines expected{" sunglasses couldnt make any selection",
                         " maximum biases",
                         "     " + e12(c.maximum[0]),
                         " minimum biases",
                         "     " + e12(c.minimum[0]),
                         c.runs.size() == 4 ? " 1" : " 0"};
    EXPECT_EQ(tail, expected);
    EXPECT_TRUE(a.lines("SGgoodpar.out").empty());
    EXPECT_TRUE(a.lines("paruncobjf.out").empty());
    EXPECT_EQ(a.console.find("objective function limit"), std::string::npos);
  }
}

TEST(Sunglasunc, ObjectiveNumberOutsideTheObjectivesStopsNamingItsLine) {
  struct Case {
    std::string limits;
    std::string where;
    std::string found;
  };
  const Case cases[] = {
      {"    2   -10.000    10.000\n", "sunglasmet.in line 1", "number 2, expected 1 to 1"},
      {std::string(kLimitsTen) + "\n   -1     5.000     5.000\n", "sunglasmet.in line 3",
       "number -1, expected 1 to 1"},
      {"    0     5.000\n", "sunglasmet.in line 1", "number 0, expected 1 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    Selection a;
    a.runs(kSevenRuns);
    a.limits(c.limits);
    const std::string message = testing::fatal_message([&] { a.select(); });
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
    EXPECT_NE(message.find(c.found), std::string::npos) << message;
  }
}

// Only the response records may end early: a run file shorter than the walk or the pass over
// the runs needs stops naming the file and the run it lacks.
TEST(Sunglasunc, RunFileShorterThanTheRunsStopsNamingIt) {
  struct Case {
    const char* file;
    UnitId unit;
    std::size_t keep;  // records kept
    std::string expected;
  };
  const Case cases[] = {
      // Run 4 (the fourth walked) stands at record 5, after run 0's.
      {"sunglasbias.out", kBiasRecordUnit, 4, "the percent biases of run 4"},
      {"sceobjf.out", kObjectiveRecordUnit, 6, "the objective values of run 6"},
      {"sceparobj.dat", kSceparobjUnit, 6, "criterion of run 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Selection a;
    a.runs(kSevenRuns);
    a.limits(kLimitsTen);
    a.truncate(c.unit, c.file, c.keep);
    const std::string message = testing::fatal_message([&] { a.select(); });
    EXPECT_NE(message.find(c.file), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

TEST(Sunglasunc, ResponseRecordsEndingEarlyKeepTheLastValues) {
  Selection a;
  a.runs(kSevenRuns);
  a.limits(kLimitsTen);
  // Responses of runs 1 to 5 only (1, 2, 3, 4, 10): run 6, selected, repeats run 5's 10.
  a.truncate(kResponseRecordUnit, "respons.out", 5);
  a.select();
  EXPECT_EQ(a.lines("paruncbias.out").at(4), record(6, {10.0}));
  EXPECT_EQ(a.after("maximum output values"), "     " + e12(10.0));
  // Selected 1 to 10 over all runs' 1 to 10.
  EXPECT_EQ(a.after("percentage of range"), "     " "   100.00000");
}

TEST(Sunglasunc, ResponseWithOneValueInEveryRunSpansZeroPercent) {
  Selection a;
  a.select_seven([](SearchRun& r) { r.response = 7.0; });
  EXPECT_EQ(a.after("percentage of range"), "     " "     0.00000");
}

TEST(Sorteer6, AscendingEqualValuesKeepTheirOrder) {
  std::vector<double> x{3.0, 1.0, 3.0, 1.0, 2.0};
  std::vector<integer> idx(5);
  sorteer6(x, idx);
  EXPECT_EQ(x, (std::vector<double>{1.0, 1.0, 2.0, 3.0, 3.0}));
  EXPECT_EQ(idx, (std::vector<integer>{2, 4, 5, 1, 3}));
}

}  // namespace
}  // namespace vorn
