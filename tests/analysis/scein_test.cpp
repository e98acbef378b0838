// The older search driver's input: controls, definitions, checks and report; and the
// statistics of objective values over a set of runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/older_search.hpp"
#include "input/readfig_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The whole line must match, column spacing included; has_text below is content with a fragment
// anywhere in a line.
bool has_line(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
bool has_text(const Lines& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Parameter 1: 0 to 1, code 33 basin-wide; parameter 2: 0.5 to 2.5, code 1 on units 1 2 3.
const char* const kTwoParameters =
    "   0.00000   1.00000   33    0\n"
    "   0.50000   2.50000    1    3\n"
    "    1    2    3\n";

// Gives each test its own directory and state, and two ways to drive scein: run() for input it
// accepts, stop() for input that must end it with a message. dir_ is declared before s_, so the
// state is destroyed first, while the directory object still exists.
class SceinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty lambda leaves the dimensions as sized_state supplies them.
    s_ = testing::sized_state([](Dimensions&) {});
    testing::open_input_std(*s_);
  }
  // Runs scein with the console captured, checks its banner and hands back the result. Tests may
  // read sceout.dat once this has returned.
  SceinResult run() {
    ::testing::internal::CaptureStdout();
    SceinResult r;
    try {
      // GoogleTest allows one stdout capture at a time, so an exception must end this one before
      // it travels on; otherwise the next capture would fail.
      r = scein(*s_);
    } catch (...) {
      (void)::testing::internal::GetCapturedStdout();
      throw;
    }
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("ENTER THE SCEIN SUBROUTINE --- "), std::string::npos);
    // Closing the unit gets the whole report onto disk before a test reads it by name.
    s_->units.close(kSceoutUnit);
    return r;
  }
  // Returns the text of the fatal message scein ends with. The console output is captured only to
  // keep it out of the test log, so it is dropped.
  std::string stop() {
    ::testing::internal::CaptureStdout();
    const std::string message = testing::fatal_message([&] { scein(*s_); });
    (void)::testing::internal::GetCapturedStdout();
    return message;
  }
  testing::TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(SceinTest, DefaultsDefinitionsAndReportWithNothingOnObservationPointTen) {
  // The record with code 6 stands behind the one whose first code is 0. Two objectives in the
  // result therefore prove that reading ended there: skipping just the 0 record would give three.
  dir_.write("calmet.dat", "  1  1  0  1   2.000\n  5  2  0  3   0.000\n  0  1  0  1   1.000\n"
                           "  6  1  0  1   1.000\n");
  // The last 0 of the first record leaves the algorithm parameters at their defaults, so the
  // second record can hold a mere word. The ControlsOutsideTheSearchLimits test puts 1 there and
  // gives numbers instead.
  dir_.write("scein.dat", " 1000    5 0.01    3    0    0\nskipped\n" + std::string(kTwoParameters));
  // Observation point 10's file, open as a run leaves it, must get nothing.
  OutputFile& point10 = s_->units.open_write(calibration_point_unit(10), "autocal10.out");
  point10.write_line("record of point 10");
  const SceinResult r = run();
  // Closed before the file is read back below, so that anything written to the unit would show up
  // there.
  s_->units.close(calibration_point_unit(10));

  EXPECT_EQ(s_->cal_input_unit, 9998);
  EXPECT_EQ(s_->cal_report_unit, 9999);
  // Two definitions: the weight 0 became 1, the first code 0 ended the reading.
  ASSERT_EQ(r.objectives.size(), 2u);
  EXPECT_EQ(r.objectives[0].weight, 2.0f);
  EXPECT_EQ(r.objectives[1].codes[0], 5);
  EXPECT_EQ(r.objectives[1].weight, 1.0f);
  ASSERT_EQ(r.parameters.size(), 2u);
  EXPECT_EQ(r.parameters[1].lower, 0.5);
  EXPECT_EQ(r.parameters[1].units, (std::vector<integer>{1, 2, 3}));
  // Defaults for 2 parameters: 5 points per complex, 3 per sub-complex, 5 steps.
  const SceControls& c = r.controls;
  // The input gives 0 for the seed, and 1969 is what replaces it. The minimum number of complexes
  // is not given either and becomes the 3 complexes asked for; the population is 3 complexes x 5
  // points = 15.
  EXPECT_EQ(c.seed, 1969);
  EXPECT_EQ(c.points_per_complex, 5);
  EXPECT_EQ(c.points_per_subcomplex, 3);
  EXPECT_EQ(c.steps_per_complex, 5);
  EXPECT_EQ(c.min_complexes, 3);
  EXPECT_EQ(c.population, 15);
  EXPECT_EQ(r.errors + r.warnings, 0);

  EXPECT_EQ(testing::file_lines("autocal10.out"), (Lines{"record of point 10"}));
  EXPECT_FALSE(fs::exists("fort.8010"));
  const Lines report = testing::file_lines("sceout.dat");
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report[0], "          SHUFFLED COMPLEX EVOLUTION GLOBAL OPTIMIZATION");
  // These lines must match to the column, but their order is not checked. The second objective is
  // reported with the weight in use, 1.000, not the 0.000 of calmet.dat.
  for (const char* line :
       {"  objective codes are : ", "  1  1  0  1   2.000", "  5  2  0  3   1.000",
        "   1   0.00000   1.00000   33    0", "   2   0.50000   2.50000    1    3",
        "    1    2    3",
        "    DEFAULT          1000          1.0          5          1969",
        "      3              5             15              3              5",
        "                  NO               3             NO  ",
        "      X1                   1           0.000           1.000",
        "      X2                   2           0.500           2.500"})
    EXPECT_TRUE(has_line(report, line)) << line;
  EXPECT_FALSE(has_text(report, "NOT CONDUCTED"));
  // The file help holds just the bounds, one record per parameter.
  EXPECT_EQ(testing::file_lines("help"), (Lines{"   0.00000   1.00000", "   0.50000   2.50000"}));
  for (const char* name : {"calobjf.out", "calpar.out", "calgoc.out", "calstat.out"})
    EXPECT_TRUE(fs::exists(name)) << name;
}

// One set of controls and what scein must make of it. The cases fill the members by position, so a
// new member or a changed order means editing every case.
struct CheckCase {
  const char* controls;  // the two records before the parameters
  integer errors, warnings;
  // Values after replacement, not as given. In the second case 4 complexes x 5 points make a
  // population of 20. In the first the population stays at 1320 x 5 = 6600 and the minimum at
  // 1320, although the complexes have come down to 2.
  integer complexes, kstop, min_complexes, points, subpoints, steps, population;
  std::vector<std::string> texts;  // in the report
};

TEST_F(SceinTest, ControlsOutsideTheSearchLimitsAreToldAndReplaced) {
  const CheckCase cases[] = {
      // 1320 complexes: an error; 1320 / 1320 = 1 point per complex is too few, the default
      // 5 makes 6600 points, so 2 complexes of 2n + 1.
      {" 1000    5 0.01 1320    0    0\nskipped\n", 1, 2, 2, 5, 1320, 5, 3, 5, 6600,
       {"**ERROR** NUMBER OF COMPLEXES IN INITIAL  POPULATION  1320 IS NOT A VALID CHOICE",
        "THE NUMBER OF POINTS IN A COMPLEX    5 IS NOT A VALID CHOICE",
        "THE NUMBER OF POINTS IN INITIAL POPULATION  6600 EXCEED THE POPULATION LIMIT,",
        "*** TOTAL NUMBER OF ERROR MESSAGES IS  1", "*** TOTAL NUMBER OF WARNING MESSAGES IS  2",
        "*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE OF INPUT DATA ERROR ***"}},
      // Every algorithm parameter given outside its range.
      {" 1000   25 0.01    4    0    1\n    1   60    0    9    1    0\n", 0, 5, 4, 5, 4, 5, 3, 5,
       20,
       {"kstop = 25 WAS SPECIFIED.", "THE MINIMUM NUMBER OF COMPLEXES  9 IS NOT A VALID",
        "THE NUMBER OF POINTS IN A COMPLEX    1 IS NOT",
        "THE NUMBER OF POINTS IN A SUB-COMPLEX   60 IS NOT",
        "TAKEN IN EACH COMPLEX BEFORE SHUFFLING    0",
        "*** TOTAL NUMBER OF WARNING MESSAGES IS  5", "USER SPEC.", "YES "}},
  };
  for (const CheckCase& k : cases) {
    SCOPED_TRACE(k.controls);
    dir_.write("scein.dat", std::string(k.controls) + kTwoParameters);
    // scein.dat has just been rewritten; closing the unit makes scein open the new file instead of
    // reading on in the one from the case before.
    s_->units.close(kSceinUnit);
    const SceinResult r = run();
    const SceControls& c = r.controls;
    EXPECT_EQ(r.errors, k.errors);
    EXPECT_EQ(r.warnings, k.warnings);
    EXPECT_EQ(c.complexes, k.complexes);
    EXPECT_EQ(c.kstop, k.kstop);
    EXPECT_EQ(c.min_complexes, k.min_complexes);
    EXPECT_EQ(c.points_per_complex, k.points);
    EXPECT_EQ(c.points_per_subcomplex, k.subpoints);
    EXPECT_EQ(c.steps_per_complex, k.steps);
    EXPECT_EQ(c.population, k.population);
    const Lines report = testing::file_lines("sceout.dat");
    for (const std::string& t : k.texts) EXPECT_TRUE(has_text(report, t)) << t;
  }
}

// Units "(50I5)": a list of 52 takes two records, and a list the file ends within still counts
// its parameter.
TEST_F(SceinTest, UnitListsRunOverRecordsOfFiftyAndMayEndWithTheFile) {
  // A full "50I5" record: the numbers 1 to 50, each right-justified in five columns, so 7 is four
  // blanks and a 7. It serves both as input and as the expected echo in the report.
  std::string fifty;
  for (int u = 1; u <= 50; ++u) {
    const std::string number = std::to_string(u);
    fifty += std::string(5 - number.size(), ' ') + number;
  }
  // The first parameter's list is complete, 50 units and then 2. The second also announces 52, but
  // the file ends after its first 50.
  dir_.write("scein.dat", " 1000    5 0.01    3    0    0\nskipped\n"
                          "   0.00000   1.00000    1   52\n" +
                              fifty + "\n   51   52\n"
                                      "   1.00000   2.00000    2   52\n" +
                              fifty + "\n");
  const SceinResult r = run();
  ASSERT_EQ(r.parameters.size(), 2u);
  std::vector<integer> first(52);
  for (int u = 1; u <= 52; ++u) first[static_cast<std::size_t>(u - 1)] = u;
  EXPECT_EQ(r.parameters[0].units, first);
  EXPECT_EQ(r.parameters[1].code, 2);
  // The count stays as announced, even though only 50 numbers could be read.
  EXPECT_EQ(r.parameters[1].unit_count, 52);
  // Defaults for 2 parameters.
  EXPECT_EQ(r.controls.points_per_complex, 5);

  const Lines report = testing::file_lines("sceout.dat");
  const auto at = std::find(report.begin(), report.end(), "   1   0.00000   1.00000    1   52");
  ASSERT_NE(at, report.end());
  // Guards the look-ahead: at[3] below needs three lines after the one found.
  ASSERT_GE(report.end() - at, 4);
  EXPECT_EQ(at[1], fifty);
  EXPECT_EQ(at[2], "   51   52");
  EXPECT_EQ(at[3], "   2   1.00000   2.00000    2   52");
  EXPECT_TRUE(has_line(report, "      X2                   2           1.000           2.000"));
  EXPECT_EQ(testing::file_lines("help"), (Lines{"   0.00000   1.00000", "   1.00000   2.00000"}));
}

TEST_F(SceinTest, MissingControlsOrAHundredAndFirstParameterStop) {
  // No scein.dat has been written yet, so this first call fails on opening it.
  std::string message = stop();
  EXPECT_NE(message.find("scein.dat: cannot open file"), std::string::npos) << message;

  std::string text = " 1000    5 0.01    3    0    0\nskipped\n";
  for (int i = 0; i < 101; ++i) text += "   0.00000   1.00000   33    0\n";
  dir_.write("scein.dat", text);
  s_->units.close(kSceinUnit);
  message = stop();
  EXPECT_NE(message.find("scein.dat line 103"), std::string::npos) << message;
  EXPECT_NE(message.find("at most 100 parameters"), std::string::npos) << message;
}

// Adds nothing to the fixture; it only gives the statistics tests a suite name of their own.
class ScestatTest : public SceinTest {};

TEST_F(ScestatTest, HundredRunsUseTheSmallestNinetyFourAndTheFifthValue) {
  // Objective 1: 1 to 100 in a scrambled order; objective 2: the same with run 100 at 0.
  std::vector<double> a(100), b(100);
  // 37 and 100 have no common factor, so r * 37 % 100 meets each of 0 to 99 once: runs 0, 1, 2, 3
  // get 1, 38, 75, 12. The statistics must therefore sort the values themselves.
  for (int r = 0; r < 100; ++r) a[static_cast<std::size_t>(r)] = (r * 37) % 100 + 1;
  b = a;
  *std::find(b.begin(), b.end(), 100.0) = 0.0;
  const std::vector<std::vector<double>> values = {a, b};
  // scestat updates these in place, so they start far outside the data and the first comparison
  // replaces them.
  std::vector<double> minima(2, 1e30), maxima(2, -1e30);
  const SceStatistics st = scestat(*s_, values, minima, maxima);

  // Objective 1 over 1..94: mean 47.5; squares about the mean n (n^2 - 1) / 12 = 69207.5
  // over 93; logarithms: ln 94! / 94 and their spread.
  EXPECT_DOUBLE_EQ(st.mean[0], 47.5);
  EXPECT_NEAR(st.sd[0], std::sqrt(69207.5 / 93.0), 1e-4);
  // lgamma(n + 1) is ln n!, hence 95 for the product of 1 to 94.
  const double log_mean = std::lgamma(95.0) / 94.0;
  double ssq = 0.0;
  for (int i = 1; i <= 94; ++i) ssq += (std::log(i) - log_mean) * (std::log(i) - log_mean);
  EXPECT_NEAR(st.log_mean[0], log_mean, 1e-12);
  EXPECT_NEAR(st.log_sd[0], std::sqrt(ssq / 93.0), 1e-5);
  EXPECT_EQ(st.interval5[0], 5.0);
  EXPECT_EQ(minima[0], 1.0);
  // The extremes cover all 100 runs; only the statistics leave out the largest values.
  EXPECT_EQ(maxima[0], 100.0);
  // Objective 2 over 0..93: the 0 leaves the logarithms without a value.
  EXPECT_DOUBLE_EQ(st.mean[1], 46.5);
  // The fifth smallest of 0, 1, 2, 3, 4 and so on is 4.
  EXPECT_EQ(st.interval5[1], 4.0);
  EXPECT_EQ(st.log_mean[1], 0.0);
  EXPECT_EQ(st.log_sd[1], 0.0);
  EXPECT_EQ(minima[1], 0.0);
  // The value 100 was the one overwritten with 0, which leaves 99 as the largest.
  EXPECT_EQ(maxima[1], 99.0);
  EXPECT_TRUE(has_text(testing::input_std_lines(*s_),
                       "objective function 2 has a value of 0 or less"));

  // Closed so that calstat.out is complete on disk before it is read.
  s_->units.close(kCalstatUnit);
  const Lines out = testing::file_lines("calstat.out");
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(out[0], " statistics on the objective functions");
  EXPECT_EQ(out[1], " mean values");
  // One column per objective, rounded to three digits: 47.5 and 46.5.
  EXPECT_EQ(out[2], " 0.475E+02 0.465E+02");
  EXPECT_EQ(out[13], " interval 5%");
  EXPECT_EQ(out[14], " 0.500E+01 0.400E+01");
  EXPECT_EQ(out[15], std::string(78, '*'));
}

TEST_F(ScestatTest, TablesExceededOrTooFewRunsStop) {
  struct Case {
    std::size_t objectives, runs;
    const char* text;
  };
  // Each case lies one step past its limit: 41 against 40 objectives, 2001 against 2000 runs, and
  // 2 runs where 3 are enough.
  const Case cases[] = {
      {41, 10, "41 objective functions, expected at most 40"},
      {1, 2001, "2001 runs, expected at most 2000"},
      {1, 2, "2 runs leave fewer than 2 within 95 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::vector<double>> values(c.objectives, std::vector<double>(c.runs, 1.0));
    std::vector<double> minima(c.objectives), maxima(c.objectives);
    const std::string message =
        testing::fatal_message([&] { scestat(*s_, values, minima, maxima); });
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
  // Three runs are enough: two within 95 %.
  const std::vector<std::vector<double>> three = {{3.0, 1.0, 2.0}};
  std::vector<double> minima(1, 1e30), maxima(1, -1e30);
  // The largest value, 3, is left out. Over 1 and 2 the mean is 1.5 and the squares sum to 0.25 +
  // 0.25 = 0.5, divided by 2 - 1. With so few runs the 5 % value is simply the smallest.
  const SceStatistics st = scestat(*s_, three, minima, maxima);
  EXPECT_DOUBLE_EQ(st.mean[0], 1.5);
  EXPECT_DOUBLE_EQ(st.sd[0], std::sqrt(0.5));
  EXPECT_EQ(st.interval5[0], 1.0);
}

}  // namespace
}  // namespace vorn
