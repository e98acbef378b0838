// The calibration control files: the parameter lines of "changepar.dat" with their unit lists,
// the objective and response lines of "objmet.dat" and "responsmet.dat", the echo of each to
// the method's report, and the lines that stop the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/control_lines.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/calibration_state.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

// The same number goes into the state as an integer and opens the file in SetUp, and report_lines
// closes it again, so the three uses must stay in step.
constexpr UnitId kReportUnit = 18011;

// The calibration basin (51 HRUs, points 3 and 1 recorded), its report in "report.out".
class ControlFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = testing::calibration_state();
    ModelState& s = *s_;
    // The readers are handed only the state, so this number has to match the unit opened on the
    // next line for the echo to land in "report.out".
    s.cal_report_unit = static_cast<integer>(kReportUnit);
    s.units.open_write(kReportUnit, "report.out");
  }

  // Closes the report before reading it back, so a test calls this once, after its last read.
  // Anything echoed later would find the unit closed.
  std::vector<std::string> report_lines() {
    s_->units.close(kReportUnit);
    return testing::file_lines("report.out");
  }

  // Replaces the file and reopens its unit, so a test can call this repeatedly in a loop. The
  // report unit is left open, so the echoes of successive calls add up in one report. The count is
  // the number of parameter lines demanded, not a limit: a file with fewer stops the run.
  std::vector<ParameterEntry> read_changepar(const std::string& text, integer count) {
    dir_.write("changepar.dat", text);
    s_->units.close(kChangeparUnit);  // a unit open on the file would keep its position
    s_->units.open_read(kChangeparUnit, "changepar.dat");
    return readchangepar(*s_, count);
  }

  // Both files are written on each call, and an empty string stands for a file without lines. The
  // two counts are upper limits: a file may hold fewer lines than its count without stopping the
  // run.
  MetricEntries read_met(const std::string& objmet, const std::string& responsmet,
                         integer objectives, integer responses) {
    dir_.write("objmet.dat", objmet);
    dir_.write("responsmet.dat", responsmet);
    s_->units.close(kObjmetUnit);
    s_->units.close(kResponsmetUnit);
    s_->units.open_read(kObjmetUnit, "objmet.dat");
    s_->units.open_read(kResponsmetUnit, "responsmet.dat");
    return readmetfiles(*s_, objectives, responses);
  }

  // Members are destroyed in reverse order of declaration, so the state and its units go before
  // the directory object does.
  TempBasinDir dir_;
  std::unique_ptr<ModelState> s_;
};

// Unit numbers in 50I5.
std::string unit_line(integer first, integer last) {
  std::string line;
  // Each number fills five columns, so 1 to 50 gives one line of 250 characters. The caller must
  // keep the range to 50 numbers or fewer, as a list continues on a new line after that.
  for (integer u = first; u <= last; ++u) line += testing::right(std::to_string(u), 5);
  return line + "\n";
}

TEST_F(ControlFilesTest, ParameterLinesUnitListsAndEcho) {
  const std::string text =
      "title of the parameter file\n"
      "   0.00000   1.00000    1    1    0ALPHA_BF\n"
      "  -0.01000   0.05000    3    2   51REVAPC\n" +
      unit_line(1, 50) + unit_line(51, 51) +
      "   1.00000 365.00000    2    3   -1GW_DELAY\n"
      "this line belongs to no list and is passed over\n"
      "  -5.00000   5.00000   10    3    2CN2\n"
      "   51    3\n";
  const std::vector<ParameterEntry> e = read_changepar(text, 4);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].code, 1);
  EXPECT_EQ(e[0].unit_count, 0);
  EXPECT_TRUE(e[0].units.empty());
  EXPECT_EQ(e[0].name, "ALPHA_BF");
  EXPECT_EQ(e[0].line, 2);
  EXPECT_DOUBLE_EQ(e[1].lower, -0.01);
  EXPECT_DOUBLE_EQ(e[1].upper, 0.05);
  EXPECT_EQ(e[1].method, 2);
  ASSERT_EQ(e[1].units.size(), 51u);
  EXPECT_EQ(e[1].units[0], 1);
  // Indexes 49 and 50 lie on either side of the break between the two list lines, where a number
  // would be lost or read twice if the break were handled wrongly.
  EXPECT_EQ(e[1].units[49], 50);
  EXPECT_EQ(e[1].units[50], 51);
  // The negative count is kept as read, not turned into 0 or into a number of units.
  EXPECT_EQ(e[2].unit_count, -1);
  EXPECT_EQ(e[2].line, 6);
  EXPECT_EQ(e[3].code, 10);
  EXPECT_EQ(e[3].line, 8);
  // The units stay in the order of the file; they are not sorted.
  EXPECT_EQ(e[3].units, (std::vector<integer>{51, 3}));
  EXPECT_EQ(e[3].file, "changepar.dat");

  // Ten heading lines come first, then one line per parameter with its sequence number in front
  // and its name padded to ten columns. Neither the unit lists nor the skipped line is echoed.
  const std::vector<std::string> expected = {
      " =================================================",
      "          Parameter list of changepar.dat",
      " =================================================",
      "",
      "",
      "        INITIAL PARAMETER VALUES AND PARAMETER BOUNDS",
      "        =============================================",
      "",
      "  PARAMETER     INITIAL VALUE     LOWER BOUND     UPPER BOUND",
      "  ---------     -------------     -----------     -----------",
      "   1   0.00000   1.00000    1    1    0ALPHA_BF  ",
      "   2  -0.01000   0.05000    3    2   51REVAPC    ",
      "   3   1.00000 365.00000    2    3   -1GW_DELAY  ",
      "   4  -5.00000   5.00000   10    3    2CN2       ",
  };
  EXPECT_EQ(report_lines(), expected);
}

// The parameter code decides what its unit numbers count and so which limit holds: HRUs for 3, 7
// and 203, reaches for 36, plant database entries for 60, subbasins for 52. A wrong number is
// reported by its own five columns, so the second one on a list line is at columns 6-10.
TEST_F(ControlFilesTest, UnitsOutsideTheirKindStopTheRun) {
  struct Case {
    std::string parameter;
    std::string units;
    std::string message;
  };
  // The last case fails on the parameter line itself, before its list matters: 501 / 100 gives
  // layer 5, while the arrays hold 4. Code 203 has the valid layer 2, so there it is the unit
  // number 52 that stops the run.
  const Case cases[] = {
      {"   0.00000   1.00000    3    1    2REVAPC", "    4    0\n",
       "changepar.dat line 3, columns 6-10: expected an HRU number of 1 to 51 (the HRUs of the "
       "basin) for parameter code 3 of line 2, found \"0\""},
      {"   0.00000   1.00000  203    1    1AWC2", "   52\n",
       "changepar.dat line 3, columns 1-5: expected an HRU number of 1 to 51 (the HRUs of the "
       "basin) for parameter code 203 of line 2, found \"52\""},
      {"   0.00000   1.00000    7    1    1CANMX", "   -3\n",
       "changepar.dat line 3, columns 1-5: expected an HRU number of 1 to 51 (the HRUs of the "
       "basin) for parameter code 7 of line 2, found \"-3\""},
      {"   0.00000   1.00000   36    1    2RK2", "    1    3\n",
       "changepar.dat line 3, columns 6-10: expected a reach number of 1 to 2 (the reach numbers "
       "the channel tables hold) for parameter code 36 of line 2, found \"3\""},
      {"   0.00000   1.00000   60    1    1USLE_C", "    2\n",
       "changepar.dat line 3, columns 1-5: expected a plant database number of 1 to 1 (the "
       "entries of the plant database) for parameter code 60 of line 2, found \"2\""},
      {"   0.00000   1.00000   52    1    1TLAPS", "    4\n",
       "changepar.dat line 3, columns 1-5: expected a subbasin number of 1 to 3 (the subbasins "
       "of the basin) for parameter code 52 of line 2, found \"4\""},
      {"   0.00000   1.00000  501    1    1SOL_K5", "    1\n",
       "changepar.dat line 2, columns 21-25: expected a parameter code whose layer (code / 100) "
       "is 1 to 4, the soil layers the layer arrays hold, found \"501\" (layer 5)"},
  };
  // Every case runs on the same state. That works because read_changepar closes and reopens the
  // unit, so a stop in one case leaves no file position behind for the next.
  for (const Case& c : cases) {
    const std::string message = testing::fatal_message(
        [&] { read_changepar("title\n" + c.parameter + "\n" + c.units, 1); });
    EXPECT_EQ(message, c.message) << c.parameter;
  }
  // Codes that change nothing index nothing: their numbers are not checked.
  EXPECT_EQ(
      read_changepar("title\n   0.00000   1.00000    9    1    1NONE\n    0\n", 1).front().units,
      std::vector<integer>{0});
}

// A method without parameters finds changepar.dat as automet created it, empty, or with its
// title alone.
TEST_F(ControlFilesTest, NoParameterLines) {
  // With a count of 0 no parameter line is demanded, so even a missing title is accepted. The
  // heading is still written for each read.
  for (const char* text : {"", "title\n"}) {
    EXPECT_TRUE(read_changepar(text, 0).empty()) << '"' << text << '"';
  }
  const std::vector<std::string> lines = report_lines();
  ASSERT_EQ(lines.size(), 20u);  // the heading of 10 lines, twice
  EXPECT_EQ(lines[1], "          Parameter list of changepar.dat");
  // Index 19 is the tenth line of the second heading and the last of the report: with no
  // parameters, nothing follows the column titles.
  EXPECT_EQ(lines[19], "  ---------     -------------     -----------     -----------");
}

TEST_F(ControlFilesTest, FileEndingBeforeItsLinesStopsTheRun) {
  struct Case {
    std::string text;
    integer count;
    std::string message;
  };
  const Case cases[] = {
      {"title\n   0.00000   1.00000    3    1   51REVAPC\n" + unit_line(1, 50), 1,
       "changepar.dat line 4: expected the unit list of the parameter on line 2 (51 numbers, 50 "
       "to a line), found the end of the file"},
      {"title\n   0.00000   1.00000    3    1    0REVAPC\n", 2,
       "changepar.dat line 3: expected parameter line 2 of 2 (2F10.5,3I5,A10), found the end of "
       "the file"},
      {"title\n   0.00000   1.00000    3    1    2REVAPC\n    1  x 2\n", 1,
       "changepar.dat line 3, columns 6-10: expected a unit number (I5) of the unit list of the "
       "parameter on line 2 (2 numbers, 50 to a line), found \"  x 2\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(testing::fatal_message([&] { read_changepar(c.text, c.count); }), c.message)
        << c.text;
}

// Bounds in the wrong order are named as read, in full: rounded to six digits, 100 above
// 99.99999 would read "100 and 100", and 1.0000001 above 1 "1 and 1".
TEST_F(ControlFilesTest, BoundsInTheWrongOrderAreNamedAsRead) {
  struct Case {
    const char* bounds;  // columns 1-20
    const char* found;
  };
  // Each text must be exactly 20 characters, two fields of ten, or the code and the method after
  // it would shift out of their columns. A decimal point written in the field overrides the five
  // implied decimals, so "1234567." is read as 1234567.
  const Case cases[] = {
      {" 100.00000  99.99999", "100 and 99.99999"},
      {"1.00000010   1.00000", "1.0000001 and 1"},
      {"   0.00002   0.00001", "2e-05 and 1e-05"},
      {"  1234567.  1234566.", "1234567 and 1234566"},
  };
  for (const Case& c : cases) {
    const std::string text = "title\n" + std::string(c.bounds) + "    3    1    0REVAPC\n";
    EXPECT_EQ(testing::fatal_message([&] { read_changepar(text, 1); }),
              std::string("changepar.dat line 2, columns 1-20: expected a lower bound at most the "
                          "upper bound, found ") +
                  c.found)
        << c.bounds;
  }
}

// The batch layout reads no name, and reads to the end of the file.
TEST_F(ControlFilesTest, ParameterEntriesWithoutNamesToTheEndOfTheFile) {
  dir_.write("changepar.dat",
             "   0.00000   1.00000    1    1    0ALPHA_BF\n"
             "   0.00000   1.00000  202    2 9999SOL_Z2\n"
             "   0.00000   1.00000    7    1   -2CANMX\n"
             "passed over\n"
             "   0.00000   1.00000   52    1    2TLAPS\n"
             "    3    1\n");
  InputFile& f = s_->units.open_read(kChangeparUnit, "changepar.dat");
  std::vector<ParameterEntry> entries;
  // One entry object is filled again by each call and copied into the list. The loop ends when the
  // reader returns false at the end of the file, so no count is needed.
  ParameterEntry e;
  while (read_parameter_entry(*s_, f, false, e)) entries.push_back(e);
  ASSERT_EQ(entries.size(), 4u);
  for (const ParameterEntry& p : entries) EXPECT_EQ(p.name, "") << p.line;
  EXPECT_EQ(entries[1].code, 202);
  EXPECT_EQ(entries[1].unit_count, 9999);
  EXPECT_TRUE(entries[1].units.empty());
  EXPECT_EQ(entries[2].unit_count, -2);
  EXPECT_EQ(entries[3].line, 5);
  EXPECT_EQ(entries[3].units, (std::vector<integer>{3, 1}));
}

// The batch reader's limits: the lines after the limit are not read.
TEST_F(ControlFilesTest, ObjectiveAndResponseLinesUpToALimit) {
  std::string text;
  for (int i = 1; i <= 45; ++i) text += "  1  1  0  3   " + std::to_string(i % 10) + ".000\n";
  dir_.write("objmet.dat", text);
  const std::vector<ObjectiveEntry> objectives =
      read_objective_entries(*s_, s_->units.open_read(kObjmetUnit, "objmet.dat"), 40);
  ASSERT_EQ(objectives.size(), 40u);
  EXPECT_DOUBLE_EQ(objectives[0].weight, 1.0);
  EXPECT_DOUBLE_EQ(objectives[8].weight, 9.0);
  EXPECT_DOUBLE_EQ(objectives[9].weight, 1.0);  // 0 is no weight
  // A short line reads blanks: weight 0, hence 1.
  dir_.write("responsmet.dat", "  2  2  1  1   0.500\n  1  1  0  3\n  5  1  0  1   1.000\n");
  const std::vector<ResponseEntry> responses =
      read_response_entries(*s_, s_->units.open_read(kResponsmetUnit, "responsmet.dat"), 2);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_DOUBLE_EQ(responses[0].threshold, 0.5);
  EXPECT_EQ(responses[0].load_flag, 1);
  // The threshold of the short line stays 0. Replacing 0 by 1 applies to the weights of
  // objectives, not to the thresholds of responses.
  EXPECT_DOUBLE_EQ(responses[1].threshold, 0.0);
  EXPECT_EQ(responses[1].point, 3);
}

TEST_F(ControlFilesTest, ObjectivesAndResponsesWithTheirEcho) {
  // The blank line ends the list: the valid line after it is not read, although the count of 5
  // passed below would allow it. Hence three objectives.
  const std::string objmet =
      "  1  5  0  3   0.000\n"
      "  5  2  1  1   2.500\n"
      "  2  9  0  1  -1.000\n"
      "\n"
      "  1  1  0  3   1.000\n";
  const std::string responsmet =
      "  1  1  0  3   0.000\n"
      " 14  2  0  1  10.000\n"
      " 15  6  1  3   5.000\n";
  const MetricEntries m = read_met(objmet, responsmet, 5, 3);
  ASSERT_EQ(m.objectives.size(), 3u);
  EXPECT_EQ(m.objectives[0].variable, 1);
  EXPECT_EQ(m.objectives[0].function_type, 5);
  EXPECT_EQ(m.objectives[0].point, 3);
  EXPECT_DOUBLE_EQ(m.objectives[0].weight, 1.0);  // 0 is no weight
  EXPECT_DOUBLE_EQ(m.objectives[1].weight, 2.5);
  EXPECT_EQ(m.objectives[1].load_flag, 1);
  // A weight of -1 is replaced by 1, just as a weight of 0 is.
  EXPECT_DOUBLE_EQ(m.objectives[2].weight, 1.0);
  ASSERT_EQ(m.responses.size(), 3u);
  EXPECT_DOUBLE_EQ(m.responses[0].threshold, 0.0);  // used as read
  EXPECT_DOUBLE_EQ(m.responses[1].threshold, 10.0);
  EXPECT_EQ(m.responses[2].variable, 15);

  // The load flag selects between "load" and "conc." and the unit that goes with it; flow carries
  // neither word. Objective type 9 and response types 2 and 6 leave the leading label blank. The
  // warning about type 6 comes after the whole list, and its response is still kept.
  const std::vector<std::string> expected = {
      " Objective functions are (objmet.dat): ",
      "OBJECTIVE FUNCTION  1 =",
      "SSQR  for flow             (m^3/s) at location  3",
      "OBJECTIVE FUNCTION  2 =",
      "SSQ-l for nitrate    load  (T/d  ) at location  1",
      "OBJECTIVE FUNCTION  3 =",
      "      for sediment   conc. (mg/L ) at location  1",
      " Response functions are (responsmet.dat): ",
      "OUTPUT   1 =",
      "aver. for flow             (m^3/s) at location  3",
      "OUTPUT   2 =",
      "      for perc bact  conc. (ct/L ) at location  1",
      "OUTPUT   3 =",
      "      for see manual load  (*****) at location  3",
      " WARNING: responsmet.dat line 3: response type 6 is neither 1 (mean) nor 2 (share below "
      "the threshold): the response reports 0 in every run",
  };
  EXPECT_EQ(report_lines(), expected);
}

// The second objective line is valid but lies beyond the count of 1, and a count of 0 leaves the
// response file unread even though it holds a line.
TEST_F(ControlFilesTest, CountsLimitTheLinesRead) {
  const MetricEntries m =
      read_met("  1  1  0  3   1.000\n  1  3  0  1   1.000\n", "  1  1  0  3   0.000\n", 1, 0);
  EXPECT_EQ(m.objectives.size(), 1u);
  EXPECT_TRUE(m.responses.empty());
}

TEST_F(ControlFilesTest, EntriesThatNameNoColumnOrNoPointStopTheRun) {
  struct Case {
    std::string objmet;
    std::string responsmet;
    std::string message;
  };
  // Points 2 and 5 fail because this basin records only 3 and 1, which the message lists in that
  // order. In the last case the line ends before column 20, so only the six characters it has of
  // the weight field are quoted.
  const Case cases[] = {
      {"  1  1  0  3   1.000\n 23  1  0  3   1.000\n", "",
       "objmet.dat line 2, columns 1-3: expected a variable code of 1 to 22 (the columns of a "
       "point file), found \"23\""},
      {"  1  1  0  2   1.000\n", "",
       "objmet.dat line 1, columns 10-12: expected the number of an observation point that an "
       "autocal command (code 16) of the watershed configuration records (3, 1), found \"2\""},
      {"", "  1  1  0  5   0.000\n",
       "responsmet.dat line 1, columns 10-12: expected the number of an observation point that "
       "an autocal command (code 16) of the watershed configuration records (3, 1), found "
       "\"5\""},
      {"  1  1  0  3   abc\n", "",
       "objmet.dat line 1, columns 13-20: expected the weight (F8.3), found \"   abc\""},
  };
  for (const Case& c : cases) {
    const std::string message =
        testing::fatal_message([&] { read_met(c.objmet, c.responsmet, 5, 5); });
    EXPECT_EQ(message, c.message) << c.objmet << c.responsmet;
  }
}

// The sizing pass counts one subbasin more than the subbasin commands, and sizes the reach
// tables by one more than the route commands: a basin of two subbasins and two reaches has
// the counts 3 and 3. Its unit lists may name subbasins and reaches 1 and 2 only, and the
// all-units mode passes over number 3.
TEST(ChangeUnits, SubbasinsAndReachesOfTheBasinOnly) {
  auto s = testing::sized_state([](Dimensions& d) {
    d.max_subbasins = 3;
    d.max_reaches = 3;
    d.max_hrus = 4;
  });
  EXPECT_EQ(change_unit_limit(*s, ChangeUnit::subbasin), 2);
  EXPECT_EQ(change_unit_limit(*s, ChangeUnit::reach), 2);
  // The HRU count carries no extra one, so its limit is the full dimension, unlike the other two.
  EXPECT_EQ(change_unit_limit(*s, ChangeUnit::hru), 4);
  // Code 36 changes reaches and code 52 subbasins, so the loop covers both kinds whose dimension
  // is one too large.
  for (integer code : {36, 52}) {
    ParameterEntry e;
    e.code = code;
    // A count above 2000 means all units, so the entry needs no list; the numbers come from the
    // limit alone.
    e.unit_count = 9999;
    std::vector<integer> units;
    for_each_changed_unit(*s, e, [&](integer u) { units.push_back(u); });
    EXPECT_EQ(units, (std::vector<integer>{1, 2})) << code;
  }
}

TEST_F(ControlFilesTest, ObjectiveTypesOutsideOneToNineStopTheRun) {
  for (const char* type : {"  0", " 10", " -1"}) {
    const std::string line = std::string("  1") + type + "  0  3   1.000\n";
    EXPECT_EQ(testing::fatal_message([&] { read_met("  5  9  0  1   1.000\n" + line, "", 5, 0); }),
              std::string("objmet.dat line 2, columns 4-6: expected an objective function type "
                          "of 1 to 9, found \"") +
                  std::to_string(std::stoi(type)) +
                  "\": a function of another type would score 0, a perfect fit, in every run")
        << type;
  }
}

// A threshold is compared in single precision: one beyond it stops the run at its line; the
// largest single-precision number itself, and any negative one (which counts as 0), are read.
// The message names that largest number, 3.40282347e38, in the shortest text that reads back as
// it, and the value found as read (1e300 without a point takes the field's three implied
// decimals: 1e297).
TEST_F(ControlFilesTest, ThresholdsBeyondSinglePrecisionStopTheRun) {
  struct Case {
    const char* field;
    const char* found;
  };
  // The last case, 3.403E38, lies just above the limit of about 3.4028e38, so it shows that the
  // comparison is made close to the bound and not merely by the exponent.
  for (const Case& c : {Case{"1.00E+39", "1e+39"}, Case{"  1e300", "1e+297"},
                        Case{"3.5E+38", "3.5e+38"}, Case{"3.403E38", "3.403e+38"}}) {
    // Padding to eight columns makes each field end in column 20. The valid first line shows that
    // the stop names the line at fault.
    const std::string line = "  1  2  0  3" + testing::right(c.field, 8) + "\n";
    EXPECT_EQ(testing::fatal_message([&] { read_met("", "  1  1  0  3   0.000\n" + line, 0, 5); }),
              std::string("responsmet.dat line 2, columns 13-20: expected a threshold of at most "
                          "3.4028235e+38 (the largest single-precision number), found ") +
                  c.found)
        << c.field;
  }
  // The second threshold fills all eight columns and so touches the point number before it; only
  // the fixed columns separate them.
  const MetricEntries m =
      read_met("", "  1  2  0  3 3.4E+38\n  1  2  0  3-1.0E+39\n", 0, 5);
  ASSERT_EQ(m.responses.size(), 2u);
  // Exact equality holds only if the values are kept in double precision: 3.4e38 would be rounded
  // in single precision, and -1e39 is beyond its range.
  EXPECT_EQ(m.responses[0].threshold, 3.4e38);
  EXPECT_EQ(m.responses[1].threshold, -1e39);
}

// A parameter that changes nothing is told once, on the error stream and in the report, with
// its line: a code without a row in the table of its unit count, a per-unit code with unit
// count 0, a change method outside 1 to 3. A response type other than 1 and 2 likewise.
TEST_F(ControlFilesTest, ParametersThatChangeNothingAreWarnedOf) {
  const std::string text =
      "title\n"
      "   0.00000   1.00000   29    1    0NOROW\n"
      "   0.00000   1.00000   23    1    0SLOPE\n"
      "   0.00000   1.00000   30    1    1SPCON\n"
      "    2\n"
      "   0.00000   1.00000   99    1 9999NONE\n"
      "   0.00000   1.00000   33    0    0SURLAG\n"
      "   0.00000   1.00000   10    4    2CN2\n"
      "    1    2\n"
      "   0.00000   1.00000   10    3    2CN2\n"
      "    1    2\n"
      "   0.00000   1.00000   40    1    0SNO50COV\n"
      "   0.00000   1.00000   12    5    0\n";
  ::testing::internal::CaptureStderr();
  read_changepar(text, 9);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> warnings = {
      "changepar.dat line 2: parameter NOROW (code 29) changes nothing: code 29 names no "
      "basin-wide value (the basin codes are 1 to 17, 30, 31 and 33 to 43)",
      "changepar.dat line 3: parameter SLOPE (code 23) changes nothing: code 23 changes a value "
      "per HRU, but its unit count is 0 (a basin-wide value); expected the units to change (a "
      "unit count of 1 to 2000 with its list, or above 2000 for all)",
      "changepar.dat line 4: parameter SPCON (code 30) changes nothing: code 30 changes a "
      "basin-wide value, but its unit count is 1; expected 0",
      "changepar.dat line 6: parameter NONE (code 99) changes nothing: code 99 names no value "
      "per unit",
      "changepar.dat line 7: parameter SURLAG (code 33) changes nothing: change method 0 is "
      "none of 1 (replace), 2 (add) and 3 (percent change): the values are only kept within "
      "the bounds of code 33",
      "changepar.dat line 8: parameter CN2 (code 10) changes nothing: change method 4 is none "
      "of 1 (replace), 2 (add) and 3 (percent change): the values are only kept within the "
      "bounds of code 10",
      // A line without a name (the batch methods read none) is named by its code.
      "changepar.dat line 13: parameter code 12 changes nothing: change method 5 is none of 1 "
      "(replace), 2 (add) and 3 (percent change): the values are only kept within the bounds "
      "of code 12"};
  std::string expected_err;
  for (const std::string& w : warnings) expected_err += "vorn2003: warning: " + w + "\n";
  // Comparing the whole stream, rather than searching in it, shows that each warning appears once
  // and that the two valid parameters add nothing.
  EXPECT_EQ(err, expected_err);
  const std::vector<std::string> report = report_lines();
  // Ten heading lines, nine echoed parameters and seven warnings make 26 lines, so the warnings
  // start at index 19. The assertion also keeps the loop below from indexing past the end.
  ASSERT_EQ(report.size(), 10u + 9u + warnings.size());
  for (std::size_t k = 0; k < warnings.size(); ++k)
    EXPECT_EQ(report[19 + k], " WARNING: " + warnings[k]);
}

// The batch methods read no names: their messages name the line and the code alone.
TEST_F(ControlFilesTest, AParameterWithoutANameIsNamedByItsCode) {
  dir_.write("changepar.dat", "   0.00000   1.00000   33    1    0SURLAG\n");
  ParameterEntry e;
  ASSERT_TRUE(read_parameter_entry(*s_, s_->units.open_read(kChangeparUnit, "changepar.dat"),
                                   false, e));
  // One value for each entry in the span. Method 1 replaces the old value, so 5000 itself meets
  // the bound and 4000 is stored.
  const double set[] = {5000.0};  // above the surface runoff lag's bound of 4000
  changepar(*s_, set, std::span<const ParameterEntry>(&e, 1));
  // The report holds this line alone: the heading and the echo come from readchangepar, which is
  // not called here.
  EXPECT_EQ(report_lines(),
            (std::vector<std::string>{
                " changepar.dat line 1: 1 of 1 values changed by parameter code 33 lay outside "
                "0 to 4000 and were set to the nearer bound"}));
}

}  // namespace
}  // namespace vorn
