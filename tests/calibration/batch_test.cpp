// The method dispatch with its counting of the control files, the batch control reader with
// its limits and checks, the parameter-set records, the extremes merge, and the batch
// drivers up to their first model run.
#include "calibration/batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "platform/read.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/calibration_state.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;
using Lines = std::vector<std::string>;

// A parameter line "(2F10.5,3I5,A10)" of a basin code, changing nothing per unit.
std::string parameter(int code, int method, int unit_count, const std::string& name = "P") {
  return "   0.00000   1.00000" + testing::right(std::to_string(code), 5) +
         testing::right(std::to_string(method), 5) +
         testing::right(std::to_string(unit_count), 5) + name + "\n";
}

// n unit numbers 1, 2, ... in 50I5 lines.
std::string unit_lines(int n) {
  std::string text;
  for (int u = 1; u <= n; ++u) {
    text += testing::right(std::to_string(u), 5);
    if (u % 50 == 0 || u == n) text += "\n";
  }
  return text;
}

std::string repeated(const std::string& line, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line;
  return text;
}

// The basin of calibration_state: 51 HRUs, three subbasins, two reaches, four soil layers,
// observation points 3 and 1.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { s_ = testing::calibration_state(); }

  // The three control files on their units, each at its start.
  void controls(const std::string& changepar, const std::string& objmet,
                const std::string& responsmet) {
    dir_.write("changepar.dat", changepar);
    dir_.write("objmet.dat", objmet);
    dir_.write("responsmet.dat", responsmet);
    s_->units.open_read(kChangeparUnit, "changepar.dat");
    s_->units.open_read(kObjmetUnit, "objmet.dat");
    s_->units.open_read(kResponsmetUnit, "responsmet.dat");
  }

  BatchControls read_batch() {
    ::testing::internal::CaptureStdout();
    BatchControls c = batchin(*s_);
    (void)::testing::internal::GetCapturedStdout();
    return c;
  }

  Lines report() {
    s_->units.close(kBatchReportUnit);
    return testing::file_lines("fort.18011");
  }

  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

TEST_F(BatchTest, DispatchCountsTheControlFilesAndRewindsThem) {
  struct Case {
    const char* what;
    std::string changepar, objmet, responsmet;
    integer params, objectives, responses;
  };
  const std::string obj = "  1  1  0  3   1.000\n";
  const Case cases[] = {
      {"a title line only", "title\n", "", "", 0, 0, 0},
      {"a list of 120 units takes three lines",
       "title\n" + parameter(3, 1, 120) + unit_lines(120) + parameter(33, 1, 0), obj, obj, 2, 1, 1},
      {"every unit (9999) has no list line",
       "title\n" + parameter(3, 1, 9999) + parameter(33, 1, 0), "", "", 2, 0, 0},
      {"a negative unit count passes over one line",
       "title\n" + parameter(3, 1, -1) + "no parameter line\n" + parameter(33, 1, 0), "", "", 2, 0,
       0},
      {"a blank third line ends the objectives", "title\n", obj + obj + "\n" + obj + obj,
       "  0  1  0  3   1.000\n" + obj, 0, 2, 0},
      {"at most 100 entries are counted", "title\n", repeated(obj, 150), repeated(obj, 101), 0, 100,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ModelState> s = testing::sized_state([](Dimensions&) {});
    dir_.write("changepar.dat", c.changepar);
    dir_.write("objmet.dat", c.objmet);
    dir_.write("responsmet.dat", c.responsmet);
    s->cal_method = 7;
    automet(*s);
    EXPECT_EQ(s->cal_param_count, c.params);
    EXPECT_EQ(s->cal_objective_count, c.objectives);
    EXPECT_EQ(s->cal_response_count, c.responses);
    // Each file stands at its first line again.
    for (UnitId unit : {kChangeparUnit, kObjmetUnit, kResponsmetUnit})
      EXPECT_EQ(s->units.in(unit).line_number(), 0) << unit;
  }
  // A unit list cut off by the end of the file is no parameter any method could use: the
  // counting stops on it, naming the line.
  std::unique_ptr<ModelState> s = testing::sized_state([](Dimensions&) {});
  dir_.write("changepar.dat",
             "title\n" + parameter(33, 1, 0) + parameter(3, 1, 60) + unit_lines(50));
  s->cal_method = 7;
  EXPECT_EQ(testing::fatal_message([&] { automet(*s); }),
            "changepar.dat line 5: expected the unit list of the parameter on line 3 (60 numbers, "
            "50 to a line), found the end of the file");
}

TEST_F(BatchTest, MissingControlFilesAreCreatedEmpty) {
  s_->cal_method = 12;
  automet(*s_);
  EXPECT_EQ(s_->cal_param_count, 0);
  EXPECT_EQ(s_->cal_objective_count, 0);
  EXPECT_EQ(s_->cal_response_count, 0);
  for (const char* name : {"changepar.dat", "objmet.dat", "responsmet.dat"}) {
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_EQ(std::filesystem::file_size(name), 0u) << name;
  }
}

TEST_F(BatchTest, BatchControlsWithTheirLimitsAndEcho) {
  const std::string obj = "  1  1  0  3   0.000\n";
  const std::string resp = "  5  2  1  1   2.500\n";
  controls("title\n" + repeated(parameter(33, 1, 0), 250), repeated(obj, 45),
           repeated(resp, 120));
  const BatchControls c = read_batch();
  EXPECT_EQ(c.parameters.size(), 200u);
  ASSERT_EQ(c.metrics.objectives.size(), 40u);
  ASSERT_EQ(c.metrics.responses.size(), 100u);
  EXPECT_DOUBLE_EQ(c.metrics.objectives[0].weight, 1.0);  // a weight of 0 weighs one
  EXPECT_DOUBLE_EQ(c.metrics.responses[0].threshold, 2.5);
  EXPECT_EQ(c.metrics.responses[0].load_flag, 1);
  EXPECT_EQ(c.parameters[0].code, 33);
  EXPECT_EQ(c.parameters[199].line, 201);

  const Lines r = report();
  ASSERT_EQ(r.size(), 2u + 1u + 100u + 1u + 40u);
  EXPECT_EQ(r[0], "          BATCH RUNS ");
  EXPECT_EQ(r[1], "          " + std::string(46, '='));
  EXPECT_EQ(r[2], "  output codes are : ");
  EXPECT_EQ(r[3], "  5  2  1  1   2.500");
  EXPECT_EQ(r[103], "  objective codes are : ");
  EXPECT_EQ(r[104], "  1  1  0  3   1.000");
}

TEST_F(BatchTest, BatchControlsRefuseEntriesTheBasinHasNoPlaceFor) {
  struct Case {
    std::string changepar, objmet, responsmet, message;
  };
  const std::string obj = "  1  1  0  3   1.000\n";
  const Case cases[] = {
      {"title\n" + parameter(3, 1, 2) + "    4   52\n", obj, obj,
       "changepar.dat line 3, columns 6-10: expected an HRU number of 1 to 51 (the HRUs of the "
       "basin) for parameter code 3 of line 2, found \"52\""},
      {"title\n" + parameter(36, 1, 1) + "    0\n", obj, obj,
       "changepar.dat line 3, columns 1-5: expected a reach number of 1 to 2 (the reach numbers "
       "the channel tables hold) for parameter code 36 of line 2, found \"0\""},
      {"title\n" + parameter(501, 1, 9999), obj, obj,
       "changepar.dat line 2, columns 21-25: expected a parameter code whose layer (code / 100) "
       "is 1 to 4, the soil layers the layer arrays hold, found \"501\" (layer 5)"},
      {"title\n" + parameter(3, 1, 60) + unit_lines(50), obj, obj,
       "changepar.dat line 4: expected the unit list of the parameter on line 2 (60 numbers, 50 "
       "to a line), found the end of the file"},
      {"title\n", obj + " 23  1  0  1   1.000\n", obj,
       "objmet.dat line 2, columns 1-3: expected a variable code of 1 to 22 (the columns of a "
       "point file), found \"23\""},
      {"title\n", obj, "  1  1  0  2   1.000\n",
       "responsmet.dat line 1, columns 10-12: expected the number of an observation point that "
       "an autocal command (code 16) of the watershed configuration records (3, 1), found "
       "\"2\""},
  };
  for (const Case& c : cases) {
    s_->units.close(kChangeparUnit);
    s_->units.close(kObjmetUnit);
    s_->units.close(kResponsmetUnit);
    controls(c.changepar, c.objmet, c.responsmet);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(testing::fatal_message([&] { batchin(*s_); }), c.message);
    (void)::testing::internal::GetCapturedStdout();
  }
}

TEST(SetRecords, OneLineOfFiveColumnsAndTwelveColumnValues) {
  TempBasinDir dir;
  FileUnits units;
  OutputFile& out = units.open_write(1, "sets.out");
  const std::vector<double> three = {0.5, -12.25, 0.001};
  write_set_record(out, 7, three);
  const std::vector<double> many(101, 2.0);
  write_set_record(out, 12345, many);
  units.close(1);
  const Lines lines = testing::file_lines("sets.out");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "    7 0.50000E+00-0.12250E+02 0.10000E-02");
  EXPECT_EQ(lines[1].size(), 5u + 12u * 101u);
  EXPECT_EQ(lines[1].substr(0, 17), "12345 0.20000E+01");
  EXPECT_EQ(lines[1].substr(5 + 12 * 100), " 0.20000E+01");

  // Fields without a point take five implied decimals; a short line reads blanks as 0.
  dir.write("good.out",
            "    7 0.50000E+00-0.12250E+02 0.10000E-02\n"
            "   -2       12345\n"
            "    3  not a value\n");
  InputFile& in = units.open_read(2, "good.out");
  integer label = 0;
  std::vector<double> set(3, -1.0);
  ASSERT_TRUE(read_set_record(in, label, set));
  EXPECT_EQ(label, 7);
  EXPECT_EQ(set, three);
  ASSERT_TRUE(read_set_record(in, label, set));
  EXPECT_EQ(label, -2);
  EXPECT_DOUBLE_EQ(set[0], 0.12345);
  EXPECT_EQ(set[1], 0.0);
  EXPECT_EQ(set[2], 0.0);
  EXPECT_EQ(testing::fatal_message([&] { read_set_record(in, label, set); }),
            "good.out line 3, columns 6-17: expected change value 1 of the parameter set "
            "(E12.5), found \"  not a valu\"");
  EXPECT_FALSE(read_set_record(in, label, set));
}

// The sets of bestpar.out and goodpar.out, two change values each: a last field that ends its
// line early reads as its columns padded with blanks (as a whole field with trailing blanks
// reads), blank lines after the last set are passed over, and every other fault stops naming
// the file, the line and what was expected: among them a number that runs on across the
// boundary of two fields, which would read as other values than the one typed, and a file
// that ends without a line end inside the last field of its last set, which may have lost the
// rest of that value. A file without a set reads no set; the check of a set file stops on it.
TEST(SetRecords, ParameterSetsAsUsersWriteThem) {
  struct Set {
    integer label;
    std::vector<double> values;
  };
  struct Case {
    const char* what;
    std::string text;
    std::vector<Set> sets;   // the sets read before the end or the stop
    std::string message;     // the stop's message; none when the sets end
    std::string check = {};  // the check's stop, when it is not the same
  };
  const std::string expected_two =
      "sets.out line 2: expected 2 change values after the run number (E12.5 each, from column "
      "6), one per parameter line of changepar.dat, found ";
  const std::string layout =
      "the run number in columns 1-5, then 2 change values of 12 columns each (E12.5), one per "
      "parameter line of changepar.dat";
  const std::string within =
      "; expected each value within its own columns (the run number in columns 1-5, then E12.5 "
      "each from column 6): the source";
  const std::string cut_after =
      "sets.out line 2, columns 18-29: change value 2 of the parameter set ends the file without "
      "a line end after ";
  const std::string cut_end =
      ": a file cut there may have lost the rest of the number; expected the field written whole "
      "(E12.5) or the line ended: the source";
  const Case cases[] = {
      {"whole fields", "    1-0.50000E+01 0.40000E-01\n", {{1, {-5.0, 0.04}}}, ""},
      // A sign opens a field: the run number and a value end right before it.
      {"negative values that fill their fields",
       "    1-0.50000E+01-0.40000E-01\n",
       {{1, {-5.0, -0.04}}},
       ""},
      {"a short last field", "    1     -5.0000 0.040\n", {{1, {-5.0, 0.04}}}, ""},
      // Five implied decimals, as in a whole field: 4 is 0.00004.
      {"a short last field without a point", "    1     -5.0000    4\n", {{1, {-5.0, 4e-5}}}, ""},
      {"a short last field and blanks after it",
       "    1     -5.0000 0.04  \t\n",
       {{1, {-5.0, 0.04}}},
       ""},
      {"blank lines after the last set",
       "    1     -5.0000 0.04\n\n  \n\t\n",
       {{1, {-5.0, 0.04}}},
       ""},
      {"an empty file",
       "",
       {},
       "",
       "sets.out: expected a parameter set on each line (" + layout +
           "), found an empty file: the source"},
      {"blank lines alone",
       "\n \n",
       {},
       "",
       "sets.out: expected a parameter set on each line (" + layout +
           "), found blank lines only: the source"},
      {"a blank line between two sets",
       "    1     -5.0000 0.04\n\n    2     -5.0000 0.04\n",
       {{1, {-5.0, 0.04}}},
       "sets.out line 2: the line is blank, before the set of line 3; expected a parameter set "
       "on every line up to the last set (" +
           layout + "): the source"},
      {"a set number alone",
       "    1     -5.0000 0.04\n    2\n",
       {{1, {-5.0, 0.04}}},
       expected_two + "0: the source"},
      {"the last value not given",
       "    1     -5.0000 0.04\n    2     -5.0000     \n",
       {{1, {-5.0, 0.04}}},
       expected_two + "1: the source"},
      {"a value more",
       "    1     -5.0000 0.04\n    2     -5.0000 0.04        0.5\n",
       {{1, {-5.0, 0.04}}},
       expected_two + "3: the source"},
      {"a last value cut inside its exponent",
       "    1     -5.0000 0.40000E-\n",
       {},
       "sets.out line 1, columns 18-29: expected change value 2 of the parameter set (E12.5), "
       "found \" 0.40000E-\": the source"},
      {"a set number that is no integer",
       "  1.0     -5.0000 0.04\n",
       {},
       "sets.out line 1, columns 1-5: expected the number of the parameter set (I5), found "
       "\"  1.0\": the source"},
      // One value typed a column to the right: the first field would read -0.5 ("E+0") and
      // the second 0.00001 ("1").
      {"one value typed a column to the right",
       "    1 -0.50000E+01\n",
       {},
       "sets.out line 1, columns 17-18: a number runs across the boundary of change value 1 "
       "(columns 6-17) and change value 2 (columns 18-29) of the parameter set, found "
       "\" -0.50000E+0\" and \"1\"" +
           within},
      {"a number run on from the run number",
       "   12.50000E+01 0.40000E-01\n",
       {},
       "sets.out line 1, columns 5-6: a number runs across the boundary of the run number "
       "(columns 1-5) and change value 1 (columns 6-17) of the parameter set, found \"   12\" and "
       "\".50000E+01 0\"" +
           within},
      {"an exponent split from its number",
       "    1   -5.00000E+01 0.4E-01\n",
       {},
       "sets.out line 1, columns 17-18: a number runs across the boundary of change value 1 "
       "(columns 6-17) and change value 2 (columns 18-29) of the parameter set, found "
       "\"   -5.00000E\" and \"+01 0.4E-01\"" +
           within},
      {"a sign split from its number",
       "    1           -5.0000 0.04\n",
       {},
       "sets.out line 1, columns 17-18: a number runs across the boundary of change value 1 "
       "(columns 6-17) and change value 2 (columns 18-29) of the parameter set, found "
       "\"           -\" and \"5.0000 0.04\"" +
           within},
      {"a last value run on past its field",
       "    1     -5.0000 0.0400000012\n",
       {},
       "sets.out line 1, columns 29-30: a number runs across the boundary of change value 2 "
       "(columns 18-29) and the columns after the last of the 2 change values (from column 30) "
       "of the parameter set, found \" 0.040000001\" and \"2\"" +
           within},
      // The end of the file cut 0.45000E-01 inside the last field of the last set.
      {"a file cut inside the last value of its last set",
       "    1-0.50000E+01 0.40000E-01\n    2-0.25000E+01 0.45000",
       {{1, {-5.0, 0.04}}},
       cut_after + "8 of the field's 12 columns (\" 0.45000\")" + cut_end},
      {"a file cut inside the exponent of the last value",
       "    1-0.50000E+01 0.40000E-01\n    2-0.25000E+01 0.45000E-0",
       {{1, {-5.0, 0.04}}},
       cut_after + "11 of the field's 12 columns (\" 0.45000E-0\")" + cut_end},
      {"a file cut in the blanks after a short last value",
       "    1-0.50000E+01 0.40000E-01\n    2     -2.5000 0.045  ",
       {{1, {-5.0, 0.04}}},
       cut_after + "8 of the field's 12 columns (\" 0.045  \")" + cut_end},
      {"the same short last value on an ended line",
       "    1-0.50000E+01 0.40000E-01\n    2-0.25000E+01 0.45000\n",
       {{1, {-5.0, 0.04}}, {2, {-2.5, 0.45}}},
       ""},
      {"a whole last field without a line end",
       "    1-0.50000E+01 0.40000E-01\n    2-0.25000E+01 0.45000E-01",
       {{1, {-5.0, 0.04}}, {2, {-2.5, 0.045}}},
       ""},
      {"a last field filled with blanks without a line end",
       "    1     -5.0000 0.04       ",
       {{1, {-5.0, 0.04}}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("sets.out", c.text);
    FileUnits units;
    InputFile& in = units.open_read(1, "sets.out");
    std::vector<Set> sets;
    integer label = 0;
    std::vector<double> values(2, -1.0);
    const auto stop = [](const auto& run) {
      try {
        run();
      } catch (const FatalError& e) {
        return std::string(e.what());
      }
      return std::string();
    };
    EXPECT_EQ(stop([&] {
                while (read_parameter_set(in, label, values, "changepar.dat", "the source"))
                  sets.push_back({label, values});
              }),
              c.message);
    EXPECT_EQ(sets.size(), c.sets.size());
    for (std::size_t k = 0; k < std::min(sets.size(), c.sets.size()); ++k) {
      EXPECT_EQ(sets[k].label, c.sets[k].label) << "set " << k + 1;
      EXPECT_EQ(sets[k].values, c.sets[k].values) << "set " << k + 1;
    }
    // The check reads the same sets, to the same stop, and leaves the file at its start.
    const std::string& check = c.check.empty() ? c.message : c.check;
    EXPECT_EQ(stop([&] { check_set_records(in, 2, "changepar.dat", "the source"); }), check);
    if (check.empty()) EXPECT_EQ(in.line_number(), 0);
  }
}

// A set file of one parameter: its messages speak of one change value.
TEST(SetRecords, SetsOfOneValueAreNamedInTheSingular) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // none when the sets end
  };
  const std::string expected_one =
      "sets.out line 1: expected 1 change value after the run number (E12.5, from column 6), one "
      "per parameter line of changepar.dat, found ";
  const Case cases[] = {
      {"one value", "    1     -5.0000\n", ""},
      {"no value", "    1\n", expected_one + "0: the source"},
      {"a value more", "    1     -5.0000 0.04\n", expected_one + "2: the source"},
      {"a value run on past its field", "    1     -5.0000000012\n",
       "sets.out line 1, columns 17-18: a number runs across the boundary of change value 1 "
       "(columns 6-17) and the columns after the 1 change value (from column 18) of the "
       "parameter set, found \"     -5.0000\" and \"000012\"; expected each value within its own "
       "columns (the run number in columns 1-5, then E12.5 each from column 6): the source"},
      {"a blank line before the set", "\n    2     -5.0000\n",
       "sets.out line 1: the line is blank, before the set of line 2; expected a parameter set on "
       "every line up to the last set (the run number in columns 1-5, then 1 change value of 12 "
       "columns (E12.5), for the one parameter line of changepar.dat): the source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempBasinDir dir;
    dir.write("sets.out", c.text);
    FileUnits units;
    InputFile& in = units.open_read(1, "sets.out");
    integer label = 0;
    std::vector<double> values(1, -1.0);
    std::string message;
    try {
      while (read_parameter_set(in, label, values, "changepar.dat", "the source")) {
      }
    } catch (const FatalError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message);
    if (c.message.empty()) EXPECT_EQ(values[0], -5.0);
  }
}

// The sets a method writes and reads back itself (the good sets of method 3, ParaSol's best
// set, the sampled sets of the sensitivity analysis) read back as written, read as whole
// fields or as users' sets: negative values, exponents of three digits and 100 values a line.
TEST(SetRecords, SetsTheMethodsWriteReadBackAsWritten) {
  TempBasinDir dir;
  FileUnits units;
  OutputFile& out = units.open_write(1, "sets.out");
  const std::vector<double> mixed = {-5.0,    0.045,   -0.0012345, 98765.0, 0.0,
                                     -2.5e20, 1.5e-20, -1e-100,    3e120};
  std::vector<double> hundred(100);
  for (std::size_t i = 0; i < hundred.size(); ++i)
    hundred[i] = (i % 2 == 0 ? -1.0 : 1.0) * static_cast<double>(i + 1) / 8.0;
  write_set_record(out, 3, mixed);
  write_set_record(out, -4, hundred);
  units.close(1);
  for (LastField last : {LastField::whole, LastField::padded}) {
    InputFile& in = units.open_read(2, "sets.out");
    integer label = 0;
    std::vector<double> got(mixed.size());
    ASSERT_TRUE(read_parameter_set(in, label, got, "changepar.dat", "the source", last));
    EXPECT_EQ(label, 3);
    for (std::size_t i = 0; i < mixed.size(); ++i) EXPECT_DOUBLE_EQ(got[i], mixed[i]) << i;
    got.assign(hundred.size(), 0.0);
    ASSERT_TRUE(read_parameter_set(in, label, got, "changepar.dat", "the source", last));
    EXPECT_EQ(label, -4);
    EXPECT_EQ(got, hundred);
    EXPECT_FALSE(read_parameter_set(in, label, got, "changepar.dat", "the source", last));
    units.close(2);
  }
}

TEST(SetRecords, MoreParametersThanTheRecordsHoldStop) {
  require_parameter_limit(100, kSetRecordValues, "method 5 (batch runs)");
  require_parameter_limit(99, kUncertaintySetValues, "the input-uncertainty method");
  EXPECT_EQ(testing::fatal_message(
                [] { require_parameter_limit(101, kSetRecordValues, "method 5 (batch runs)"); }),
            "changepar.dat: 101 parameter lines, expected at most 100: the parameter-set "
            "records of method 5 (batch runs) hold 100 change values");
  EXPECT_NE(testing::fatal_message([] {
              require_parameter_limit(100, kUncertaintySetValues, "the input-uncertainty method");
            }).find("expected at most 99"),
            std::string::npos);
}

// A record of an extremes series: year, day, hour and one value.
std::string extreme(int year, int day, int hour, const std::string& value) {
  return " " + testing::right(std::to_string(year), 4) + "  " +
         testing::right(std::to_string(day), 3) + " " + testing::right(std::to_string(hour), 2) +
         testing::right(value, 11) + "\n";
}

TEST(ExtremesMerge, OneLinePerDateOfTheShortestSeries) {
  TempBasinDir dir;
  ModelState s;
  dir.write("mn01", extreme(2001, 1, 0, "0.100E+01") + extreme(2001, 2, 0, "0.200E+01") +
                        extreme(2001, 3, 0, "0.300E+01"));
  dir.write("mx01", extreme(2001, 1, 0, "0.150E+01") + extreme(2001, 2, 0, "0.250E+01") +
                        extreme(2001, 3, 0, "0.350E+01"));
  dir.write("mn02", extreme(2001, 1, 0, "-.100E+00") + extreme(2001, 2, 0, "0.000E+00"));
  // The date of the line is that of the last objective's maximum series.
  dir.write("mx02", extreme(2001, 1, 5, "0.400E+02") + extreme(2001, 2, 6, "0.500E+02") +
                        extreme(2001, 3, 7, "0.600E+02"));
  s.units.open_write(kMinvalUnit, "minval.out");
  s.units.open_write(kMaxvalUnit, "maxval.out");
  const Layout line("(1X,I4,2X,I3,1X,I2,40E11.3)");
  merge_extremes(s, 2, line, kMinvalUnit, kMaxvalUnit);
  EXPECT_FALSE(s.units.is_open(extreme_min_unit(1)));
  EXPECT_FALSE(s.units.is_open(extreme_max_unit(2)));
  s.units.close(kMinvalUnit);
  s.units.close(kMaxvalUnit);
  EXPECT_EQ(testing::file_lines("minval.out"),
            (Lines{" 2001    1  5  0.100E+01 -0.100E+00", " 2001    2  6  0.200E+01  0.000E+00"}));
  EXPECT_EQ(testing::file_lines("maxval.out"),
            (Lines{" 2001    1  5  0.150E+01  0.400E+02", " 2001    2  6  0.250E+01  0.500E+02"}));
  EXPECT_EQ(extremes_name(false, 1), "mn01");
  EXPECT_EQ(extremes_name(true, 40), "mx40");
}

// Method 3's reruns of the good sets its analysis wrote: without a set there is no run, and
// series an earlier batch left are no result of this one.
TEST_F(BatchTest, RerunOfNoGoodSetLeavesTheExtremesFilesEmpty) {
  dir_.write("mn01", extreme(2001, 1, 0, "0.100E+01"));
  dir_.write("mx01", extreme(2001, 1, 0, "0.200E+01"));
  dir_.write("goodpar.out", "");
  controls("title\n" + parameter(33, 1, 0), "  1  1  0  3   1.000\n", "");
  BatchControls c = read_batch();
  s_->units.open_read(kParameterSetUnit, "goodpar.out");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(rerun_batch(*s_, c.parameters, c.metrics, Layout("(1X,I4,2X,I3,1X,I2,40E11.3)"),
                        LastField::whole),
            0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout().find("simulation"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size("minval.out"), 0u);
  EXPECT_EQ(std::filesystem::file_size("maxval.out"), 0u);
  EXPECT_EQ(std::filesystem::file_size("batchobjf.out"), 0u);
}

// A set file users give that holds no set stops methods 4 and 5 before a run or a file
// written: a batch over it would run nothing and end as completed.
TEST_F(BatchTest, BatchMethodsRefuseASetFileWithoutASet) {
  struct Case {
    bool best;
    const char* sets;
    std::string message;
  };
  const std::string layout =
      ": expected a parameter set on each line (the run number in columns 1-5, then 1 change "
      "value of 12 columns (E12.5), for the one parameter line of changepar.dat), found ";
  const Case cases[] = {
      {false, "",
       "goodpar.out" + layout +
           "an empty file: method 5 (batch runs) reruns the parameter sets of goodpar.out"},
      {true, " \n\t\n\n",
       "bestpar.out" + layout +
           "blank lines only: method 4 (rerun of the best parameter file) reruns the parameter "
           "sets of bestpar.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best ? "bestpar.out" : "goodpar.out");
    s_ = testing::calibration_state();
    dir_.write(c.best ? "bestpar.out" : "goodpar.out", c.sets);
    controls("title\n" + parameter(33, 1, 0), "  1  1  0  3   1.000\n", "");
    integer params = 0, objectives = 0, responses = 0;
    ::testing::internal::CaptureStdout();
    const std::string message = testing::fatal_message([&] {
      if (c.best)
        rerunfile(*s_, params, objectives, responses);
      else
        batchmain(*s_, params);
    });
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("simulation"), std::string::npos);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(s_->cal_report_unit, 18011);
    EXPECT_EQ(s_->cal_input_unit, 18010);
    s_->units.close_all();
    for (const char* name : {"objf.out", "respons.out", "batchobjf.out", "minval.out"})
      EXPECT_FALSE(std::filesystem::exists(name)) << name;
  }
}

TEST_F(BatchTest, BatchMethodsRefuseMoreParametersThanTheirRecordsHold) {
  dir_.write("goodpar.out", "    1\n");
  dir_.write("bestpar.out", "    1\n");
  for (bool best : {false, true}) {
    s_->units.close(kChangeparUnit);
    s_->units.close(kObjmetUnit);
    s_->units.close(kResponsmetUnit);
    controls("title\n" + repeated(parameter(33, 1, 0), 101), "", "");
    integer params = 0, objectives = 0, responses = 0;
    ::testing::internal::CaptureStdout();
    const std::string message = testing::fatal_message([&] {
      if (best)
        rerunfile(*s_, params, objectives, responses);
      else
        batchmain(*s_, params);
    });
    // No run was started.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("simulation"), std::string::npos);
    EXPECT_NE(message.find("changepar.dat: 101 parameter lines, expected at most 100"),
              std::string::npos)
        << message;
  }
}

TEST_F(BatchTest, BestParameterFileInputsAreReadWithoutARun) {
  dir_.write("bestpar.out", "   17-0.10000E+02 0.50000E+00\n");
  controls("title\n" + parameter(33, 1, 0) + parameter(36, 2, 1) + "    2\n",
           "  1  1  0  3   1.000\n  5  1  0  1   1.000\n", "  1  1  0  1   1.000\n");
  ::testing::internal::CaptureStdout();
  const BatchControls c = read_best_file_inputs(*s_);
  EXPECT_EQ(::testing::internal::GetCapturedStdout().find("simulation"), std::string::npos);
  EXPECT_EQ(c.parameters.size(), 2u);
  EXPECT_EQ(c.metrics.objectives.size(), 2u);
  EXPECT_EQ(c.metrics.responses.size(), 1u);
  EXPECT_EQ(s_->cal_report_unit, 18011);
  EXPECT_EQ(s_->cal_input_unit, 18010);
  // The set file is left at its start for the runs.
  EXPECT_EQ(s_->units.in(kParameterSetUnit).line_number(), 0);
  EXPECT_EQ(report().size(), 2u + 1u + 1u + 1u + 2u);
}

}  // namespace
}  // namespace vorn
