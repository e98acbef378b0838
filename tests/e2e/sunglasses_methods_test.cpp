// Methods 8 and 9 as a user runs them, on the twin basin of the ParaSol methods: the example
// basin over half a year, observed at its outlet by the flows of a run with known parameter
// values, each day 5 % above or below in turn. Method 8 searches, selects by ParaSol and by
// the spread of the flow's bias; method 9 selects again from the files method 8 left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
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
using testing::kTwinChangepar;
using testing::kTwinTruth;
using testing::set_line;

// The flow at the outlet (SSQ), the only objective; the mean flow there as response.
const char* const kObjectives = "  1  1  0  1   1.000\n";
const char* const kResponses = "  1  1  0  1   0.000\n";

// A short search: 60 runs, 2 complexes, chi-square at 95 %, the flow in the criterion.
const char* const kControls =
    "60  | maximum number of trials\n3  | loops\n0.001  | change\n2  | complexes\n"
    "2003  | seed\nnot read\nnot read\n0  | steps\n1  | method\n2  | level\n"
    "1  | objectives in the criterion\n5  | intervals\n";
const char* const kLimitsTen = "    1   -10.000    10.000\n";

void twin_basin(const testing::TempBasinDir& dir, int method) {
  testing::write_twin_basin(dir, method, kTwinChangepar, kObjectives, kResponses);
}

const char* const kKeptFiles[] = {
    "sunglasses.out", "sceobjf.out",    "scepar.out",     "respons.out",
    "sunglasbias.out", "sceparobj.dat", "scegoc.out",     "bestpar.out",
    "paruncobjf.out", "pargoodpar.out", "SGgoodpar.out",  "paruncbias.out",
    "sunglasuncbias.out", "sunglasuncobjf.out"};

struct MethodRun {
  testing::RunResult result;
  std::map<std::string, std::string> files;
};

// Method 8, or method 9 over the run files of `earlier`, with the given limits.
MethodRun run_method(int method, const std::string& limits, const MethodRun* earlier = nullptr) {
  testing::TempBasinDir dir;
  twin_basin(dir, method);
  dir.write("obs1.dat", testing::twin_observed_series());
  dir.write("sunglasses.in", kControls);
  dir.write("sunglasmet.in", limits);
  if (earlier != nullptr)
    for (const char* name : {"sceobjf.out", "scepar.out", "respons.out", "sunglasbias.out"})
      dir.write(name, earlier->files.at(name));
  MethodRun run;
  run.result = testing::run_program();
  for (const char* name : kKeptFiles)
    if (fs::exists(name)) run.files[name] = testing::file_text(name);
  return run;
}

const MethodRun& method8() {
  static const MethodRun run = run_method(8, kLimitsTen);
  return run;
}

std::vector<std::string> lines(const MethodRun& run, const std::string& name) {
  std::vector<std::string> out;
  const std::string& text = run.files.at(name);
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}
std::size_t line_index(const std::vector<std::string>& l, const std::string& line) {
  return static_cast<std::size_t>(std::find(l.begin(), l.end(), line) - l.begin());
}
// The values of the report record after " <heading>" in the Sunglasses section (the ParaSol
// section before it has lines of the same names).
std::vector<double> reported(const MethodRun& run, const std::string& heading) {
  const std::vector<std::string> l = lines(run, "sunglasses.out");
  const auto section = l.begin() + static_cast<std::ptrdiff_t>(
                                       line_index(l, " Results using SUNGLASSES"));
  const auto at = static_cast<std::size_t>(std::find(section, l.end(), " " + heading) - l.begin());
  if (at + 1 >= l.size()) {
    ADD_FAILURE() << "no line " << heading;
    return {};
  }
  std::vector<double> values;
  const std::string& record = l[at + 1];  // (5X,100E12.5)
  for (std::size_t c = 5; c + 12 <= record.size(); c += 12)
    values.push_back(std::stod(record.substr(c, 12)));
  return values;
}

TEST(SunglassesMethods, MethodEightSelectsRangesHoldingTheTwinsParameters) {
  const MethodRun& run = method8();
  ASSERT_EQ(run.result.status, 0) << run.result.err;

  const std::vector<std::string> report = lines(run, "sunglasses.out");
  const std::size_t success = line_index(report, " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  const std::size_t sunglasses = line_index(report, " Results using SUNGLASSES");
  ASSERT_LT(sunglasses, report.size());
  // The success line follows the observation table and stands before the search's report,
  // which comes before the selection.
  EXPECT_LT(line_index(report, " # observations |average   |variance    "), success);
  EXPECT_LT(success + 5, sunglasses);
  const std::size_t search =
      line_index(report, "  ENTER THE SHUFFLED COMPLEX EVOLUTION GLOBAL SEARCH");
  EXPECT_LT(success, search);
  EXPECT_LT(search, line_index(report, " Results using Xi squared statistics"));

  // N runs after run 0, each with its bias record.
  const std::size_t runs = lines(run, "sceobjf.out").size() - 1;
  EXPECT_GE(runs, 40u);
  EXPECT_EQ(lines(run, "sunglasbias.out").size(), runs + 1);
  EXPECT_EQ(lines(run, "respons.out").size(), runs);

  // Both selections hold sets; the selected ranges of the Sunglasses one hold the truth.
  const std::size_t parasol_sets = lines(run, "pargoodpar.out").size();
  const std::size_t sunglasses_sets = lines(run, "SGgoodpar.out").size();
  EXPECT_GT(parasol_sets, 0u);
  EXPECT_GT(sunglasses_sets, 0u);
  const std::vector<double> lo = reported(run, "minimum parameter values");
  const std::vector<double> hi = reported(run, "maximum parameter values");
  ASSERT_EQ(lo.size(), 2u);
  ASSERT_EQ(hi.size(), 2u);
  for (std::size_t j = 0; j < 2; ++j) {
    EXPECT_LE(lo[j], kTwinTruth[j]) << "parameter " << j + 1;
    EXPECT_GE(hi[j], kTwinTruth[j]) << "parameter " << j + 1;
  }
  // The objective values and responses of the ParaSol sets, then those of the Sunglasses
  // sets, in one file each; the two files of the older analysis stay empty.
  EXPECT_EQ(lines(run, "paruncobjf.out").size(), parasol_sets + sunglasses_sets);
  EXPECT_EQ(lines(run, "paruncbias.out").size(), parasol_sets + sunglasses_sets);
  EXPECT_EQ(run.files.at("sunglasuncbias.out"), "");
  EXPECT_EQ(run.files.at("sunglasuncobjf.out"), "");
}

TEST(SunglassesMethods, MethodNineRepeatsBothSelectionsAndFollowsNewLimits) {
  const MethodRun& eight = method8();
  ASSERT_EQ(eight.result.status, 0) << eight.result.err;

  const MethodRun nine = run_method(9, kLimitsTen, &eight);
  ASSERT_EQ(nine.result.status, 0) << nine.result.err;
  EXPECT_EQ(nine.files.at("pargoodpar.out"), eight.files.at("pargoodpar.out"));
  EXPECT_EQ(nine.files.at("SGgoodpar.out"), eight.files.at("SGgoodpar.out"));
  // sceparobj.dat may differ in a last digit: method 9 scales the criterion by the minima
  // read back from sceobjf.out (five digits, run 0 left out), the search by those it held
  // (unrounded, run 0 included).
  // The echo of the control files goes to the method's report.
  EXPECT_NE(nine.files.at("sunglasses.out").find("*** AUTOCALIBRATION SUCCESSFULLY ENDED ***"),
            std::string::npos);
  const std::vector<std::string> report = lines(nine, "sunglasses.out");
  const std::size_t success = line_index(report, " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  for (const char* echo : {"        INITIAL PARAMETER VALUES AND PARAMETER BOUNDS",
                           "  sce control parameters "}) {
    SCOPED_TRACE(echo);
    EXPECT_LT(line_index(report, echo), success);
  }

  // Limits that no run reaches past leave the ParaSol selection as it was and select nothing.
  const MethodRun wide = run_method(9, "    1  -900.000   900.000\n", &eight);
  ASSERT_EQ(wide.result.status, 0) << wide.result.err;
  EXPECT_EQ(wide.files.at("pargoodpar.out"), eight.files.at("pargoodpar.out"));
  EXPECT_EQ(wide.files.at("SGgoodpar.out"), "");
  EXPECT_NE(wide.files.at("sunglasses.out").find(" sunglasses couldnt make any selection"),
            std::string::npos);
}

TEST(SunglassesMethods, InputErrorsEndTheMethodsBeforeSearchOrSelection) {
  struct Case {
    int method;
    const char* controls;
    const char* expected;
  };
  const std::string bad_method = std::string(kControls).replace(
      std::string(kControls).find("1  | method"), 1, "7");
  const Case cases[] = {
      {8, bad_method.c_str(), "method 8 (Sunglasses), which ends without its search"},
      {9, bad_method.c_str(), "ends without its analysis and selection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method);
    dir.write("obs1.dat", testing::twin_observed_series());
    dir.write("sunglasses.in", c.controls);
    dir.write("sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n");
    const testing::RunResult r = testing::run_program();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    // The error goes to the error stream, naming the control file these methods read; the
    // stop comes before any report is written.
    EXPECT_NE(
        r.err.find("**ERROR** UNCERTAINTY METHOD 7 IS NOT A VALID CHOICE (sunglasses.in line "),
        std::string::npos);
    EXPECT_FALSE(fs::exists("sunglasses.out"));
  }
  // Method 9 with run 0 alone in sceobjf.out.
  testing::TempBasinDir dir;
  twin_basin(dir, 9);
  dir.write("obs1.dat", testing::twin_observed_series());
  dir.write("sunglasses.in", kControls);
  dir.write("sceobjf.out", "    0 0.10000E+01\n");
  const testing::RunResult r = testing::run_program();
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("sceobjf.out: no run after the record of run 0"), std::string::npos)
      << r.err;
}

// Bad inputs each stop the method with one line naming the file, before any selection.
TEST(SunglassesMethods, BadInputStopsNamingTheFile) {
  std::string many_parameters;
  for (int i = 0; i < 100; ++i) many_parameters += " -25.00000  25.00000   10    3 9999CN2\n";
  struct Case {
    const char* what;
    int method;
    std::string changepar;
    const char* controls;  // sunglasses.in; nullptr: missing
    const char* sceobjf;   // nullptr: missing
    std::string expected;  // on stderr
    std::string report;    // in sunglasses.out ("" when nothing to look for)
    bool before_success;   // stops before the success line (method 9 reads sceobjf.out after it)
  };
  const Case cases[] = {
      {"equal bounds, method 8", 8,
       " -25.00000 -25.00000   10    3 9999CN2\n   0.01000   1.00000    1    1 9999ALPHA_BF\n",
       kControls, nullptr, "expected a lower bound below the upper bound", "", true},
      {"lower above upper, method 9", 9,
       "   0.01000   1.00000    1    1 9999ALPHA_BF\n  25.00000 -25.00000   10    3 9999CN2\n",
       kControls, "    0 0.10000E+01\n    1 0.20000E+01\n",
       "changepar.dat line 3, columns 1-20: expected a lower bound at most the upper bound", "",
       true},
      {"100 parameters, method 8", 8, many_parameters, kControls, nullptr,
       "changepar.dat: 1 input error in the controls of method 8 (Sunglasses), which ends "
       "without its search and selection: **ERROR** NUMBER OF PARAMETERS 100 IS NOT A VALID "
       "CHOICE",
       "", true},
      {"100 parameters, method 9", 9, many_parameters, kControls,
       "    0 0.10000E+01\n    1 0.20000E+01\n",
       "changepar.dat: 1 input error in the controls of method 9 (rerun of the Sunglasses "
       "uncertainty analysis), which ends without its analysis and selection: **ERROR** NUMBER "
       "OF PARAMETERS 100 IS NOT A VALID CHOICE",
       "", true},
      {"no sunglasses.in, method 8", 8, "", nullptr, nullptr, "sunglasses.in", "", true},
      {"no sceobjf.out, method 9", 9, "", kControls, nullptr, "sceobjf.out", "", false},
      {"empty sceobjf.out, method 9", 9, "", kControls, "", "sceobjf.out", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method);
    if (!c.changepar.empty()) dir.write("changepar.dat", "Twin basin parameters\n" + c.changepar);
    dir.write("obs1.dat", testing::twin_observed_series());
    if (c.controls != nullptr) dir.write("sunglasses.in", c.controls);
    if (c.sceobjf != nullptr) dir.write("sceobjf.out", c.sceobjf);
    const testing::RunResult r = testing::run_program();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("SGgoodpar.out"));
    if (c.before_success)
      EXPECT_EQ(testing::file_text("sunglasses.out").find("SUCCESSFULLY"), std::string::npos);
    if (!c.report.empty())
      EXPECT_NE(testing::file_text("sunglasses.out").find(c.report), std::string::npos);
  }
}

// The files a finished Sunglasses search and its selections leave.
const char* const kEarlierFiles[] = {
    "sceobjf.out",    "scepar.out",    "respons.out",    "sunglasbias.out", "sceparobj.dat",
    "scegoc.out",     "bestpar.out",   "pargoodpar.out", "SGgoodpar.out",   "paruncobjf.out",
    "paruncbias.out"};

// A method that stops on its input leaves every file of an earlier run as it was: a mistyped
// control line must not empty a finished search that method 9 would select from again.
TEST(SunglassesMethods, AMethodStoppedOnItsInputKeepsTheEarlierRunsFiles) {
  const std::string bad_method = std::string(kControls).replace(
      std::string(kControls).find("1  | method"), 1, "7");
  // Run files of one objective function and two parameters: run 0 and two runs.
  const std::map<std::string, std::string> stored = {
      {"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n    2 0.30000E+01\n"},
      {"sunglasbias.out", "    0 0.10000E+01\n    1 0.50000E+01\n    2-0.50000E+01\n"},
      {"scepar.out", "    1-0.10000E+02 0.30000E+00\n    2 0.10000E+02 0.50000E+00\n"},
      {"respons.out", "    1 0.10000E+01\n    2 0.20000E+01\n"}};
  const std::string source =
      "method 9 (rerun of the Sunglasses uncertainty analysis) selects from the runs an earlier "
      "Sunglasses search (method 8) left in sceobjf.out, scepar.out, respons.out and "
      "sunglasbias.out";
  struct Case {
    const char* what;
    int method;
    const char* controls;
    const char* limits;
    std::map<std::string, std::string> files;  // over the stored runs
    bool changepar;                            // changepar.dat present
    std::string expected;                      // on the error stream
  };
  const Case cases[] = {
      {"method 8, a control line mistyped",
       8,
       bad_method.c_str(),
       kLimitsTen,
       {},
       true,
       "sunglasses.in: 1 input error in the controls of method 8 (Sunglasses), which ends "
       "without its search and selection: **ERROR** UNCERTAINTY METHOD 7 IS NOT A VALID CHOICE "
       "(sunglasses.in line 9: 1 chi-square or 2 Bayesian)"},
      {"method 8, an objective function of none in sunglasmet.in",
       8,
       kControls,
       "    2   -10.000    10.000\n",
       {},
       true,
       "sunglasmet.in line 1, columns 1-5: objective function number 2, expected 1 to 1"},
      {"method 8 without changepar.dat", 8, kControls, kLimitsTen, {}, false, "changepar.dat"},
      {"method 9, two objective functions over records of one",
       9,
       kControls,
       kLimitsTen,
       {{"objmet.dat", "  1  1  0  1   1.000\n  1  2  0  1   1.000\n"}},
       true,
       "sceobjf.out line 2: expected 2 objective values after the run number (E12.5 each, from "
       "column 6), one per objective function of objmet.dat, found 1: " +
           source},
      {"method 9, no bias record of run 2",
       9,
       kControls,
       kLimitsTen,
       {{"sunglasbias.out", "    0 0.10000E+01\n    1 0.50000E+01\n"}},
       true,
       "sunglasbias.out line 3: expected the percent biases of run position 2 (I5,100E12.5), "
       "one record per run of sceobjf.out, found the end of the file: " +
           source},
      {"method 9, a parameter value outside its bounds",
       9,
       kControls,
       kLimitsTen,
       {{"scepar.out", "    1-0.10000E+02 0.30000E+00\n    2 0.10000E+02 0.50000E+01\n"}},
       true,
       "scepar.out line 2, columns 18-29: change value 2 is 5, outside the bounds 0.01 to 1 of "
       "changepar.dat line 3: the runs were made with other control files; " +
           source},
      {"method 9, an objective function of none in sunglasmet.in",
       9,
       kControls,
       "    2   -10.000    10.000\n",
       {},
       true,
       "sunglasmet.in line 1, columns 1-5: objective function number 2, expected 1 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    twin_basin(dir, c.method);
    if (!c.changepar) fs::remove("changepar.dat");
    dir.write("obs1.dat", testing::twin_observed_series());
    dir.write("sunglasses.in", c.controls);
    dir.write("sunglasmet.in", c.limits);
    std::map<std::string, std::string> before;
    for (const char* name : kEarlierFiles)
      before[name] = stored.count(name) > 0 ? stored.at(name) : std::string("earlier ") + name + "\n";
    for (const auto& [name, text] : c.files) before[name] = text;
    for (const auto& [name, text] : before) dir.write(name, text);
    for (const auto& [name, text] : c.files) dir.write(name, text);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    for (const auto& [name, text] : before) EXPECT_EQ(testing::file_text(name), text) << name;
    // Nothing was searched or selected: the report does not say the method ended well.
    if (fs::exists("sunglasses.out"))
      EXPECT_EQ(testing::file_text("sunglasses.out").find("SUCCESSFULLY"), std::string::npos);
  }
}

// A method that stops after its report says "*** AUTOCALIBRATION SUCCESSFULLY ENDED ***"
// (methods 8 and 9 write it before the search or the selection) adds that it ended on an
// error, and why. Observed values that are the normal run's own flows fit run 0 exactly: its
// sum of squares is 0, and the criterion, which divides by the smallest value, has no meaning.
TEST(SunglassesMethods, AStopAfterTheSuccessLineIsReportedBelowIt) {
  std::string own_flows;
  {
    testing::TempBasinDir dir;
    twin_basin(dir, 0);
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    own_flows = testing::file_text("autocal1.out");
  }
  testing::TempBasinDir dir;
  twin_basin(dir, 8);
  dir.write("obs1.dat", own_flows);
  dir.write("sunglasses.in", kControls);
  dir.write("sunglasmet.in", kLimitsTen);
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 1);
  const std::string expected =
      "objective function 1 has the smallest value 0, expected above 0";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  const std::vector<std::string> report = testing::file_lines("sunglasses.out");
  const std::size_t success = line_index(report, " *** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  ASSERT_LT(success, report.size());
  ASSERT_FALSE(report.empty());
  const std::string& last = report.back();
  EXPECT_EQ(last.rfind(" *** NOT SUCCESSFULLY ENDED: method 8 (Sunglasses) stopped on an error: ",
                       0),
            0u)
      << last;
  EXPECT_NE(last.find(expected), std::string::npos) << last;
}

}  // namespace
}  // namespace vorn
