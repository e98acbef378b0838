// Method 1 as a user runs it, on a twin basin: the example basin over half a year, observed at
// its outlet by the flows of its own normal run, each day's flow made 5 % larger or smaller in
// turn. Two parameters: the curve number of every HRU by percent, which moves the flow, and
// the basin-wide code 44 (nitrite oxidation in the reaches) with unit count 0, which moves
// nothing the point records. With m = 3 the analysis makes 3 x (2 + 1) = 9 runs, and ranks the
// curve number first for the flow and code 44 as n + 1 = 3 everywhere.
#include <gtest/gtest.h>

#include <cstdio>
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

using testing::RunRecord;
using testing::run_record;
using testing::runs_shown;

const char* const kChangepar =
    "Twin basin parameters\n"
    " -25.00000  25.00000   10    3 9999CN2\n"
    "   0.00100   1.00000   44    1    0NO2_OXID\n";
const double kLower[] = {-25.0, 0.001};
const double kUpper[] = {25.0, 1.0};

// Flow (SSQ) and the nitrate concentration (SSQ) at the outlet; the mean flow there.
const char* const kObjectives = "  1  1  0  1   1.000\n  5  1  0  1   1.000\n";
const char* const kResponses = "  1  1  0  1   0.000\n";

void twin_basin(const testing::TempBasinDir& dir, int method) {
  testing::write_twin_basin(dir, method, kChangepar, kObjectives, kResponses);
}

// The observed series: the normal run's flows, day by day 5 % above and below.
std::string observed_series() {
  testing::TempBasinDir dir;
  twin_basin(dir, 0);
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 0) << r.err;
  return testing::observed_from(testing::file_text("autocal1.out"));
}

TEST(SensitivityMethod, TheCurveNumberRanksFirstAndACodeThatChangesNothingLast) {
  const std::string observed = observed_series();
  testing::TempBasinDir dir;
  twin_basin(dir, 1);
  dir.write("obs1.dat", observed);
  dir.write("sensin.dat", "3  | intervals\n0.1  | change\n0  | seed\n");
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_NE(r.out.find(" WARNING: the program will run  9  times!!!\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(runs_shown(r.out), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // One parameter set, one objective record and one response record per run, numbered alike.
  const std::vector<std::string> sets = testing::file_lines("senspar.out");
  const std::vector<std::string> objf = testing::file_lines("sensobjf.out");
  const std::vector<std::string> resp = testing::file_lines("sensrespons.out");
  ASSERT_EQ(sets.size(), 9u);
  ASSERT_EQ(objf.size(), 9u);
  ASSERT_EQ(resp.size(), 9u);
  for (std::size_t k = 0; k < 9; ++k) {
    const RunRecord set = run_record(sets[k]);
    EXPECT_EQ(set.number, static_cast<int>(k + 1));
    EXPECT_EQ(run_record(objf[k]).number, static_cast<int>(k + 1));
    EXPECT_EQ(run_record(resp[k]).number, static_cast<int>(k + 1));
    ASSERT_EQ(set.values.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
      EXPECT_GE(set.values[j], kLower[j]);
      EXPECT_LE(set.values[j], kUpper[j]);
    }
  }
  // Three loops of a start and two steps in lathyppar.out and oatpar.out.
  EXPECT_EQ(testing::file_lines("lathyppar.out").size(), 3u);
  EXPECT_EQ(testing::file_lines("oatpar.out").size(), 3u * 4);

  // The names, then per objective and per response the ranks: the curve number moves the
  // flow and so the flow's fit, the nitrite oxidation rate changes nothing at the outlet.
  const std::vector<std::string> result = testing::file_lines("sensresult.out");
  ASSERT_EQ(result.size(), 4u);
  std::string names = result[0];
  names.erase(names.find_last_not_of(' ') + 1);
  EXPECT_EQ(names, std::string(13, ' ') + "CN2       NO2_OXID");
  EXPECT_EQ(result[1], "of   1|         1         3");
  EXPECT_EQ(result[3], "out  1|         1         3");
  // Nitrate's fit may or may not move with the curve number; code 44 never moves it.
  ASSERT_GE(result[2].size(), 27u);
  EXPECT_EQ(result[2].substr(0, 7), "of   2|");
  EXPECT_EQ(result[2].substr(17), "         3");

  const std::vector<std::string> report = testing::file_lines("sensout.out");
  ASSERT_GE(report.size(), 9u);
  EXPECT_EQ(report[1], "          sensitivity analysis inputs and results");
  EXPECT_EQ(report[5], " number of intervals in Latin Hypercube =  3");
  EXPECT_EQ(report[7], "  random seed number =  1969");
}

std::string too_many_parameters() {
  std::string changepar = "Too many parameters\n";
  for (int i = 0; i < 101; ++i) changepar += " -25.00000  25.00000   10    3 9999CN2\n";
  return changepar;
}

TEST(SensitivityMethod, BadControlsStopBeforeAnyRun) {
  struct Case {
    std::string changepar;  // empty: the twin basin's two parameters
    const char* sensin;
    const char* err;
  };
  const Case cases[] = {
      {"", "0\n0.1\n0\n",
       "vorn2003: sensin.dat line 1: expected the number of Latin-hypercube intervals, 1 or "
       "more, found \"0\"\n"},
      // A parameter-set record of senspar.out holds 100 change values.
      {too_many_parameters(), "1\n0.1\n0\n",
       "vorn2003: changepar.dat: 101 parameter lines, expected at most 100: the parameter-set "
       "records of method 1 (sensitivity analysis) hold 100 change values\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    testing::TempBasinDir dir;
    twin_basin(dir, 1);
    if (!c.changepar.empty()) dir.write("changepar.dat", c.changepar);
    dir.write("sensin.dat", c.sensin);
    // The results of an earlier analysis stay as they were.
    const char* const results[] = {"sensobjf.out", "senspar.out", "sensrespons.out",
                                   "sensresult.out", "lathyppar.out", "oatpar.out"};
    for (const char* name : results) dir.write(name, std::string("earlier ") + name + "\n");
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(runs_shown(r.out).empty());
    for (const char* name : results)
      EXPECT_EQ(testing::file_text(name), std::string("earlier ") + name + "\n") << name;
  }

  testing::TempBasinDir dir;
  twin_basin(dir, 1);
  const testing::RunResult missing = testing::run_program();
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("vorn2003: sensin.dat: cannot open file", 0), 0u) << missing.err;
}

}  // namespace
}  // namespace vorn
