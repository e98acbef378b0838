// The control file of the search and the uncertainty analysis: its values with their
// replacements and derived sizes, the report tables, the input errors that end a method
// (and those a rerun of the analysis ends on), unreadable files; and the checks the methods
// make at their start on the parameter bounds and the observation counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using Lines = std::vector<std::string>;

// Unit number under which read() opens the report. parasolin learns it through cal_report_unit.
constexpr UnitId kReport = 18011;

// The twelve lines of parasolin.dat, each value followed by a comment as users write them.
struct ControlFile {
  // The values are held as text so that a case can put in something that is no integer, or a line
  // break that shifts the following lines. The defaults form a valid file for 3 parameters and 2
  // objectives, so a test changes just the field it is about.
  std::string max_trials = "5000";
  std::string stop_loops = "5";
  // A fraction in the file, but a percentage in the report: 0.01 is printed as 1.0.
  std::string stop_fraction = "0.01";
  std::string complexes = "2";
  // 0 asks for the default seed, which is 1969.
  std::string seed = "0";
  std::string steps = "77";  // line 8: any integer, never used
  // 1 selects chi-square and 2 Bayesian. The choice decides which levels are valid and whether the
  // number of intervals is checked.
  std::string method = "1";
  // Chi-square accepts codes 1 to 5, the Bayesian method 1 to 3, so the default 2 is valid with
  // both.
  std::string level = "2";
  // 0 stands for all objective functions. A positive number takes that many from the front of the
  // list and may not exceed their count.
  std::string criterion = "0";
  std::string intervals = "10";

  std::string text() const {
    return max_trials + "   | maximum number of trials\n" + stop_loops + "   | loops\n" +
           stop_fraction + "   | change\n" + complexes + "   | complexes\n" + seed +
           "   | seed\n" + "line 6 is not read\n" + "line 7 is not read\n" + steps +
           "   | steps\n" + method + "   | method\n" + level + "   | level\n" + criterion +
           "   | objectives in the criterion\n" + intervals + "   | intervals\n";
  }
};

// Runs parasolin on a control file written to a temporary directory and keeps what it leaves
// behind: the controls in c_, the report in report_ and the console text in console_. Each test
// gets a new directory and state from the fixture, while read() can be called repeatedly within a
// test to go through a table of cases.
class ParasolinTest : public ::testing::Test {
 protected:
  // The empty function changes none of the dimensions, since the parameter and objective counts
  // reach parasolin as arguments.
  void SetUp() override { s_ = testing::sized_state([](Dimensions&) {}); }

  // parasolin over `text` with param_count parameters and objective_count objectives; the
  // report's lines in report_.
  integer read(const std::string& text, integer param_count, integer objective_count) {
    dir_.write("parasolin.dat", text);
    ModelState& s = *s_;
    // A test may call read() many times, so the unit is released from the previous case's file
    // before it is attached to the new one.
    s.units.close(kSearchControlUnit);
    s.units.open_read(kSearchControlUnit, "parasolin.dat");
    // The report is opened anew for each call, as the tests compare it from its first line and
    // expect the messages of one case alone.
    s.units.open_write(kReport, "report.out");
    s.cal_report_unit = static_cast<integer>(kReport);
    // Back to the defaults, so that a value parasolin failed to set shows up and is not hidden by
    // the one from the case before.
    c_ = SearchControls{};
    ::testing::internal::CaptureStdout();
    // Declared outside the try block because it is returned after the capture has ended.
    integer errors = 0;
    try {
      errors = parasolin(s, param_count, objective_count, c_);
    } catch (...) {
      // The capture has to end on this path too: GoogleTest allows one stdout capture at a time,
      // and the next read() would start a second. The exception then goes on to the caller, where
      // fatal_message compares its text. The steps below are skipped, so report_ keeps the lines
      // of the last call that returned.
      console_ = ::testing::internal::GetCapturedStdout();
      throw;
    }
    console_ = ::testing::internal::GetCapturedStdout();
    // Closed before the file is read back, so that all lines written to the unit are in it.
    s.units.close(kReport);
    report_ = testing::file_lines("report.out");
    return errors;
  }

  // The report's lines that begin an error or warning message.
  Lines messages() const {
    // Only the first line of a message matches. The indented continuation lines of the warning do
    // not, nor do the totals, which begin with " *** TOTAL". The order of the report is kept.
    Lines found;
    for (const std::string& line : report_)
      if (line.starts_with(" **ERROR**") || line.starts_with(" **WARNING**"))
        found.push_back(line);
    return found;
  }
  bool has_line(const std::string& line) const {
    // Compares whole lines, so a difference in blanks counts as a missing line.
    return std::find(report_.begin(), report_.end(), line) != report_.end();
  }

  // Declared ahead of s_ and therefore destroyed after it: the state and its units are gone before
  // the directory object is.
  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
  // Stays filled after read(), so a test can hand the same values to analysis_control_errors.
  SearchControls c_;
  Lines report_;
  // Set on both ways out of parasolin, by return and by exception.
  std::string console_;
};

// The row of the control table: ten blanks as its label, then the trials, the percentage,
// the loops and the seed, each as the field shows it.
std::string control_row(const std::string& trials, const std::string& percent,
                        const std::string& loops, const std::string& seed) {
  // The first 20 blanks are the empty label and the gap after it. Trials and seed are
  // right-aligned in 5 columns and loops in 2, so "1969" becomes " 1969" and "5" becomes " 5". The
  // percentage goes in as given, so the caller must pass it exactly as printed.
  return std::string(20, ' ') + testing::right(trials, 5) + std::string(10, ' ') + percent +
         std::string(9, ' ') + testing::right(loops, 2) + std::string(9, ' ') +
         testing::right(seed, 5);
}
// The row of the sizes, five I5 fields 10 blanks apart.
std::string sizes_row(const std::array<int, 5>& sizes) {
  // The sizes come in the order of the table's columns: complexes, points per complex, points in
  // the population, points per sub-complex, evolution steps. The first field follows 2 blanks, and
  // the gap of 10 is added just between fields.
  std::string row = "  ";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) row += std::string(10, ' ');
    row += testing::right(std::to_string(sizes[i]), 5);
  }
  return row;
}

// The tables of the report after the heading, for the controls of a valid file.
Lines tables(const std::string& row, const std::string& sizes) {
  // The two empty strings at the start belong to the tables. In a report without messages they
  // follow the heading line directly, so a caller puts the heading in front to get the whole
  // report.
  return {
      "",
      "",
      "  SCE CONTROL     MAX TRIALS     REQUIRED IMPROVEMENT     RANDOM",
      "   PARAMETER        ALLOWED      PERCENT    NO. LOOPS      SEED",
      "  -----------     ----------     -------    ---------     ------",
      row,
      "",
      "",
      std::string(18, ' ') + "SCE ALGORITHM CONTROL PARAMETERS",
      std::string(18, ' ') + std::string(32, '='),
      "",
      "  NUMBER OF     POINTS PER     POINTS IN      POINTS PER    EVOL. STEPS",
      "  COMPLEXES      COMPLEX      INI. POPUL.     SUB-COMPLX    PER COMPLEX",
      "  ---------     ----------    -----------     ----------    -----------",
      sizes,
      "",
      "",
      "        INITIAL PARAMETER VALUES AND PARAMETER BOUNDS",
      "        =============================================",
      "",
      "  PARAMETER     INITIAL VALUE     LOWER BOUND     UPPER BOUND",
      "  ---------     -------------     -----------     -----------",
  };
}

// Takes the default file through every control value and then compares the complete report, so an
// extra, missing or moved line fails as well.
TEST_F(ParasolinTest, ValuesReplacementsSizesAndReport) {
  const integer errors = read(ControlFile{}.text(), 3, 2);
  EXPECT_EQ(console_, "  ENTER THE SCEIN SUBROUTINE --- \n");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(c_.cal_max_trials, 5000);
  EXPECT_EQ(c_.cal_stop_loops, 5);
  EXPECT_DOUBLE_EQ(c_.cal_stop_fraction, 0.01);
  EXPECT_EQ(c_.cal_complex_count, 2);
  EXPECT_EQ(c_.cal_random_seed, 1969);        // 0 becomes 1969
  EXPECT_EQ(c_.cal_complex_points, 7);        // 2 x 3 + 1
  EXPECT_EQ(c_.cal_subcomplex_points, 4);     // 3 + 1
  EXPECT_EQ(c_.cal_evolution_steps, 7);       // the points per complex, whatever line 8 says
  EXPECT_EQ(c_.cal_population_size, 14);      // 7 x 2
  EXPECT_EQ(c_.cal_unc_method, 1);
  EXPECT_EQ(c_.cal_unc_level, 2);
  EXPECT_EQ(c_.cal_goc_objective_count, 2);   // 0 becomes the objective count
  EXPECT_EQ(c_.cal_bayes_intervals, 10);

  Lines expected = {"  sce control parameters "};
  const Lines t = tables(control_row("5000", "1.0", "5", "1969"), sizes_row({2, 7, 14, 4, 7}));
  expected.insert(expected.end(), t.begin(), t.end());
  EXPECT_EQ(report_, expected);
}

// The sizes grow as 2n + 1 and n + 1 for n parameters, with n held at 16 beyond that.
TEST_F(ParasolinTest, SizesFollowTheParameterCountUpToSixteen) {
  struct Case {
    integer params;
    integer complex_points, subcomplex_points;
  };
  // 15 and 16 still follow the formulas, the latter with 2 x 16 + 1 = 33 and 16 + 1 = 17. 40
  // parameters give the same 33 and 17, which shows the limit at work.
  const Case cases[] = {{1, 3, 2}, {3, 7, 4}, {15, 31, 16}, {16, 33, 17}, {40, 33, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    EXPECT_EQ(read(ControlFile{}.text(), c.params, 1), 0);
    EXPECT_EQ(c_.cal_complex_points, c.complex_points);
    EXPECT_EQ(c_.cal_subcomplex_points, c.subcomplex_points);
    EXPECT_EQ(c_.cal_evolution_steps, c.complex_points);
    // The factor 2 is the number of complexes in the default control file.
    EXPECT_EQ(c_.cal_population_size, 2 * c.complex_points);
  }
}

// A value out of range is replaced and reported as a warning, not as an error, so parasolin still
// returns 0 and the search can go on.
TEST_F(ParasolinTest, StopLoopsOutsideZeroToNineteenBecomeFiveWithTheValueShown) {
  struct Case {
    const char* loops;
    integer used;
    const char* shown;  // the I2 field of the warning; nullptr: no warning
  };
  // 19 and 20 stand on either side of the upper limit, 0 and -1 on either side of the lower. 100
  // does not fit a field of two columns, and a Fortran integer field is filled with asterisks in
  // that case. The warning shows the value as read, while c_ holds the 5 that replaces it.
  const Case cases[] = {
      {"0", 0, nullptr}, {"19", 19, nullptr}, {"20", 5, "20"}, {"-1", 5, "-1"}, {"100", 5, "**"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    ControlFile f;
    f.stop_loops = c.loops;
    EXPECT_EQ(read(f.text(), 3, 2), 0);
    EXPECT_EQ(c_.cal_stop_loops, c.used);
    if (c.shown == nullptr) {
      EXPECT_TRUE(messages().empty());
      continue;
    }
    const Lines warning = {
        "",
        "",
        " **WARNING** THE NUMBER OF SHUFFLING LOOPS IN WHICH THE CRITERION VALUE MUST CHANGE ",
        std::string(13, ' ') + "SHOULD BE GREATER THAN 0 AND LESS THAN 10.  kstop = " +
            c.shown + " WAS SPECIFIED.",
        std::string(13, ' ') + "BUT kstop = 5 WILL BE USED INSTEAD.",
        "",
        "",
        " *** TOTAL NUMBER OF WARNING MESSAGES IS  1",
    };
    // The range built on the next line would run past the end of a shorter report, so the length
    // is asserted first. The 1 is the heading line, after which the warning has to stand, ahead of
    // the tables.
    ASSERT_GE(report_.size(), 1 + warning.size());
    EXPECT_EQ(Lines(report_.begin() + 1, report_.begin() + 1 + warning.size()), warning);
    // The closing line about a search not conducted belongs to errors alone and must be absent
    // after a mere warning.
    EXPECT_FALSE(has_line("*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE OF INPUT DATA "
                          "ERROR ***"));
  }
}

// Each rule on its own: the report's message, the error count, and whether a rerun of the
// analysis (which uses no trials, complexes or seed) ends on it too.
TEST_F(ParasolinTest, InputErrorsAreReportedAndCounted) {
  // One row edits the valid file, or changes a count, so that at most one rule is broken. The edit
  // is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* what;
    void (*edit)(ControlFile&);
    integer params, objectives;
    const char* message;  // nullptr: no error
    // Counts only in rows with a message. Where message is nullptr the analysis check must return
    // 0, whatever stands here.
    bool analysis;
  };
  // Many limits are tested from both sides, such as 1319 and 1320 complexes or 99 and 100
  // parameters, so that moving a limit by one fails a row.
  const Case cases[] = {
      {"complex count 0", [](ControlFile& f) { f.complexes = "0"; }, 3, 2,
       " **ERROR** NUMBER OF COMPLEXES IN INITIAL  POPULATION     0 IS NOT A VALID CHOICE", false},
      {"complex count 1320", [](ControlFile& f) { f.complexes = "1320"; }, 3, 2,
       " **ERROR** NUMBER OF COMPLEXES IN INITIAL  POPULATION  1320 IS NOT A VALID CHOICE", false},
      {"complex count 1319", [](ControlFile& f) { f.complexes = "1319"; }, 3, 2, nullptr, false},
      {"no trial", [](ControlFile& f) { f.max_trials = "0"; }, 3, 2,
       " **ERROR** MAXIMUM NUMBER OF TRIALS 0 IS NOT A VALID CHOICE (parasolin.dat line 1: 1 or "
       "more)",
       false},
      {"one trial", [](ControlFile& f) { f.max_trials = "1"; }, 3, 2, nullptr, false},
      {"largest seed", [](ControlFile& f) { f.seed = "2147428874"; }, 3, 2, nullptr, false},
      {"seed one above", [](ControlFile& f) { f.seed = "2147428875"; }, 3, 2,
       " **ERROR** RANDOM SEED 2147428875 IS NOT A VALID CHOICE (parasolin.dat line 5: "
       "-2147428874 to 2147428874, 0 for 1969)",
       false},
      {"smallest integer seed", [](ControlFile& f) { f.seed = "-2147483648"; }, 3, 2,
       " **ERROR** RANDOM SEED -2147483648 IS NOT A VALID CHOICE (parasolin.dat line 5: "
       "-2147428874 to 2147428874, 0 for 1969)",
       false},
      {"method 0", [](ControlFile& f) { f.method = "0"; }, 3, 2,
       " **ERROR** UNCERTAINTY METHOD 0 IS NOT A VALID CHOICE (parasolin.dat line 9: 1 "
       "chi-square or 2 Bayesian)",
       true},
      {"method 3", [](ControlFile& f) { f.method = "3"; }, 3, 2,
       " **ERROR** UNCERTAINTY METHOD 3 IS NOT A VALID CHOICE (parasolin.dat line 9: 1 "
       "chi-square or 2 Bayesian)",
       true},
      {"level 5 chi-square", [](ControlFile& f) { f.level = "5"; }, 3, 2, nullptr, true},
      {"level 6 chi-square", [](ControlFile& f) { f.level = "6"; }, 3, 2,
       " **ERROR** PROBABILITY LEVEL CODE 6 IS NOT A VALID CHOICE (parasolin.dat line 10: 1 to 5 "
       "(90, 95, 97.5, 99, 99.9 %))",
       true},
      {"level 0", [](ControlFile& f) { f.level = "0"; }, 3, 2,
       " **ERROR** PROBABILITY LEVEL CODE 0 IS NOT A VALID CHOICE (parasolin.dat line 10: 1 to 5 "
       "(90, 95, 97.5, 99, 99.9 %))",
       true},
      {"level 3 Bayesian",
       [](ControlFile& f) {
         // Both fields are edited because the limit of 3 applies with the Bayesian method alone.
         // This is its last valid code.
         f.method = "2";
         f.level = "3";
       },
       3, 2, nullptr, true},
      {"level 4 Bayesian",
       [](ControlFile& f) {
         // Code 4 lies within the chi-square range of 1 to 5, so it is the method set here that
         // makes it an error.
         f.method = "2";
         f.level = "4";
       },
       3, 2,
       " **ERROR** PROBABILITY LEVEL CODE 4 IS NOT A VALID CHOICE (parasolin.dat line 10: 1 to 3 "
       "with the Bayesian method)",
       true},
      {"criterion of 3 objectives of 2", [](ControlFile& f) { f.criterion = "3"; }, 3, 2,
       " **ERROR** NUMBER OF OBJECTIVE FUNCTIONS IN THE CRITERION 3 IS NOT A VALID CHOICE "
       "(parasolin.dat line 11: 1 to 2, the objective functions of objmet.dat, or 0 for all)",
       true},
      {"criterion of -1 objectives", [](ControlFile& f) { f.criterion = "-1"; }, 3, 2,
       " **ERROR** NUMBER OF OBJECTIVE FUNCTIONS IN THE CRITERION -1 IS NOT A VALID CHOICE "
       "(parasolin.dat line 11: 1 to 2, the objective functions of objmet.dat, or 0 for all)",
       true},
      {"criterion of the first objective", [](ControlFile& f) { f.criterion = "1"; }, 3, 2,
       nullptr, true},
      {"no objective", [](ControlFile&) {}, 3, 0,
       " **ERROR** NO OBJECTIVE FUNCTION IN objmet.dat: THE CRITERION NEEDS AT LEAST ONE", true},
      {"no Bayesian interval",
       [](ControlFile& f) {
         // The number of intervals is checked for the Bayesian method alone. The chi-square row
         // further down passes with the same 0.
         f.method = "2";
         f.intervals = "0";
       },
       3, 2,
       " **ERROR** NUMBER OF BAYESIAN INTERVALS 0 IS NOT A VALID CHOICE (parasolin.dat line 12: "
       "1 to 10000 with the Bayesian method)",
       true},
      {"10000 Bayesian intervals",
       [](ControlFile& f) {
         // The upper limit itself is still accepted.
         f.method = "2";
         f.intervals = "10000";
       },
       3, 2, nullptr, true},
      // A count per interval of every parameter: the largest integer would exhaust memory.
      {"2147483647 Bayesian intervals",
       [](ControlFile& f) {
         f.method = "2";
         f.intervals = "2147483647";
       },
       3, 2,
       " **ERROR** NUMBER OF BAYESIAN INTERVALS 2147483647 IS NOT A VALID CHOICE (parasolin.dat "
       "line 12: 1 to 10000 with the Bayesian method)",
       true},
      {"large counts unused by chi-square",
       [](ControlFile& f) { f.intervals = "2147483647"; }, 3, 2, nullptr, true},
      {"intervals unused by chi-square", [](ControlFile& f) { f.intervals = "0"; }, 3, 2,
       nullptr, true},
      {"no parameter", [](ControlFile&) {}, 0, 2,
       " **ERROR** NUMBER OF PARAMETERS 0 IS NOT A VALID CHOICE (changepar.dat: 1 to 99 "
       "parameter lines)",
       true},
      {"99 parameters", [](ControlFile&) {}, 99, 2, nullptr, true},
      {"100 parameters", [](ControlFile&) {}, 100, 2,
       " **ERROR** NUMBER OF PARAMETERS 100 IS NOT A VALID CHOICE (changepar.dat: 1 to 99 "
       "parameter lines)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlFile f;
    c.edit(f);
    const integer errors = read(f.text(), c.params, c.objectives);
    const bool failed = c.message != nullptr;
    // Exactly one error is expected, which also shows that a bad value does not set off a second
    // message elsewhere.
    EXPECT_EQ(errors, failed ? 1 : 0);
    EXPECT_EQ(messages(), failed ? Lines{c.message} : Lines{});
    EXPECT_EQ(has_line(" *** TOTAL NUMBER OF ERROR MESSAGES IS  1"), failed);
    // back() on an empty vector is undefined, so an empty report has to end the test here.
    ASSERT_FALSE(report_.empty());
    // The closing line must be the last of the report when an error was found, and must not be
    // last otherwise.
    EXPECT_EQ(report_.back() == "*** THE OPTIMIZATION SEARCH IS NOT CONDUCTED BECAUSE OF INPUT "
                                "DATA ERROR ***",
              failed);
    // Works on the controls that read() left in c_, without the file. Faults in the complexes, the
    // trials or the seed do not count here, so those rows expect 0 although parasolin returned 1.
    EXPECT_EQ(analysis_control_errors(c_, c.params, c.objectives), failed && c.analysis ? 1 : 0);
  }
}

// Three errors and one warning in one file: the return value counts the errors alone, and the
// report gives a total for each kind.
TEST_F(ParasolinTest, SeveralErrorsAndAWarningAreCountedApart) {
  ControlFile f;
  f.complexes = "0";
  f.max_trials = "-5";
  f.stop_loops = "25";
  // Needed for the third error, since level 5 is valid with chi-square.
  f.method = "2";
  f.level = "5";
  EXPECT_EQ(read(f.text(), 3, 2), 3);
  const Lines found = messages();
  // Stops the test before the four elements are indexed, should there be fewer.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_TRUE(found[0].starts_with(" **ERROR** NUMBER OF COMPLEXES"));
  EXPECT_TRUE(found[1].starts_with(" **ERROR** MAXIMUM NUMBER OF TRIALS -5 "));
  EXPECT_TRUE(found[2].starts_with(" **ERROR** PROBABILITY LEVEL CODE 5 "));
  EXPECT_TRUE(found[3].starts_with(" **WARNING** THE NUMBER OF SHUFFLING LOOPS"));
  EXPECT_TRUE(has_line(" *** TOTAL NUMBER OF ERROR MESSAGES IS  3"));
  EXPECT_TRUE(has_line(" *** TOTAL NUMBER OF WARNING MESSAGES IS  1"));
  // The complexes and trials are the search's own: a rerun of the analysis ends on the level.
  EXPECT_EQ(analysis_control_errors(c_, 3, 2), 1);
  // The tables show the values as read (the loops as replaced).
  EXPECT_TRUE(has_line(control_row("-5", "1.0", "5", "1969")));
  // With 0 complexes the population is 7 x 0 = 0. The 7, 4 and 7 depend on the 3 parameters alone
  // and stay as in a valid file.
  EXPECT_TRUE(has_line(sizes_row({0, 7, 0, 4, 7})));
}

// A blank line inside the file is passed over by the free-format read: the messages name the
// line the value stood on.
TEST_F(ParasolinTest, MessagesNameTheLineTheValueWasReadFrom) {
  ControlFile f;
  f.method = "\n7";
  EXPECT_EQ(read(f.text(), 3, 2), 1);
  EXPECT_EQ(messages(), Lines{" **ERROR** UNCERTAINTY METHOD 7 IS NOT A VALID CHOICE "
                              "(parasolin.dat line 10: 1 chi-square or 2 Bayesian)"});
}

// Unlike a value out of range, which is reported and counted, a value that cannot be read ends
// parasolin with a fatal message. The cases cover a file that ends early, text where an integer
// belongs, and a file that does not exist.
TEST_F(ParasolinTest, MissingShortOrUnreadableFilesStopNamingFileLineAndValue) {
  const ControlFile valid;
  const std::string text = valid.text();
  // The first n lines of the valid file.
  auto first_lines = [&](int n) {
    std::string out;
    std::size_t at = 0;
    // Each step moves to the character after the next line break, so n = 0 gives an empty text and
    // n = 11 all but the last line. n must not exceed the 12 lines of the file: beyond them find
    // returns npos, and adding 1 wraps round to 0.
    for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
    return text.substr(0, at);
  };
  ControlFile bad_complexes;
  bad_complexes.complexes = "two";
  ControlFile real_trials;
  // A number with a decimal part is refused as an integer and not cut to 1.
  real_trials.max_trials = "1.5";
  ControlFile bad_steps;
  bad_steps.steps = "x";
  const std::pair<std::string, std::string> cases[] = {
      {first_lines(11),
       "parasolin.dat line 12: expected the number of Bayesian intervals (an integer), found the "
       "end of the file"},
      {first_lines(6),
       "parasolin.dat line 7: expected line 7 of the search controls (not read), found the end "
       "of the file"},
      {"",
       "parasolin.dat line 1: expected the maximum number of model runs of the search (an "
       "integer), found the end of the file"},
      {bad_complexes.text(),
       "parasolin.dat line 4: expected the number of complexes (an integer), found \"two\""},
      {real_trials.text(),
       "parasolin.dat line 1: expected the maximum number of model runs of the search (an "
       "integer), found \"1.5\""},
      {bad_steps.text(),
       "parasolin.dat line 8: expected the number of evolution steps (an integer, not used), "
       "found \"x\""},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(message);
    // The message is compared whole, with file name, line number and the text found, so a change
    // of wording has to be made here too.
    EXPECT_EQ(testing::fatal_message([&] { read(file, 3, 2); }), message);
  }

  // read() writes its own parasolin.dat, so the case of a missing file sets up the units by hand.
  // The name none.dat is never written. The open itself stands outside the message check, because
  // the failure is expected from parasolin at its first read.
  s_->units.close(kSearchControlUnit);
  s_->units.open_read(kSearchControlUnit, "none.dat");
  s_->units.open_write(kReport, "report.out");
  s_->cal_report_unit = static_cast<integer>(kReport);
  EXPECT_EQ(testing::fatal_message([&] { parasolin(*s_, 3, 2, c_); }),
            "none.dat: cannot open file (No such file or directory)");
}

// Fills in the bounds and the place the message quotes. The other members keep their defaults.
ParameterEntry bounded(double lower, double upper, int line) {
  ParameterEntry e;
  e.lower = lower;
  e.upper = upper;
  e.file = "changepar.dat";
  e.line = line;
  return e;
}

// The lower bound must be strictly below the upper one. Equal bounds are refused like reversed
// ones, because a method draws values from the range between them.
TEST(MethodStartChecks, BoundsMustLeaveRoomBetweenThem) {
  // Both entries are valid. The second has a width of only 0.00001, which shows that a narrow
  // range is enough and no minimum near that size applies.
  const std::vector<ParameterEntry> open = {bounded(-20.0, 20.0, 2), bounded(0.001, 0.00101, 3)};
  require_open_bounds(open, "method 2 (ParaSol)");  // no stop
  struct Case {
    double lower, upper;
    const char* message;
  };
  const Case cases[] = {
      {0.5, 0.5,
       "changepar.dat line 4: expected a lower bound below the upper bound, found 0.5 and 0.5: "
       "method 2 (ParaSol) draws the parameter's values between them"},
      {1.0, -1.0,
       "changepar.dat line 4: expected a lower bound below the upper bound, found 1 and -1: "
       "method 2 (ParaSol) draws the parameter's values between them"},
  };
  for (const Case& c : cases) {
    std::vector<ParameterEntry> entries = open;
    entries.push_back(bounded(c.lower, c.upper, 4));
    entries.push_back(bounded(1.0, 0.0, 5));  // only the first is named
    EXPECT_EQ(testing::fatal_message([&] { require_open_bounds(entries, "method 2 (ParaSol)"); }),
              c.message);
  }
}

// Only the objective functions that enter the criterion need observations, since it divides by
// their counts.
TEST(MethodStartChecks, ObjectivesOfTheCriterionNeedObservations) {
  std::vector<ObjectiveEntry> objectives(3);
  for (int i = 0; i < 3; ++i) {
    // The message quotes both values, the line in objmet.dat and the observation point, so they
    // are set to numbers that can be told apart.
    objectives[static_cast<std::size_t>(i)].line = i + 1;
    objectives[static_cast<std::size_t>(i)].point = 4;
  }
  // Counts in the order of the objectives. The second and third are both 0, so the order of the
  // check matters.
  const std::vector<integer> counts = {12, 0, 0};
  // The second and third objective functions are outside a criterion of the first alone.
  require_observations(objectives, counts, 1, "method 2 (ParaSol)");
  // With all three in the criterion the first one lacking observations is named, which is function
  // 2. Function 3 has none either but does not appear as a further fault.
  EXPECT_EQ(testing::fatal_message(
                [&] { require_observations(objectives, counts, 3, "method 2 (ParaSol)"); }),
            "objmet.dat line 2: objective function 2 has no observation (no observed value of 0 "
            "or more on a date of the series of observation point 4); expected 1 or more: the "
            "criterion of method 2 (ParaSol) divides by the observation count of each of its "
            "first 3 objective functions");
}

}  // namespace
}  // namespace vorn
