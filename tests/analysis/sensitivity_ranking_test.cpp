// The sensitivity ranking on hand-made records of m = 2 loops of n = 3 parameters: the
// partial effects stored at the parameter each step names, their maxima, variances and means,
// the ranks (a tie, parameters that change nothing, a negative effect, a change between values
// that sum to 0), a single loop, and the refusals of too few loops and too short a file. Also
// the controls of sensin.dat with their defaults.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/sensitivity.hpp"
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

// A run record "(I5,200E12.5)".
std::string run_line(int run, const std::vector<double>& values) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5d", run);
  std::string line = buf;
  for (double v : values) {
    std::snprintf(buf, sizeof buf, "%12.5E", v);
    line += buf;
  }
  return line;
}

// oatpar.out for the loops' orders of change: a "loop" line, the start point, the steps.
std::string oatpar(const std::vector<std::vector<int>>& orders) {
  std::string text;
  for (std::size_t l = 0; l < orders.size(); ++l) {
    text += " loop " + std::to_string(l + 1) + "\n";
    text += "   1   0 0.50000E+00 0.50000E+00 0.50000E+00\n";
    for (std::size_t k = 0; k < orders[l].size(); ++k) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%4d%4d", static_cast<int>(k + 2), orders[l][k]);
      text += std::string(buf) + " 0.50000E+00 0.50000E+00 0.50000E+00\n";
    }
  }
  return text;
}

// Loop 1 changes parameters 3, 1, 2; loop 2 changes 2, 3, 1.
const std::vector<std::vector<int>> kOrders = {{3, 1, 2}, {2, 3, 1}};

// Three objective functions per run (runs 1-4 loop 1, 5-8 loop 2):
//  1: 10 10 15 10 | 30 50 50 30: effects (p1, p2, p3) 10 10 0 | 12.5 12.5 0: a tie, and
//     parameter 3 changes nothing;
//  2:  4  6  6  2 |  1  3  1  9: 0 25 10 | 40 25 25;
//  3: -2  2  2  2 | -4 -6 -6 -6: -2 to 2 sums to 0 (taken as 0, with a warning), then -4 to -6
//     is 50 x 2 / -10 = -10 for parameter 2.
const std::vector<std::vector<double>> kObjectiveRuns = {
    {10, 4, -2}, {10, 6, 2},  {15, 6, 2},  {10, 2, 2},
    {30, 1, -4}, {50, 3, -6}, {50, 1, -6}, {30, 9, -6}};
// One response function: 2 2 2 6 | 2 2 2 2: parameter 2's step of loop 1 gives 25.
const std::vector<std::vector<double>> kResponseRuns = {{2}, {2}, {2}, {6},
                                                        {2}, {2}, {2}, {2}};

class Ranking : public ::testing::Test {
 protected:
  Ranking() : s_(testing::sized_state(testing::minimum_counts())) {
    s_->cal_report_unit = kReportUnit;
    testing::open_input_std(*s_);
    s_->units.open_write(kReportUnit, "sensout.out");
    s_->units.open_write(kSensresultUnit, "sensresult.out");
  }

  // The run records of the first `runs` runs, as the driver leaves them (open for writing).
  void runs(UnitId unit, const char* name, const std::vector<std::vector<double>>& values,
            std::size_t count) {
    OutputFile& out = s_->units.open_write(unit, name);
    for (std::size_t r = 0; r < count; ++r)
      out.write_line(run_line(static_cast<int>(r + 1), values[r]));
  }

  void analyse_records(integer m, std::size_t run_count, integer responses = 1) {
    OutputFile& points = s_->units.open_write(kOatparUnit, "oatpar.out");
    points.write(oatpar(std::vector<std::vector<int>>(kOrders.begin(),
                                                      kOrders.begin() + m)));
    runs(kObjectiveRecordUnit, "sensobjf.out", kObjectiveRuns, run_count);
    if (responses > 0) runs(kResponseRecordUnit, "sensrespons.out", kResponseRuns, run_count);
    analyse(*s_, m, 3, 3, responses, names_);
    s_->units.flush_all();
  }

  // The report lines from the heading of function `heading` on, `count` of them.
  Lines block(const std::string& heading, std::size_t count) {
    const Lines report = testing::file_lines("sensout.out");
    for (std::size_t i = 0; i < report.size(); ++i)
      if (report[i] == heading) {
        if (i + count > report.size()) break;
        return Lines(report.begin() + static_cast<long>(i),
                     report.begin() + static_cast<long>(i + count));
      }
    ADD_FAILURE() << "no line \"" << heading << "\" with " << count << " lines after it";
    return {};
  }

  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
  const std::vector<FixedText<10>> names_ = {FixedText<10>("CN2"), FixedText<10>("ALPHA_BF"),
                                             FixedText<10>("SURLAG")};
};

TEST_F(Ranking, EffectsMaximaVariancesMeansAndRanksOfTwoLoops) {
  analyse_records(2, 8);

  EXPECT_EQ(testing::file_lines("sensresult.out"),
            (Lines{"of   1|         1         2         4",
                   "of   2|         2         1         3",
                   "of   3|         4         3         4",
                   "out  1|         4         1         4"}));

  Lines first = block(" OBJECTIVE FUNCTION  1", 21);
  ASSERT_EQ(first.size(), 21u);
  // The means 11.25 lie halfway between two E12.3 values (0.112E+02 and 0.113E+02).
  for (std::size_t i = 17; i <= 18; ++i) {
    EXPECT_NEAR(std::stod(first[i].substr(15)), 11.25, 0.0501);
    first[i].resize(15);
  }
  EXPECT_EQ(first, (Lines{" OBJECTIVE FUNCTION  1",
                          "results per loop ",
                          "   1 0.10000E+02 0.10000E+02 0.00000E+00",
                          "   2 0.12500E+02 0.12500E+02 0.00000E+00",
                          std::string(47, '-'),
                          " maximum ",
                          "     0.12500E+02 0.12500E+02 0.00000E+00",
                          " variance ",
                          "     0.31250E+01 0.31250E+01 0.00000E+00",
                          std::string(47, '-'),
                          " mean ",
                          "     0.11250E+02 0.11250E+02 0.00000E+00",
                          " ranking ",
                          "           1           2           4",
                          std::string(48, '-'),
                          std::string(48, '-'),
                          " parname   rank      mean  ",
                          "CN2           1",
                          "ALPHA_BF      2",
                          "SURLAG        4   0.000E+00",
                          " OBJECTIVE FUNCTION  2"}));
  const Lines second = block(" OBJECTIVE FUNCTION  2", 12);
  ASSERT_EQ(second.size(), 12u);
  EXPECT_EQ(second[2], "   1 0.00000E+00 0.25000E+02 0.10000E+02");
  EXPECT_EQ(second[3], "   2 0.40000E+02 0.25000E+02 0.25000E+02");
  EXPECT_EQ(second[6], "     0.40000E+02 0.25000E+02 0.25000E+02");
  EXPECT_EQ(second[8], "     0.80000E+03 0.00000E+00 0.11250E+03");
  EXPECT_EQ(second[11], "     0.20000E+02 0.25000E+02 0.17500E+02");
  const Lines third = block(" OBJECTIVE FUNCTION  3", 12);
  ASSERT_EQ(third.size(), 12u);
  EXPECT_EQ(third[2], "   1 0.00000E+00 0.00000E+00 0.00000E+00");
  EXPECT_EQ(third[3], "   2 0.00000E+00-0.10000E+02 0.00000E+00");
  EXPECT_EQ(third[11], "     0.00000E+00-0.50000E+01 0.00000E+00");
  // The response section has its own heading and no line of its own before it.
  const Lines output = block(" OUTPUT VALUE  1", 20);
  ASSERT_EQ(output.size(), 20u);
  EXPECT_EQ(output[16], "      par #     mean  ");
  EXPECT_EQ(output[18], "ALPHA_BF      1   0.125E+02");
  const Lines report = testing::file_lines("sensout.out");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], " AOT sensitivity analyses on objective functions ");

  // The step of loop 1 from -2 to 2 (run 2, line 2 of sensobjf.out) is told.
  const std::string warnings = testing::file_text("input.std");
  EXPECT_NE(warnings.find("sensobjf.out line 2: function 3 changes between two values that "
                          "sum to 0 in loop 1; the effect of parameter 3 there is taken as 0"),
            std::string::npos)
      << warnings;
}

TEST_F(Ranking, OneLoopHasAVarianceOf0) {
  analyse_records(1, 4, 0);
  EXPECT_EQ(testing::file_lines("sensresult.out"),
            (Lines{"of   1|         1         2         4",
                   "of   2|         4         1         2",
                   "of   3|         4         4         4"}));
  const Lines first = block(" OBJECTIVE FUNCTION  1", 11);
  ASSERT_EQ(first.size(), 11u);
  EXPECT_EQ(first[4], " maximum ");
  EXPECT_EQ(first[5], "     0.10000E+02 0.10000E+02 0.00000E+00");
  EXPECT_EQ(first[6], " variance ");
  EXPECT_EQ(first[7], "     0.00000E+00 0.00000E+00 0.00000E+00");
  EXPECT_EQ(first[10], "     0.10000E+02 0.10000E+02 0.00000E+00");
}

TEST_F(Ranking, TooFewLoopsOrRunsStop) {
  EXPECT_EQ(testing::fatal_message([&] { analyse(*s_, 0, 3, 1, 0, names_); }),
            "the sensitivity ranking needs 1 or more loops, found 0");
  // Seven runs where two loops of three parameters need eight.
  const std::string message = testing::fatal_message([&] { analyse_records(2, 7, 0); });
  EXPECT_EQ(message,
            "sensobjf.out line 8: expected a run record (I5,200E12.5), found the end of the "
            "file: the ranking reads m (n + 1) points and their runs");
}

TEST_F(Ranking, AShortOrWrongPointFileStops) {
  struct Case {
    std::vector<std::vector<int>> orders;
    const char* message;
  };
  const Case cases[] = {
      // Two loops asked for, one written: five lines, the end found at line 6.
      {{{3, 1, 2}},
       "oatpar.out line 6: expected the \"loop\" line of loop 2, found the end of the file: "
       "the ranking reads m (n + 1) points and their runs"},
      // A step naming parameter 4 of three.
      {{{3, 4, 2}, {2, 3, 1}},
       "oatpar.out line 4: expected a changed parameter of 1 to 3, found \"4\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    s_->units.open_write(kOatparUnit, "oatpar.out").write(oatpar(c.orders));
    runs(kObjectiveRecordUnit, "sensobjf.out", kObjectiveRuns, 8);
    EXPECT_EQ(testing::fatal_message([&] { analyse(*s_, 2, 3, 3, 0, names_); }), c.message);
  }
}

TEST_F(Ranking, ARunRecordIsOneLineWhateverItsNumberOfValues) {
  // One loop of one parameter, 41 response functions: function k goes from 1 to 1 + k, an
  // effect of 50 k / (2 + k); function 41 is the last field of the same line.
  std::string points = " loop 1\n   1   0 0.50000E+00\n   2   1 0.60000E+00\n";
  s_->units.open_write(kOatparUnit, "oatpar.out").write(points);
  std::vector<std::vector<double>> values(2, std::vector<double>(41, 1.0));
  for (std::size_t k = 0; k < 41; ++k) values[1][k] = 1.0 + static_cast<double>(k + 1);
  runs(kResponseRecordUnit, "sensrespons.out", values, 2);
  analyse(*s_, 1, 1, 0, 41, std::span<const FixedText<10>>(names_).first(1));
  s_->units.flush_all();
  const Lines result = testing::file_lines("sensresult.out");
  ASSERT_EQ(result.size(), 41u);
  EXPECT_EQ(result[40], "out 41|         1");
  const Lines last = block(" OUTPUT VALUE  41", 3);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[2], "   1 0.47674E+02");  // 50 x 41 / 43 = 47.6744...
}

TEST(SortForRanks, StableBubbleSortGivesPositionsAndOrder) {
  const std::vector<double> a = {3.0, 5.0, 3.0, -1.0, 5.0, 0.0};
  std::vector<double> b(a.size());
  std::vector<integer> r(a.size()), q(a.size());
  sorteer3(a, b, r, q);
  EXPECT_EQ(b, (std::vector<double>{5.0, 5.0, 3.0, 3.0, 0.0, -1.0}));
  EXPECT_EQ(q, (std::vector<integer>{2, 5, 1, 3, 6, 4}));
  EXPECT_EQ(r, (std::vector<integer>{3, 1, 4, 6, 2, 5}));
}

// sensin.dat read on its unit, with the report open.
struct Controls {
  double f = 0.0;
  integer m = 0;
  integer seed = 0;
};
Controls read_controls(const std::string& text, Lines* report = nullptr) {
  testing::TempBasinDir dir;
  dir.write("sensin.dat", text);
  const std::unique_ptr<ModelState> s = testing::sized_state(testing::minimum_counts());
  s->cal_report_unit = kReportUnit;
  s->units.open_write(kReportUnit, "sensout.out");
  s->units.open_read(kSensinUnit, "sensin.dat");
  Controls c;
  sensin(*s, c.f, c.m, c.seed);
  s->units.flush_all();
  if (report != nullptr) *report = testing::file_lines("sensout.out");
  return c;
}

TEST(SensitivityControls, DefaultsOfTheChangeAndTheSeed) {
  struct Case {
    const char* text;
    double f;
    integer m;
    integer seed;
  };
  const Case cases[] = {
      {"10\n0\n0\n", 0.05, 10, 1969},
      {"4  | intervals\n0.7  | change\n12345  | seed\n", 0.125, 4, 12345},
      {"4\n0.5\n-3\n", 0.5, 4, -3},
      {"1\n-0.2\n7\n", 0.5, 1, 7},
      {"3\n0.1\n7\n", 0.1, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Controls got = read_controls(c.text);
    EXPECT_EQ(got.m, c.m);
    EXPECT_EQ(got.f, c.f);
    EXPECT_EQ(got.seed, c.seed);
  }
  Lines report;
  read_controls("10\n0\n0\n", &report);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[1], "          sensitivity analysis inputs and results");
  EXPECT_EQ(report[4], " Control parameter are :");
  EXPECT_EQ(report[5], " number of intervals in Latin Hypercube =  10");
  EXPECT_EQ(report[7], "  random seed number =  1969");
}

TEST(SensitivityControls, TooFewIntervalsOrAMissingValueStop) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"0\n0.1\n7\n",
       "sensin.dat line 1: expected the number of Latin-hypercube intervals, 1 or more, found "
       "\"0\""},
      {"\n-2  | intervals\n",
       "sensin.dat line 2: expected the number of Latin-hypercube intervals, 1 or more, found "
       "\"-2\""},
      {"5\n0.1\n",
       "sensin.dat line 3: expected the random seed (an integer, 0 for 1969), found the end of "
       "the file"},
      {"5\nfive percent\n1969\n",
       "sensin.dat line 2: expected the one-at-a-time change as a fraction of each range (a "
       "real), found \"five\""},
      {"2.5\n0.1\n7\n",
       "sensin.dat line 1: expected the number of Latin-hypercube intervals (an integer of 1 or "
       "more), found \"2.5\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(testing::fatal_message([&] { read_controls(c.text); }), c.message);
  }
}

}  // namespace
}  // namespace vorn
