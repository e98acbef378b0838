// A run that stops on its input leaves every file of the basin folder as it was: after a
// finished run of each method (1 to 5 and 8) on the twin basin, a broken input of the method
// (a mistyped control line, a missing or empty control file, a broken set file, a broken
// observed file) stops the next run before any file changes, byte for byte, the normal run's
// output files, the method's results and its report among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/method_records.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::kTwinChangepar;
using testing::kTwinTruth;
using testing::set_line;

const char* const kObjectives = "  1  1  0  1   1.000\n";
const char* const kResponses = "  1  1  0  1   0.000\n";
// A short search: at most 8 runs of one complex of 5 points.
const char* const kControls =
    "8  | maximum number of trials\n3  | loops\n0.001  | change\n1  | complexes\n"
    "2003  | seed\nnot read\nnot read\n0  | steps\n1  | method\n2  | level\n"
    "1  | objectives in the criterion\n5  | intervals\n";

// Every file of the folder (the test's own record of the error stream left out), with its
// bytes.
using Folder = std::map<std::string, std::string>;
Folder folder() {
  Folder files;
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    const std::string name = entry.path().filename().string();
    if (name == "stderr.txt" || !entry.is_regular_file()) continue;
    files[name] = testing::file_text(name);
  }
  return files;
}

// The folder made as it was: every file of `files` written, every other file removed.
void restore(const testing::TempBasinDir& dir, const Folder& files) {
  for (const auto& [name, text] : folder())
    if (files.count(name) == 0) fs::remove(name);
  for (const auto& [name, text] : files) dir.write(name, text);
}

// Differences between two folders, by name, for a message.
std::string changes(const Folder& before, const Folder& after) {
  std::string list;
  for (const auto& [name, text] : before) {
    const auto it = after.find(name);
    if (it == after.end())
      list += " removed:" + name;
    else if (it->second != text)
      list += " changed:" + name;
  }
  for (const auto& [name, text] : after)
    if (before.count(name) == 0) list += " created:" + name;
  return list;
}

// The twin basin with `method` and what that method reads.
void method_basin(const testing::TempBasinDir& dir, int method) {
  testing::write_twin_basin(dir, method, kTwinChangepar, kObjectives, kResponses);
  dir.write("obs1.dat", testing::twin_observed_series());
  switch (method) {
    case 1: dir.write("sensin.dat", "1  | intervals\n0.1  | change\n0  | seed\n"); break;
    case 2: dir.write("parasolin.dat", kControls); break;
    case 3:
      dir.write("parasolin.dat", kControls);
      dir.write("batchin.dat", "not read\n");
      break;
    case 4: dir.write("bestpar.out", set_line(3, kTwinTruth)); break;
    case 5: dir.write("goodpar.out", set_line(1, kTwinTruth) + set_line(2, {-5.0, 0.5})); break;
    case 8:
      dir.write("sunglasses.in", kControls);
      dir.write("sunglasmet.in", "    1   -10.000    10.000\n");
      break;
    default: break;
  }
}

struct Broken {
  const char* what;
  std::function<void(const testing::TempBasinDir&)> apply;
  std::string message;  // the start of the stop's message, after "vorn2003: "
};

// The console line with which each method starts reading its controls.
std::string reading_line(int method) {
  switch (method) {
    case 1: return " ENTER THE SENSITIVITY ANALYSIS SUBROUTINE --- \n";
    case 4:
    case 5: return "  ENTER THE BATCH RUN SUBROUTINE --- \n";
    default: return "  ENTER THE SCEIN SUBROUTINE --- \n";
  }
}

// After a finished run of `method`, each broken input stops the next run (exit status 1,
// before the normal run) with the folder byte for byte as the finished run left it.
void expect_stops_leave_folder(int method, const std::vector<Broken>& cases) {
  testing::TempBasinDir dir;
  method_basin(dir, method);
  const testing::RunResult finished = testing::run_program();
  ASSERT_EQ(finished.status, 0) << finished.err;
  // The reading ahead of the normal run is silent: the method's reading shows once, after it.
  const std::size_t closing = finished.out.find(" Execution successfully completed ");
  ASSERT_NE(closing, std::string::npos);
  const std::size_t reading = finished.out.find(reading_line(method));
  EXPECT_GT(reading, closing) << finished.out;
  EXPECT_EQ(finished.out.find(reading_line(method), reading + 1), std::string::npos);
  const Folder before = folder();
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    restore(dir, before);
    c.apply(dir);
    const Folder broken = folder();
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("vorn2003: " + c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
    EXPECT_EQ(r.out.find("Execution successfully completed"), std::string::npos);
    const Folder after = folder();
    EXPECT_TRUE(after == broken) << "changed by the stop:" << changes(broken, after);
  }
}

// A control line of changepar.dat mistyped, the last one's unit list missing, its bounds in
// the wrong order: the first two already fail the counting, every method reads the bounds.
std::vector<Broken> changepar_cases() {
  return {
      {"a mistyped bound",
       [](const auto& dir) {
         dir.write("changepar.dat",
                   "Twin basin parameters\n -25.00000  25.0O000   10    3 9999CN2\n");
       },
       "changepar.dat line 2, columns 11-20: expected the upper bound (F10.5), found "
       "\"  25.0O000\""},
      {"a unit count without its list",
       [](const auto& dir) {
         dir.write("changepar.dat",
                   std::string(kTwinChangepar) + "   0.01000   1.00000    1    1    2ALPHA_BF\n");
       },
       "changepar.dat line 5: expected the unit list of the parameter on line 4 (2 numbers, 50 "
       "to a line), found the end of the file"},
      {"bounds in the wrong order",
       [](const auto& dir) {
         dir.write("changepar.dat",
                   "Twin basin parameters\n"
                   "  25.00000 -25.00000   10    3 9999CN2\n");
       },
       "changepar.dat line 2, columns 1-20: expected a lower bound at most the upper bound, "
       "found 25 and -25"},
  };
}

// The observed file of the outlet's observation point gone.
Broken missing_observed_file() {
  return {"a missing observed file", [](const auto&) { fs::remove("obs1.dat"); },
          "basin.fig line 30, named on file.cio line 7, columns 11-23: the observed data file "
          "\"obs1.dat\" of the autocal command on line 29 does not exist"};
}

// The observed file of the outlet's observation point moved a year on, past the simulated
// period: the objective function would find no pair in any run.
Broken observed_outside_period() {
  return {"observations only outside the simulated period",
          [](const auto& dir) { dir.write("obs1.dat", " 2002    1  0  0.100E+01\n"); },
          "objmet.dat line 1: objective function 1 has no observation on a simulated date: the "
          "observed file obs1.dat, named on basin.fig line 30, holds no value of 0 or more in "
          "column 1 on a date of the point file autocal1.out"};
}

TEST(MethodStops, SensitivityAnalysis) {
  std::vector<Broken> cases = changepar_cases();
  cases.push_back({"a mistyped sensin.dat line",
                   [](const auto& dir) { dir.write("sensin.dat", "1\n0.1x\n0\n"); },
                   "sensin.dat line 2"});
  cases.push_back(missing_observed_file());
  cases.push_back({"a mistyped objmet.dat line",
                   [](const auto& dir) { dir.write("objmet.dat", "  1  x  0  1   1.000\n"); },
                   "objmet.dat line 1"});
  cases.push_back(observed_outside_period());
  expect_stops_leave_folder(1, cases);
}

TEST(MethodStops, ParaSol) {
  std::vector<Broken> cases = changepar_cases();
  cases.push_back({"a missing control file", [](const auto&) { fs::remove("parasolin.dat"); },
                   "parasolin.dat: cannot open"});
  cases.push_back({"an empty objmet.dat", [](const auto& dir) { dir.write("objmet.dat", ""); },
                   "objmet.dat: 1 input error in the controls of method 2 (ParaSol), which ends "
                   "without its search: **ERROR** NO OBJECTIVE FUNCTION IN objmet.dat"});
  cases.push_back({"no complex",
                   [](const auto& dir) {
                     std::string controls = kControls;
                     controls.replace(controls.find("1  | complexes"), 1, "0");
                     dir.write("parasolin.dat", controls);
                   },
                   "parasolin.dat: 1 input error in the controls of method 2 (ParaSol), which "
                   "ends without its search: **ERROR** NUMBER OF COMPLEXES IN INITIAL "
                   "POPULATION 0 IS NOT A VALID CHOICE (parasolin.dat line 4: 1 to 1319)"});
  cases.push_back({"a mistyped responsmet.dat line",
                   [](const auto& dir) { dir.write("responsmet.dat", "  1  1  0  1   0.0.0\n"); },
                   "responsmet.dat line 1"});
  cases.push_back(observed_outside_period());
  expect_stops_leave_folder(2, cases);
}

TEST(MethodStops, ParaSolWithReruns) {
  expect_stops_leave_folder(3, {{"a mistyped control line",
                                 [](const auto& dir) {
                                   std::string controls = kControls;
                                   controls.replace(0, 1, "x");
                                   dir.write("parasolin.dat", controls);
                                 },
                                 "parasolin.dat line 1"},
                                {"no batchin.dat", [](const auto&) { fs::remove("batchin.dat"); },
                                 "batchin.dat: cannot open"},
                                observed_outside_period()});
}

TEST(MethodStops, BestParameterFile) {
  std::vector<Broken> cases = changepar_cases();
  cases.push_back(
      {"a broken set record",
       [](const auto& dir) { dir.write("bestpar.out", "    3   -10.00000     0.3O000\n"); },
       "bestpar.out line 1, columns 18-29: expected change value 2 of the parameter "
       "set (E12.5)"});
  cases.push_back(missing_observed_file());
  // A set cut inside a value, or of other control files, would rerun values that were never
  // stored. A last field that ends its line early is read as far as it goes (the sets are
  // written by hand); a cut that leaves no number there, or only the blanks before it, stops,
  // and so does a file that ends inside that field without a line end.
  cases.push_back(
      {"a set cut inside the exponent of its last value",
       [](const auto& dir) { dir.write("bestpar.out", "    3-0.10000E+02 0.30000E-\n"); },
       "bestpar.out line 1, columns 18-29: expected change value 2 of the parameter "
       "set (E12.5), found \" 0.30000E-\": method 4 (rerun of the best parameter "
       "file) reruns the parameter sets of bestpar.out"});
  cases.push_back({"a set cut in the blanks before its last value",
                   [](const auto& dir) { dir.write("bestpar.out", "    3-0.10000E+02     \n"); },
                   "bestpar.out line 1: expected 2 change values after the run number (E12.5 "
                   "each, from column 6), one per parameter line of changepar.dat, found 1: "
                   "method 4 (rerun of the best parameter file) reruns the parameter sets of "
                   "bestpar.out"});
  cases.push_back({"a set file cut inside its last value",
                   [](const auto& dir) { dir.write("bestpar.out", "    3-0.10000E+02 0.30000"); },
                   "bestpar.out line 1, columns 18-29: change value 2 of the parameter set ends "
                   "the file without a line end after 8 of the field's 12 columns (\" 0.30000\"): "
                   "a file cut there may have lost the rest of the number; expected the field "
                   "written whole (E12.5) or the line ended: method 4 (rerun of the best "
                   "parameter file) reruns the parameter sets of bestpar.out"});
  // The first value a column to the right: it would run as -1.0 and 0.00002.
  cases.push_back({"a value typed a column to the right",
                   [](const auto& dir) { dir.write("bestpar.out", "    3 -0.10000E+02\n"); },
                   "bestpar.out line 1, columns 17-18: a number runs across the boundary of "
                   "change value 1 (columns 6-17) and change value 2 (columns 18-29) of the "
                   "parameter set, found \" -0.10000E+0\" and \"2\""});
  cases.push_back({"a set of other control files",
                   [](const auto& dir) {
                     dir.write("changepar.dat",
                               "Twin basin parameters\n -25.00000  25.00000   10    3 9999CN2\n");
                   },
                   "bestpar.out line 1: expected 1 change value after the run number (E12.5, "
                   "from column 6), one per parameter line of changepar.dat, found 2: "
                   "method 4 (rerun of the best parameter file) reruns the parameter sets of "
                   "bestpar.out"});
  cases.push_back({"a broken second set",
                   [](const auto& dir) {
                     dir.write("bestpar.out", set_line(3, kTwinTruth) + "    4   -1O.00000\n");
                   },
                   "bestpar.out line 2, columns 6-17"});
  cases.push_back({"a best parameter file without a set",
                   [](const auto& dir) { dir.write("bestpar.out", ""); },
                   "bestpar.out: expected a parameter set on each line ("});
  cases.push_back(observed_outside_period());
  expect_stops_leave_folder(4, cases);
}

TEST(MethodStops, BatchRuns) {
  std::vector<Broken> cases = changepar_cases();
  cases.push_back(
      {"a broken good set",
       [](const auto& dir) { dir.write("goodpar.out", set_line(1, kTwinTruth) + "    2      x\n"); },
       "goodpar.out line 2, columns 6-17"});
  cases.push_back({"a good parameter file of blank lines only",
                   [](const auto& dir) { dir.write("goodpar.out", "\n   \n"); },
                   "goodpar.out: expected a parameter set on each line ("});
  cases.push_back(missing_observed_file());
  cases.push_back({"a good set with a value missing",
                   [](const auto& dir) {
                     dir.write("goodpar.out", set_line(1, kTwinTruth) + "    2-0.50000E+01\n");
                   },
                   "goodpar.out line 2: expected 2 change values after the run number (E12.5 "
                   "each, from column 6), one per parameter line of changepar.dat, found 1: "
                   "method 5 (batch runs) reruns the parameter sets of goodpar.out"});
  // Blank lines after the last set are passed over; one before a set would rerun a set of
  // zeros.
  cases.push_back({"a blank line between the good sets",
                   [](const auto& dir) {
                     dir.write("goodpar.out", set_line(1, kTwinTruth) + "\n" + set_line(2, kTwinTruth));
                   },
                   "goodpar.out line 2: the line is blank, before the set of line 3"});
  cases.push_back({"blank lines between the good sets and after the last",
                   [](const auto& dir) {
                     dir.write("goodpar.out", set_line(1, kTwinTruth) + "  \n\t\n" +
                                                  set_line(2, kTwinTruth) + "\n\n");
                   },
                   "goodpar.out line 2: the line is blank, before the set of line 4; expected a "
                   "parameter set on every line up to the last set (the run number in columns "
                   "1-5, then 2 change values of 12 columns each (E12.5), one per parameter line "
                   "of changepar.dat): method 5 (batch runs) reruns the parameter sets of "
                   "goodpar.out"});
  cases.push_back({"a good set cut inside the exponent of its last value",
                   [](const auto& dir) {
                     dir.write("goodpar.out",
                               set_line(1, kTwinTruth) + "    2-0.50000E+01 0.50000E-0");
                   },
                   "goodpar.out line 2, columns 18-29: change value 2 of the parameter set ends "
                   "the file without a line end after 11 of the field's 12 columns"});
  cases.push_back(
      {"a set number alone on the last line",
       [](const auto& dir) { dir.write("goodpar.out", set_line(1, kTwinTruth) + "    2\n\n"); },
       "goodpar.out line 2: expected 2 change values after the run number (E12.5 "
       "each, from column 6), one per parameter line of changepar.dat, found 0"});
  cases.push_back({"a good set with a value more",
                   [](const auto& dir) {
                     dir.write("goodpar.out", set_line(1, {-10.0, 0.3, 0.5}));
                   },
                   "goodpar.out line 1: expected 2 change values after the run number (E12.5 "
                   "each, from column 6), one per parameter line of changepar.dat, found 3"});
  cases.push_back({"a good set that leaves a soil layer above the one over it",
                   [](const auto& dir) {
                     dir.write("changepar.dat",
                               std::string(kTwinChangepar) +
                                   "   0.01000 9999.0000  302    1    1DEPTH3\n    1\n");
                     dir.write("goodpar.out",
                               set_line(1, {-10.0, 0.3, 500.0}) + set_line(2, {-10.0, 0.3, 0.5}));
                   },
                   "goodpar.out line 2: the change values of parameter set 2 cannot be applied: "
                   "changepar.dat line 4: parameter "});
  cases.push_back({"a missing goodpar.out", [](const auto&) { fs::remove("goodpar.out"); },
                   "goodpar.out: cannot open"});
  cases.push_back(observed_outside_period());
  expect_stops_leave_folder(5, cases);
}

TEST(MethodStops, Sunglasses) {
  std::vector<Broken> cases = changepar_cases();
  cases.push_back({"a mistyped sunglasses.in line",
                   [](const auto& dir) {
                     std::string controls = kControls;
                     controls.replace(controls.find("2003"), 4, "20x3");
                     dir.write("sunglasses.in", controls);
                   },
                   "sunglasses.in line 5"});
  cases.push_back({"200 parameter lines",
                   [](const auto& dir) {
                     std::string lines = "Title\n";
                     for (int i = 0; i < 200; ++i)
                       lines += "   0.01000   1.00000    1    1 9999ALPHA_BF\n";
                     dir.write("changepar.dat", lines);
                   },
                   "changepar.dat: 1 input error in the controls of method 8 (Sunglasses), "
                   "which ends without its search and selection: **ERROR** NUMBER OF "
                   "PARAMETERS 200 IS NOT A VALID CHOICE (changepar.dat: 1 to 99 parameter "
                   "lines)"});
  cases.push_back(
      {"a mistyped bias limit",
       [](const auto& dir) { dir.write("sunglasmet.in", "    1   -1x.000    10.000\n"); },
       "sunglasmet.in line 1"});
  cases.push_back(observed_outside_period());
  expect_stops_leave_folder(8, cases);
}

// The observed records of the outlet: year, day (a month on a monthly point), hour, the flow
// and the nitrate concentration in the point file's layout (1X,I4,2X,I3,1X,I2,22E11.3).
std::string observed_record(int year, int day, int hour, double flow, double nitrate = 0.5) {
  char head[16];
  std::snprintf(head, sizeof head, " %4d  %3d %2d", year, day, hour);
  char values[64];
  std::snprintf(values, sizeof values, "%11.3E%11.3E%11.3E%11.3E%11.3E", flow, 0.0, 0.0, 0.0,
                nitrate);
  return std::string(head) + values + "\n";
}

// Records of days first..last of 2001 (or of the given year), hour 0, flow 1 m3/s.
std::string observed_days(int first, int last, int year = 2001, int hour = 0, double flow = 1.0) {
  std::string text;
  for (int day = first; day <= last; ++day) text += observed_record(year, day, hour, flow);
  return text;
}

// The autocal command of the outlet with print mode `mode`.
void set_point_mode(const testing::TempBasinDir& dir, int mode) {
  std::vector<std::string> fig = testing::file_lines("basin.fig");
  bool found = false;
  for (std::string& line : fig) {
    if (!line.starts_with("autocal")) continue;
    line = testing::command_line("autocal", 16, 11, 1, mode);
    line.pop_back();
    found = true;
  }
  ASSERT_TRUE(found);
  dir.write("basin.fig", testing::join_lines(fig));
}

// basin.bsn's rainfall, runoff and routing option set to 3: routed by the hour.
void route_by_the_hour(const testing::TempBasinDir& dir) {
  std::vector<std::string> bsn = testing::file_lines("basin.bsn");
  bool found = false;
  for (std::string& line : bsn) {
    if (line.find("| rainfall/runoff/routing option") == std::string::npos) continue;
    const std::size_t bar = line.find('|');
    line = std::string(bar - 5, ' ') + "3    " + line.substr(bar);
    found = true;
  }
  ASSERT_TRUE(found);
  dir.write("basin.bsn", testing::join_lines(bsn));
}

// An objective function with no observed value on a date the run writes to its point file
// would score 0, a perfect fit, in every run. The dates follow from file.cio's period (the twin
// basin: 1 January to 30 June 2001), its years without output and the point's print mode;
// the scoring pairs the two series in ascending date order. Method 4 stops before the normal
// run where no observation falls on such a date, and runs where one does.
TEST(MethodStops, ObjectivesNeedAnObservationOnASimulatedDate) {
  const std::string head =
      "objmet.dat line 1: objective function 1 has no observation on a simulated date: ";
  const std::string observed =
      "the observed file obs1.dat, named on basin.fig line 30, holds no value of 0 or more in "
      "column ";
  const std::string daily =
      " on a date of the point file autocal1.out, which the run fills with daily records (hour "
      "0) of year 2001 day 1 to year 2001 day 181; ";
  const std::string monthly =
      " on a date of the point file autocal1.out, which the run fills with monthly records (the "
      "month in the day field) of year 2001 month 1 to year 2001 month 6; ";
  const std::string hourly =
      " on a date of the point file autocal1.out, which the run fills with hourly records "
      "(hours 0 to 23) of year 2001 day 1 to year 2001 day 181; ";
  const std::string no_record =
      "the point file autocal1.out of observation point 1 gets no record in the run: ";
  const std::string need =
      "expected observations on dates of the simulated period, as a function without pairs "
      "would score 0, a perfect fit";
  const char* const flow = "  1  1  0  1   1.000\n";
  const char* const nitrate_load = "  5  1  1  1   1.000\n";

  struct Case {
    const char* what;
    std::string observed;
    const char* objectives;
    int mode;                  // the print mode of the outlet's autocal command
    int skipped;               // years without printed output
    std::string message;       // empty: the method runs
    bool by_the_hour = false;  // routed by the hour (rain_runoff_route_opt 3)
    int years = 1;             // simulated years; the last ends on 30 June
  };
  const Case cases[] = {
      {"a series of the next year", observed_days(1, 5, 2002), flow, 0, 0,
       head + observed + "1" + daily + need},
      {"days after the run's last", observed_days(182, 186), flow, 0, 0,
       head + observed + "1" + daily + need},
      {"hours of the day on a daily point", observed_days(1, 5, 2001, 12), flow, 0, 0,
       head + observed + "1" + daily + need},
      {"missing values only", observed_days(1, 5, 2001, 0, -1.0), flow, 0, 0,
       head + observed + "1" + daily + need},
      {"a load whose flows are all missing", observed_days(1, 5, 2001, 0, -1.0), nitrate_load, 0, 0,
       head + observed + "5 with a flow of 0 or more (column 1)" + daily + need},
      {"the record of a simulated day after a later one",
       observed_record(2001, 200, 0, 1.0) + observed_record(2001, 100, 0, 1.0), flow, 0, 0,
       head + observed + "1" + daily + need},
      {"hourly records of a run routed by the day", observed_days(1, 5), flow, 1, 0,
       head + no_record +
           "its autocal command writes hourly records (print mode 1), which only a run routed "
           "by the hour writes (rain_runoff_route_opt 3 of basin.bsn; this run's is 0); " +
           need},
      {"print mode 2", observed_days(1, 5), flow, 2, 0,
       head + no_record +
           "its autocal command's print mode 2 writes no record (0 daily, 1 hourly, 3 monthly "
           "records); " +
           need},
      {"the only year without output", observed_days(1, 5), flow, 0, 1,
       head + no_record +
           "file.cio's 1 simulated year(s) are all years without printed output (1 skipped); " +
           need},
      {"months after the run's last on a monthly point", observed_days(7, 12), flow, 3, 0,
       head + observed + "1" + monthly + need},
      {"hour 24 on an hourly point", observed_days(5, 5, 2001, 24), flow, 1, 0,
       head + observed + "1" + hourly + need, true},
      {"the year without output of two", observed_days(1, 181), flow, 0, 1,
       head + observed + "1" +
           " on a date of the point file autocal1.out, which the run fills with daily records "
           "(hour 0) of year 2002 day 1 to year 2002 day 181; " +
           need,
       false, 2},
      {"the last simulated day only", observed_days(181, 181), flow, 0, 0, ""},
      {"hour 23 of a simulated day on an hourly point", observed_days(5, 5, 2001, 23), flow, 1, 0,
       "", true},
      {"the month the run ends in, on a monthly point", observed_days(6, 6), flow, 3, 0, ""},
      {"a load with a flow on one day",
       observed_days(1, 2, 2001, 0, -1.0) + observed_days(3, 3) +
           observed_days(4, 5, 2001, 0, -1.0),
       nitrate_load, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    method_basin(dir, 4);
    dir.write("obs1.dat", c.observed);
    dir.write("objmet.dat", c.objectives);
    set_point_mode(dir, c.mode);
    testing::set_cio_line(8, c.years);
    testing::set_cio_line(60, c.skipped);
    if (c.by_the_hour) route_by_the_hour(dir);
    const testing::RunResult r = testing::run_program();
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE(r.out.find("Execution successfully completed"), std::string::npos);
      EXPECT_FALSE(testing::file_text("objf.out").empty());
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.substr(r.err.rfind("vorn2003: ")), "vorn2003: " + c.message + "\n");
    EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
    EXPECT_FALSE(fs::exists("output.std"));
    EXPECT_FALSE(fs::exists("objf.out"));
  }
}

// Observed records out of date order are warned of once per file; every run of a method writes
// input.std anew after the check, so the warning stays on the error stream.
TEST(MethodStops, ObservedRecordsOutOfOrderAreSaidOnce) {
  for (int method : {1, 4, 5}) {
    SCOPED_TRACE(method);
    testing::TempBasinDir dir;
    method_basin(dir, method);
    std::string observed = testing::twin_observed_series();
    const std::size_t third = observed.find('\n', observed.find('\n') + 1) + 1;
    const std::size_t fourth = observed.find('\n', third) + 1;
    const std::size_t fifth = observed.find('\n', fourth) + 1;
    observed = observed.substr(0, third) + observed.substr(fourth, fifth - fourth) +
               observed.substr(third, fourth - third) + observed.substr(fifth);
    dir.write("obs1.dat", observed);
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = "vorn2003: warning: obs1.dat line 4";
    const std::size_t at = r.err.find(said);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("does not follow that of line 3", at), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
  }
}

// A stop while the outputs are held (here: no observation on a simulated date) shows the warning
// of a record out of order once, in its place among the warnings given, before the stop.
TEST(MethodStops, ObservedRecordsOutOfOrderAreSaidOnceOnAStop) {
  testing::TempBasinDir dir;
  method_basin(dir, 4);
  dir.write("obs1.dat", observed_record(2001, 200, 0, 1.0) + observed_record(2001, 100, 0, 1.0));
  dir.write("objmet.dat", "  1  1  0  1   1.000\n");
  set_point_mode(dir, 0);
  const testing::RunResult r = testing::run_program();
  ASSERT_EQ(r.status, 1) << r.err;
  const std::string said = "the observed record of year 2001, day 100, hour 0 does not follow";
  const std::size_t at = r.err.find(said);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
  EXPECT_LT(at, r.err.find("vorn2003: objmet.dat line 1: ")) << r.err;
}

// A one-at-a-time change not above 0, or above 0.5 of the range, takes half an interval and says so
// once: with 4 intervals, 0.125.
TEST(MethodStops, SensitivityChangeOutOfRangeIsSaid) {
  for (const char* change : {"0.9", "0", "-0.1"}) {
    SCOPED_TRACE(change);
    testing::TempBasinDir dir;
    method_basin(dir, 1);
    dir.write("sensin.dat", std::string("4\n") + change + "\n0\n");
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = "vorn2003: warning: sensin.dat line 2: the one-at-a-time change ";
    const std::size_t at = r.err.find(said);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("half an interval, 0.125, is used", at), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
  }
}

// A method code that starts no method says that the run was a plain simulation, once.
TEST(MethodStops, CodesOfNoMethodSaySo) {
  for (int method : {7, 10, -1}) {
    SCOPED_TRACE(method);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, method, kTwinChangepar, kObjectives, kResponses);
    const testing::RunResult r = testing::run_program();
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = " the method code " + std::to_string(method) +
                             " of file.cio selects no calibration or analysis method (1 to 6, 8 "
                             "or 9): the run was a plain simulation\n";
    const std::size_t at = r.out.find(said);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(at + said.size(), r.out.size());
    EXPECT_EQ(r.out.find(said, at + 1), std::string::npos);
  }
}

}  // namespace
}  // namespace vorn
