// Methods 6 and 9 over run files that do not hold one search's runs record by record. The
// files pair by position, so a record deleted, repeated or cut in one of them, a record of other
// control files, or a response file that another method rewrote would pair runs with other
// runs' values: each stops the method naming the file and the line, before it writes anything,
// and the results of the earlier analysis stay byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/basin_fixture.hpp"
#include "tests/support/forecast_file.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/twin_basin.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using testing::kTwinChangepar;

const char* const kResponses = "  1  1  0  1   0.000\n";
// Chi-square at 95 %, the first objective function in the criterion.
const char* const kControls =
    "60  | maximum number of trials\n3  | loops\n0.001  | change\n2  | complexes\n"
    "2003  | seed\nnot read\nnot read\n0  | steps\n1  | method\n2  | level\n"
    "1  | objectives in the criterion\n5  | intervals\n";
// Observed flows on the first five days of the run: the criterion's objective has pairs.
const char* const kObserved =
    " 2001    1  0  0.100E+01\n 2001    2  0  0.100E+01\n 2001    3  0  0.100E+01\n"
    " 2001    4  0  0.100E+01\n 2001    5  0  0.100E+01\n";

struct Method {
  int number;
  const char* objectives;                     // objmet.dat
  const char* controls;                       // its control file
  std::map<std::string, std::string> stored;  // the run files of the earlier search
  std::vector<const char*> results;           // the files of the earlier analysis
  std::string source;                         // what the method reads the run files for
};

// Method 6 over run 0 and three runs of two objective functions (the flow, then nitrate), two
// parameters and one response.
const Method kSix = {
    6,
    "  1  1  0  1   1.000\n  5  1  0  1   1.000\n",
    "parasolin.dat",
    {{"sceobjf.out",
      "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01\n"
      "    2 0.20000E+01 0.50000E+01\n    3 0.80000E+01 0.30000E+01\n"},
     {"scepar.out",
      "    1-0.20000E+02 0.50000E+00\n    2-0.10000E+02 0.30000E+00\n"
      "    3 0.50000E+01 0.90000E+00\n"},
     {"sceresponse.out", "    1 0.10000E+01\n    2 0.20000E+01\n    3 0.30000E+01\n"}},
    {"goodpar.out", "bestpar.out", "sceparobj.dat", "uncobjf.out", "uncresponse.out",
     "parasolout.out", "parasolout2.out", "scegoc.out"},
    "method 6 (rerun of the ParaSol uncertainty analysis) analyses the runs an earlier ParaSol "
    "search (method 2 or 3) left in sceobjf.out, scepar.out and sceresponse.out"};

// Method 9 over run 0 and two runs of one objective function (the flow), two parameters and
// one response.
const Method kNine = {
    9,
    "  1  1  0  1   1.000\n",
    "sunglasses.in",
    {{"sceobjf.out", "    0 0.10000E+01\n    1 0.20000E+01\n    2 0.30000E+01\n"},
     {"sunglasbias.out", "    0 0.10000E+01\n    1 0.50000E+01\n    2-0.50000E+01\n"},
     {"scepar.out", "    1-0.10000E+02 0.30000E+00\n    2 0.10000E+02 0.50000E+00\n"},
     {"respons.out", "    1 0.10000E+01\n    2 0.20000E+01\n"}},
    {"sceparobj.dat", "bestpar.out", "pargoodpar.out", "SGgoodpar.out", "paruncobjf.out",
     "paruncbias.out", "sunglasuncbias.out", "sunglasuncobjf.out", "scegoc.out", "sunglasses.out"},
    "method 9 (rerun of the Sunglasses uncertainty analysis) selects from the runs an earlier "
    "Sunglasses search (method 8) left in sceobjf.out, scepar.out, respons.out and "
    "sunglasbias.out"};

struct Case {
  const char* what;
  const Method* method;
  std::map<std::string, std::string> files;  // over the stored runs
  std::string message;                       // after "vorn2003: ", before the source
  const char* absent = nullptr;              // a run file taken away
};

const std::string kShifts =
    ": the run files pair record by record, so a record deleted or repeated in one of them "
    "would pair every later run with another run's values: ";

TEST(StoredRuns, RunFilesThatDoNotPairRecordByRecordStopMethodsSixAndNine) {
  const Case cases[] = {
      {"a record deleted from sceobjf.out",
       &kSix,
       {{"sceobjf.out",
         "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01\n"
         "    3 0.80000E+01 0.30000E+01\n"}},
       "scepar.out line 2: run 2, expected run 3 as on sceobjf.out line 3 (run position 2)" +
           kShifts},
      {"a record deleted from scepar.out",
       &kSix,
       {{"scepar.out", "    1-0.20000E+02 0.50000E+00\n    3 0.50000E+01 0.90000E+00\n"}},
       "scepar.out line 2: run 3, expected run 2 as on sceobjf.out line 3 (run position 2)" +
           kShifts},
      {"a record repeated in sceresponse.out",
       &kSix,
       {{"sceresponse.out",
         "    1 0.10000E+01\n    2 0.20000E+01\n    2 0.20000E+01\n    3 0.30000E+01\n"}},
       "sceresponse.out line 3: run 2, expected run 3 as on sceobjf.out line 4 (run position 3)" +
           kShifts},
      {"a record repeated in sceobjf.out",
       &kSix,
       {{"sceobjf.out",
         "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01\n"
         "    2 0.20000E+01 0.50000E+01\n    2 0.20000E+01 0.50000E+01\n"
         "    3 0.80000E+01 0.30000E+01\n"}},
       "sceobjf.out line 4: run 2 after run 2 on line 3, expected a higher run number (one "
       "record per run, in run order): a record repeated or out of place would pair every "
       "later run with another run's values: "},
      {"the last parameter set repeated",
       &kSix,
       {{"scepar.out",
         "    1-0.20000E+02 0.50000E+00\n    2-0.10000E+02 0.30000E+00\n"
         "    3 0.50000E+01 0.90000E+00\n    3 0.50000E+01 0.90000E+00\n"}},
       "scepar.out line 4: a record after that of run 3, the last run of sceobjf.out (line 4): "
       "expected one record per run of sceobjf.out and no more: "},
      {"the record of run 0 deleted",
       &kSix,
       {{"sceobjf.out",
         "    1 0.40000E+01 0.20000E+01\n    2 0.20000E+01 0.50000E+01\n"
         "    3 0.80000E+01 0.30000E+01\n"}},
       "sceobjf.out line 1: run 1, expected the record of run 0 (the model run before the "
       "search) first: "},
      {"an objective value cut inside its field",
       &kSix,
       {{"sceobjf.out",
         "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01\n"
         "    2 0.20000E+01 0.50000E+01\n    3 0.80000E+01 0.3000\n"}},
       "sceobjf.out line 4, columns 18-29: objective value 2 of the run is cut off: the record "
       "ends after 7 of the field's 12 columns (\" 0.3000\"), expected a whole E12.5 field: "},
      {"a response value cut inside its field",
       &kSix,
       {{"sceresponse.out", "    1 0.10000E+01\n    2 0.20000E+01\n    3 0.2853\n"}},
       "sceresponse.out line 3, columns 6-17: response value 1 of the run is cut off: the "
       "record ends after 7 of the field's 12 columns (\" 0.2853\"), expected a whole E12.5 "
       "field: "},
      {"more objective values than the control files need",
       &kSix,
       {{"sceobjf.out",
         "    0 0.10000E+01 0.10000E+01\n    1 0.40000E+01 0.20000E+01 0.10000E+01\n"
         "    2 0.20000E+01 0.50000E+01\n    3 0.80000E+01 0.30000E+01\n"}},
       "sceobjf.out line 2: expected 2 objective values after the run number (E12.5 each, from "
       "column 6), one per objective function of objmet.dat, found 3: "},
      {"a change value outside the bounds of changepar.dat",
       &kSix,
       {{"scepar.out",
         "    1-0.20000E+02 0.50000E+00\n    2-0.30000E+02 0.30000E+00\n"
         "    3 0.50000E+01 0.90000E+00\n"}},
       "scepar.out line 2, columns 6-17: change value 1 is -30, outside the bounds -25 to 25 of "
       "changepar.dat line 2: the runs were made with other control files; "},
      {"a run number that cannot be read",
       &kSix,
       {{"sceresponse.out", "    1 0.10000E+01\n   2x 0.20000E+01\n    3 0.30000E+01\n"}},
       "sceresponse.out line 2, columns 1-5: expected the run number (I5), found \"   2x\": "},
      {"respons.out rewritten by method 4 with its own two sets",
       &kNine,
       {{"respons.out", "    7 0.10000E+01\n    9 0.20000E+01\n"}},
       "respons.out line 1: run 7, expected run 1 as on sceobjf.out line 2 (run position 1)" +
           kShifts},
      {"a bias record deleted",
       &kNine,
       {{"sunglasbias.out", "    0 0.10000E+01\n    2-0.50000E+01\n"}},
       "sunglasbias.out line 2: run 2, expected run 1 as on sceobjf.out line 2 (run position 1)" +
           kShifts},
      {"a bias record more than the runs",
       &kNine,
       {{"sunglasbias.out",
         "    0 0.10000E+01\n    1 0.50000E+01\n    2-0.50000E+01\n    3 0.70000E+01\n"}},
       "sunglasbias.out line 4: a record after that of run 2, the last run of sceobjf.out (line "
       "3): expected one record per run of sceobjf.out and no more: "},
      {"a bias cut inside its field",
       &kNine,
       {{"sunglasbias.out", "    0 0.10000E+01\n    1 0.50000E+01\n    2-0.5000\n"}},
       "sunglasbias.out line 3, columns 6-17: percent bias 1 of the run is cut off: the record "
       "ends after 7 of the field's 12 columns (\"-0.5000\"), expected a whole E12.5 field: "},
      {"no scepar.out",
       &kNine,
       {},
       "scepar.out: cannot open file (No such file or directory): ",
       "scepar.out"},
      {"a parameter set with a run number that cannot be read",
       &kNine,
       {{"scepar.out", "   1.-0.10000E+02 0.30000E+00\n    2 0.10000E+02 0.50000E+00\n"}},
       "scepar.out line 1, columns 1-5: expected the run number (I5), found \"   1.\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Method& m = *c.method;
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, m.number, kTwinChangepar, m.objectives, kResponses);
    dir.write("obs1.dat", kObserved);
    dir.write(m.controls, kControls);
    dir.write("sunglasmet.in", "    1   -10.000    10.000\n");
    std::map<std::string, std::string> before = m.stored;
    for (const auto& [name, text] : c.files) before[name] = text;
    for (const char* name : m.results) before[name] = std::string("earlier ") + name + "\n";
    if (c.absent != nullptr) before.erase(c.absent);
    for (const auto& [name, text] : before) dir.write(name, text);

    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorn2003: " + c.message + m.source + "\n");
    // Found before the normal run, which would rewrite the earlier run's output files.
    EXPECT_EQ(r.out.find(" Execution successfully completed "), std::string::npos);
    for (const auto& [name, text] : before) EXPECT_EQ(testing::file_text(name), text) << name;
    EXPECT_FALSE(fs::exists("fort.11111"));
    if (c.absent != nullptr) EXPECT_FALSE(fs::exists(c.absent));
  }
}

// The same run files whole: both methods analyse them (the checks refuse nothing of a search's
// own files), and a response file that ends before the last run is still taken.
TEST(StoredRuns, RunFilesOfOneSearchPass) {
  for (const Method* m : {&kSix, &kNine}) {
    SCOPED_TRACE(m->number);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, m->number, kTwinChangepar, m->objectives, kResponses);
    dir.write("obs1.dat", kObserved);
    dir.write(m->controls, kControls);
    dir.write("sunglasmet.in", "    1   -10.000    10.000\n");
    for (const auto& [name, text] : m->stored) dir.write(name, text);
    dir.write(m->number == 6 ? "sceresponse.out" : "respons.out", "    1 0.10000E+01\n");
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(testing::file_text("sceparobj.dat").empty());
  }
}

// The analysis divides by the observation count of each objective function in its criterion
// (the first one here): where the observed series holds no value on a date of the normal run,
// the method stops before that run, naming the objmet.dat line, and the earlier analysis stays
// as it was. An objective function outside the criterion may go without observations.
TEST(StoredRuns, TheCriterionNeedsObservationsOnSimulatedDates) {
  const std::string no_observation =
      "objmet.dat line 1: objective function 1 has no observation on a simulated date: the "
      "observed file obs1.dat, named on basin.fig line 30, holds no value of 0 or more in "
      "column 1 on a date of the point file autocal1.out, which the run fills with daily "
      "records (hour 0) of year 2001 day 1 to year 2001 day 181; expected 1 or more: the "
      "criterion of ";
  const std::string divides =
      " divides by the observation count of each of its first 1 objective functions\n";
  for (const Method* m : {&kSix, &kNine}) {
    SCOPED_TRACE(m->number);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, m->number, kTwinChangepar, m->objectives, kResponses);
    // The flows of the first five days of the next year.
    std::string observed = kObserved;
    for (std::size_t at = 0; (at = observed.find(" 2001 ", at)) != std::string::npos;)
      observed.replace(at, 6, " 2002 ");
    dir.write("obs1.dat", observed);
    dir.write(m->controls, kControls);
    dir.write("sunglasmet.in", "    1   -10.000    10.000\n");
    std::map<std::string, std::string> before = m->stored;
    for (const char* name : m->results) before[name] = std::string("earlier ") + name + "\n";
    for (const auto& [name, text] : before) dir.write(name, text);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, 1);
    const std::string method = m->number == 6
                                   ? "method 6 (rerun of the ParaSol uncertainty analysis)"
                                   : "method 9 (rerun of the Sunglasses uncertainty analysis)";
    EXPECT_EQ(r.err, "vorn2003: " + no_observation + method + divides);
    EXPECT_EQ(r.out.find(" Execution successfully completed "), std::string::npos);
    for (const auto& [name, text] : before) EXPECT_EQ(testing::file_text(name), text) << name;
    EXPECT_FALSE(fs::exists("output.std"));
  }

  // Method 6's second objective function, nitrate at the outlet, finds only missing values.
  testing::TempBasinDir dir;
  testing::write_twin_basin(dir, 6, kTwinChangepar, kSix.objectives, kResponses);
  std::string observed;
  for (int day = 1; day <= 5; ++day)
    observed += " 2001  " + std::string(day < 10 ? "  " : " ") + std::to_string(day) +
                "  0  0.100E+01  0.000E+00  0.000E+00  0.000E+00 -0.100E+01\n";
  dir.write("obs1.dat", observed);
  dir.write("parasolin.dat", kControls);
  for (const auto& [name, text] : kSix.stored) dir.write(name, text);
  const testing::RunResult r = testing::run_program();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(testing::file_text("sceparobj.dat").empty());
}

// The analysis counts the observations of every objective function, those outside its
// criterion too, and stops on an observed file without any record: method 6 whose second
// objective function compares the flow of reach 3 (storage location 9, observation point 2)
// stops before the normal run where that point's observed file is empty, leaving the earlier
// analysis as it was, and runs where the file holds a record, even of a day outside the run.
TEST(StoredRuns, EveryObjectiveFunctionNeedsAnObservedRecord) {
  const struct {
    const char* what;
    std::string observed;  // obs2.dat
    bool runs;
  } cases[] = {{"an empty observed file", "", false},
               {"a record of the next year", " 2002    1  0  0.100E+01\n", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempBasinDir dir;
    testing::write_twin_basin(dir, 6, kTwinChangepar, "  1  1  0  1   1.000\n  1  1  0  2   1.000\n",
                              kResponses);
    std::vector<std::string> fig = testing::file_lines("basin.fig");
    ASSERT_TRUE(fig.back().starts_with("finish"));
    std::string point = testing::command_line("autocal", 16, 9, 2, 0);
    point.pop_back();
    std::string name = testing::name_line("obs2.dat");
    name.pop_back();
    fig.insert(fig.end() - 1, {point, name});
    dir.write("basin.fig", testing::join_lines(fig));
    dir.write("obs1.dat", kObserved);
    dir.write("obs2.dat", c.observed);
    dir.write("parasolin.dat", kControls);
    std::map<std::string, std::string> before = kSix.stored;
    for (const char* result : kSix.results)
      before[result] = std::string("earlier ") + result + "\n";
    for (const auto& [file, text] : before) dir.write(file, text);
    const testing::RunResult r = testing::run_program();
    if (c.runs) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vorn2003: obs2.dat, named on basin.fig line 32: the observed file of observation "
              "point 2 holds no record; objmet.dat line 2 compares the point's series with it "
              "(records of year, day, hour and 22 values, layout (1X,I4,2X,I3,1X,I2,22E11.3))\n");
    EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
    for (const auto& [file, text] : before) EXPECT_EQ(testing::file_text(file), text) << file;
    EXPECT_FALSE(fs::exists("output.std"));
  }
}

// With a second output pass (file.cio line 55) the normal run's point file holds days 1 to 181
// twice, one pass after the other, and the analysis counts the pairs of the whole file. An
// observed day 181 without a value, followed by day 5 out of order: the walk leaves the first
// pass's last record on day 181 with both series, and pairs day 5 of the second pass. Observed
// day 182 instead lies past every pass's last record: the walk pairs nothing after it. The
// forecast passes of a forecast run are passes of the normal run as well.
TEST(StoredRuns, TheCriterionPairsAcrossThePassesOfTheNormalRun) {
  struct Case {
    const char* what;
    int passes;
    std::string observed;
    bool runs;
    int forecasts = 0;  // forecast passes from day 100 (file.cio lines 31 to 33) instead
  };
  const std::string missing_181 = " 2001  181  0 -0.100E+01\n";
  const std::string day_5 = " 2001    5  0  0.100E+01\n";
  const Case cases[] = {
      {"two passes, day 5 after a missing day 181", 2, missing_181 + day_5, true},
      {"one pass, day 5 after a missing day 181", 1, missing_181 + day_5, false},
      {"two passes, day 5 after day 182", 2, " 2001  182  0  0.100E+01\n" + day_5, false},
      // Each pass's last record meets one missing day 181: the third pass pairs day 5.
      {"three forecast passes, day 5 after two missing days 181", 1,
       missing_181 + missing_181 + day_5, true, 3},
      {"two forecast passes, day 5 after two missing days 181", 1,
       missing_181 + missing_181 + day_5, false, 2},
  };
  for (const Method* m : {&kSix, &kNine}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(m->number) + ": " + c.what);
      testing::TempBasinDir dir;
      testing::write_twin_basin(dir, m->number, kTwinChangepar, m->objectives, kResponses);
      testing::set_cio_line(55, c.passes == 2 ? 1 : 0);
      if (c.forecasts > 0) {
        testing::set_cio_line(31, 2001);
        testing::set_cio_line(32, 100);
        testing::set_cio_line(33, c.forecasts);
        std::vector<std::string> cio = testing::file_lines("file.cio");
        ASSERT_GE(cio.size(), 45u);
        cio[44] = "basin.fcst       | weather forecast file";
        dir.write("file.cio", testing::join_lines(cio));
        testing::write_forecast_file(dir);
      }
      dir.write("obs1.dat", c.observed);
      dir.write(m->controls, kControls);
      dir.write("sunglasmet.in", "    1   -10.000    10.000\n");
      for (const auto& [name, text] : m->stored) dir.write(name, text);
      const testing::RunResult r = testing::run_program();
      if (c.runs) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(testing::file_text("sceparobj.dat").empty());
        continue;
      }
      EXPECT_EQ(r.status, 1);
      // The stop comes after the warning of the record out of order.
      EXPECT_EQ(r.err.substr(r.err.rfind("vorn2003: "))
                    .rfind("vorn2003: objmet.dat line 1: "
                           "objective function 1 has no "
                           "observation on a simulated date: ",
                           0),
                0u)
          << r.err;
      EXPECT_EQ(r.out.find(" Executing year "), std::string::npos);
      EXPECT_FALSE(fs::exists("output.std"));
    }
  }
}

}  // namespace
}  // namespace vorn
