// The monthly, yearly and constant record files of the point-source commands: placement of
// the records by year and month, the search for the first simulated year, the checks of
// order and values, and the perturbation of constant loads in the input-uncertainty method.
// The range of every load, for every kind of record, is tested in record_values_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::join_lines;
using testing::TempBasinDir;

std::vector<std::string> fixture_lines(const std::string& name) {
  return testing::file_lines(testing::fixture_path("watershed", name));
}

// Line number (1-based) of the record of month/year in town.mon, whose records run from
// January 1999 after six title lines.
int town_line(int month, int year) { return 6 + (year - 1999) * 12 + month; }

// Value k of the record of month m of year y in town.mon.
float town_value(int y, int m, int k) {
  return static_cast<float>((y - 1990) * 100 + m) + static_cast<float>(k) * 0.25f;
}
// Value k of the record of year y in creek.yr.
float creek_value(int y, int k) {
  return static_cast<float>((y - 1990) * 10) + static_cast<float>(k) * 0.5f;
}

// The 18 monthly, yearly and constant tables in the order of a record's values.
Array3<real> RecordLoadArrays::*const kMonthly[18] = {
    &RecordLoadArrays::recmon_flow,    &RecordLoadArrays::recmon_sed,
    &RecordLoadArrays::recmon_orgn,    &RecordLoadArrays::recmon_orgp,
    &RecordLoadArrays::recmon_no3,     &RecordLoadArrays::recmon_nh4,
    &RecordLoadArrays::recmon_no2,     &RecordLoadArrays::recmon_minp,
    &RecordLoadArrays::recmon_cbod,    &RecordLoadArrays::recmon_do,
    &RecordLoadArrays::recmon_chla,    &RecordLoadArrays::recmon_solpst,
    &RecordLoadArrays::recmon_sorpst,  &RecordLoadArrays::recmon_bact_p,
    &RecordLoadArrays::recmon_bact_lp, &RecordLoadArrays::recmon_metal1,
    &RecordLoadArrays::recmon_metal2,  &RecordLoadArrays::recmon_metal3,
};
Array2<real> RecordLoadArrays::*const kYearly[18] = {
    &RecordLoadArrays::recyear_flow,    &RecordLoadArrays::recyear_sed,
    &RecordLoadArrays::recyear_orgn,    &RecordLoadArrays::recyear_orgp,
    &RecordLoadArrays::recyear_no3,     &RecordLoadArrays::recyear_nh4,
    &RecordLoadArrays::recyear_no2,     &RecordLoadArrays::recyear_minp,
    &RecordLoadArrays::recyear_cbod,    &RecordLoadArrays::recyear_do,
    &RecordLoadArrays::recyear_chla,    &RecordLoadArrays::recyear_solpst,
    &RecordLoadArrays::recyear_sorpst,  &RecordLoadArrays::recyear_bact_p,
    &RecordLoadArrays::recyear_bact_lp, &RecordLoadArrays::recyear_metal1,
    &RecordLoadArrays::recyear_metal2,  &RecordLoadArrays::recyear_metal3,
};
Array1<real> RecordLoadArrays::*const kConstant[18] = {
    &RecordLoadArrays::reccnst_flow,    &RecordLoadArrays::reccnst_sed,
    &RecordLoadArrays::reccnst_orgn,    &RecordLoadArrays::reccnst_orgp,
    &RecordLoadArrays::reccnst_no3,     &RecordLoadArrays::reccnst_nh4,
    &RecordLoadArrays::reccnst_no2,     &RecordLoadArrays::reccnst_minp,
    &RecordLoadArrays::reccnst_cbod,    &RecordLoadArrays::reccnst_do,
    &RecordLoadArrays::reccnst_chla,    &RecordLoadArrays::reccnst_solpst,
    &RecordLoadArrays::reccnst_sorpst,  &RecordLoadArrays::reccnst_bact_p,
    &RecordLoadArrays::reccnst_bact_lp, &RecordLoadArrays::reccnst_metal1,
    &RecordLoadArrays::reccnst_metal2,  &RecordLoadArrays::reccnst_metal3,
};

enum class Kind { monthly, yearly, constant };

class RecordFiles : public ::testing::Test {
 protected:
  RecordFiles() { fresh_state(); }

  // Two files of each kind; a run of 2001-2002, so year indices 1 to 4 hold 2001-2004.
  void fresh_state() {
    s = testing::sized_state([](Dimensions& d) {
      d.max_recmon_inputs = d.max_recyear_inputs = d.max_reccnst_inputs = 2;
      d.max_command_lines = 2;
      d.max_years = 4;
    });
    s->calendar_year = 2001;
    s->sim_years = 2;
    testing::open_input_std(*s);
  }

  // Writes text as name, opens it on the reader's unit as the configuration reader does,
  // and reads it as record file n.
  void read(Kind kind, const std::string& name, const std::string& text, integer n) {
    dir.write(name, text);
    const UnitId unit = kind == Kind::monthly ? 107 : kind == Kind::yearly ? 108 : 109;
    s->units.open_read(unit, name);
    s->sim_day = n;
    if (kind == Kind::monthly) readmon(*s);
    if (kind == Kind::yearly) readyr(*s);
    if (kind == Kind::constant) readcnst(*s);
    EXPECT_FALSE(s->units.is_open(unit)) << "the reader closes its unit";
  }
  // The message that stops the run, or "" when it goes on.
  std::string error(Kind kind, const std::string& name, const std::string& text, integer n = 1) {
    try {
      read(kind, name, text, n);
    } catch (const FatalError& e) {
      // The stopped reader left its unit open on the file; the next case writes it anew.
      for (UnitId unit : {107, 108, 109}) s->units.close(unit);
      return e.what();
    }
    return {};
  }
  std::string input_std() { return testing::input_std_text(*s); }
  float monthly(int k, integer n, integer y, integer m) {
    return (s.get()->*kMonthly[k - 1])(n, y, m);
  }
  float yearly(int k, integer n, integer y) { return (s.get()->*kYearly[k - 1])(n, y); }
  float constant(int k, integer n) { return (s.get()->*kConstant[k - 1])(n); }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s;
  std::vector<std::string> town = fixture_lines("town.mon");
  std::vector<std::string> creek = fixture_lines("creek.yr");
  std::vector<std::string> dairy = fixture_lines("dairy.cst");
};

TEST_F(RecordFiles, MonthlyRecordsFillTheirFileFromJanuaryOfTheFirstSimulatedYear) {
  ASSERT_EQ(town.size(), 6u + 72u);
  read(Kind::monthly, "town.mon", join_lines(town), 2);
  // 1999 and 2000 are passed over; year index y holds 2000 + y, up to the two years after
  // the run; later records are not read.
  for (int y = 1; y <= 4; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int k = 1; k <= 18; ++k) {
        ASSERT_EQ(monthly(k, 2, y, m), town_value(2000 + y, m, k))
            << "load " << k << " year index " << y << " month " << m;
        ASSERT_EQ(monthly(k, 1, y, m), 0.0f) << "file 1 is not touched";
      }
  EXPECT_EQ(input_std(), "");
}

TEST_F(RecordFiles, MonthlyRecordsRunOverLinesAndIgnoreWhatFollowsTheTwentiethValue) {
  // January 2001 written over three lines, with a blank line between; February 2001 with
  // extra values and a comment after its twentieth.
  std::vector<std::string> lines(town.begin(), town.begin() + town_line(12, 2000));
  std::string jan = town[town_line(1, 2001) - 1];
  const std::size_t cut1 = jan.find("1101.75");
  const std::size_t cut2 = jan.find("1103.75");
  lines.push_back(jan.substr(0, cut1));
  lines.push_back("");
  lines.push_back(jan.substr(cut1, cut2 - cut1));
  lines.push_back(jan.substr(cut2));
  lines.push_back(town[town_line(2, 2001) - 1] + "  7777.0 8888.0 extra values");
  for (int line = town_line(3, 2001); line <= static_cast<int>(town.size()); ++line)
    lines.push_back(town[line - 1]);
  read(Kind::monthly, "town.mon", join_lines(lines), 1);
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(monthly(k, 1, 1, 1), town_value(2001, 1, k)) << k;
    EXPECT_EQ(monthly(k, 1, 1, 2), town_value(2001, 2, k)) << k;
    EXPECT_EQ(monthly(k, 1, 1, 3), town_value(2001, 3, k)) << k;
  }
}

TEST_F(RecordFiles, RecordFilesThatEndEarlyLeaveZerosAndSayWhereTheLoadsStop) {
  struct Case {
    Kind kind;
    const char* name;
    int last_line;        // last line of the file kept
    const char* warning;  // what input.std must say; "" for nothing
    int filled_years;     // year indices filled (whole years)
    int filled_months;    // months of the next year index filled
  };
  const Case cases[] = {
      // Ends after June 2002: July 2002 on is 0, and the run is told.
      {Kind::monthly, "town.mon", town_line(6, 2002),
       "town.mon: the monthly records end before July 2002", 1, 6},
      // Ends after December 2002, the last simulated month: the extra years stay 0 quietly.
      {Kind::monthly, "town.mon", town_line(12, 2002), "", 2, 0},
      // Ends with 2001: 2002 is simulated without loads.
      {Kind::yearly, "creek.yr", 6 + 5, "creek.yr: the yearly records end before 2002", 1, 0},
      {Kind::yearly, "creek.yr", 6 + 6, "", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " cut after line " + std::to_string(c.last_line));
    fresh_state();
    const auto& source = c.kind == Kind::monthly ? town : creek;
    read(c.kind, c.name, join_lines({source.begin(), source.begin() + c.last_line}), 1);
    const std::string said = input_std();
    if (*c.warning == '\0') {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(said.find(c.warning), std::string::npos) << said;
    }
    for (int y = 1; y <= 4; ++y) {
      if (c.kind == Kind::monthly) {
        for (int m = 1; m <= 12; ++m) {
          const bool filled =
              y <= c.filled_years || (y == c.filled_years + 1 && m <= c.filled_months);
          EXPECT_EQ(monthly(1, 1, y, m), filled ? town_value(2000 + y, m, 1) : 0.0f)
              << y << "/" << m;
          EXPECT_EQ(monthly(18, 1, y, m), filled ? town_value(2000 + y, m, 18) : 0.0f)
              << y << "/" << m;
        }
      } else {
        EXPECT_EQ(yearly(1, 1, y), y <= c.filled_years ? creek_value(2000 + y, 1) : 0.0f) << y;
        EXPECT_EQ(yearly(18, 1, y), y <= c.filled_years ? creek_value(2000 + y, 18) : 0.0f) << y;
      }
    }
  }
}

// Records go where their order puts them, whatever month and year they carry; the first one
// out of step is reported on input.std, once.
TEST_F(RecordFiles, RecordsArePlacedByTheirOrderWhateverDateTheyCarry) {
  auto without = [](std::vector<std::string> lines, int line) {
    lines.erase(lines.begin() + (line - 1));
    return join_lines(lines);
  };
  auto relabelled = [](std::vector<std::string> lines, int line) {
    lines[static_cast<std::size_t>(line - 1)].replace(6, 4, "2001");
    return join_lines(lines);
  };
  struct Case {
    const char* what;
    Kind kind;
    std::string text;
    std::string warning;
    int first_shifted;  // monthly: first month index (12 y + m) taking the next record's
                        // values; yearly: first year index
  };
  const Case cases[] = {
      {"March 2001 missing", Kind::monthly, without(town, town_line(3, 2001)),
       "town.mon line " + std::to_string(town_line(3, 2001)) +
           ": the record of month 4 of 2001 is taken for March 2001",
       12 + 3},
      {"January 2001 missing", Kind::monthly, without(town, town_line(1, 2001)),
       "town.mon line " + std::to_string(town_line(1, 2001)) +
           ": the record of month 2 of 2001 is taken for January 2001",
       12 + 1},
      {"May 2002 labelled 2001", Kind::monthly, relabelled(town, town_line(5, 2002)),
       "town.mon line " + std::to_string(town_line(5, 2002)) +
           ": the record of month 5 of 2001 is taken for May 2002",
       0},
      {"2002 missing", Kind::yearly, without(creek, 6 + 6),
       "creek.yr line 12: the record of 2003 is taken for 2002", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_state();
    read(c.kind, c.kind == Kind::monthly ? "town.mon" : "creek.yr", c.text, 1);
    const std::string said = input_std();
    EXPECT_NE(said.find(c.warning), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    if (c.kind == Kind::monthly) {
      for (int y = 1; y <= 4; ++y)
        for (int m = 1; m <= 12; ++m) {
          // The record placed at (y, m): its own, or the one of the month after.
          const int shift = c.first_shifted > 0 && 12 * y + m >= c.first_shifted ? 1 : 0;
          const int place = 12 * (2000 + y) + (m - 1) + shift;
          const float want = place >= 12 * 2005 ? 0.0f : town_value(place / 12, place % 12 + 1, 1);
          EXPECT_EQ(monthly(1, 1, y, m), want) << y << "/" << m;
        }
    } else {
      for (int y = 1; y <= 4; ++y) {
        const int year = 2000 + y + (y >= c.first_shifted ? 1 : 0);
        EXPECT_EQ(yearly(1, 1, y), creek_value(year, 1)) << y;
      }
    }
  }
}

// A first year at the top of the integer range is still a year the files can give.
TEST_F(RecordFiles, AFirstYearAtTheEndOfTheIntegerRangeIsRead) {
  std::string month_record = "   1 2147483647";
  std::string year_record = "2147483647";
  for (int k = 1; k <= 18; ++k) {
    month_record += " " + std::to_string(k);
    year_record += " " + std::to_string(k);
  }
  const std::string titles = join_lines({town.begin(), town.begin() + 6});
  s->calendar_year = 2147483647;
  read(Kind::monthly, "top.mon", titles + month_record + "\n", 1);
  read(Kind::yearly, "top.yr", titles + year_record + "\n", 1);
  EXPECT_EQ(monthly(18, 1, 1, 1), 18.0f);
  EXPECT_EQ(yearly(18, 1, 1), 18.0f);
  const std::string said = input_std();
  EXPECT_NE(said.find("top.mon: the monthly records end before February 2147483647"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("top.yr: the yearly records end before 2147483648"), std::string::npos)
      << said;
}

TEST_F(RecordFiles, YearlyRecordsFillTheirFileFromTheFirstSimulatedYear) {
  ASSERT_EQ(creek.size(), 6u + 9u);
  read(Kind::yearly, "creek.yr", join_lines(creek), 2);
  for (int y = 1; y <= 4; ++y)
    for (int k = 1; k <= 18; ++k) {
      EXPECT_EQ(yearly(k, 2, y), creek_value(2000 + y, k)) << "load " << k << " year index " << y;
      EXPECT_EQ(yearly(k, 1, y), 0.0f);
    }
}

TEST_F(RecordFiles, ConstantLoadsAreReadOverSeveralLinesAsWritten) {
  read(Kind::constant, "dairy.cst", join_lines(dairy), 2);
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(constant(k, 2), 1.5f * static_cast<float>(k)) << k;
    EXPECT_EQ(constant(k, 1), 0.0f) << k;
  }
}

TEST_F(RecordFiles, InputUncertaintyRunsScaleEachConstantLoadByItsPercentTerms) {
  struct Case {
    float term1, term2;  // percent
    float load2;         // expected load 2 (read as 3.0)
  };
  // With draw mode 0 the drawn factor is 0, so only the first term acts.
  const Case cases[] = {
      {10.0f, 0.0f, 3.3f}, {0.0f, 50.0f, 3.0f}, {-50.0f, 80.0f, 1.5f}, {0.0f, 0.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.term1) + "% and " + std::to_string(c.term2) + "%");
    s->cal_method = 9;
    s->reccnst_pert.allocate(s->max_reccnst_inputs, 18, 2);
    s->cal_pert_mode.allocate(7);
    for (int k = 1; k <= 18; ++k) {
      s->reccnst_pert(1, k, 1) = c.term1;
      s->reccnst_pert(1, k, 2) = c.term2;
    }
    read(Kind::constant, "dairy.cst", join_lines(dairy), 1);
    EXPECT_FLOAT_EQ(constant(2, 1), c.load2);
    EXPECT_FLOAT_EQ(constant(18, 1), c.load2 * 9.0f);
  }
  // Outside method 9 the terms are not applied.
  s->cal_method = 0;
  read(Kind::constant, "dairy.cst", join_lines(dairy), 1);
  EXPECT_EQ(constant(2, 1), 3.0f);
}

TEST_F(RecordFiles, BadRecordFilesStopTheRunNamingTheFileTheLineAndTheValue) {
  auto without = [](std::vector<std::string> lines, int line) {
    lines.erase(lines.begin() + (line - 1));
    return join_lines(lines);
  };
  auto replaced = [](std::vector<std::string> lines, int line, const std::string& from,
                     const std::string& to) {
    std::string& l = lines[static_cast<std::size_t>(line - 1)];
    l.replace(l.find(from), from.size(), to);
    return join_lines(lines);
  };
  const std::vector<std::string> town_1999_2000(town.begin(), town.begin() + town_line(12, 2000));
  struct Case {
    const char* what;
    Kind kind;
    const char* name;
    std::string text;
    integer n;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"no record of the first simulated year",
       Kind::monthly,
       "town.mon",
       join_lines(town_1999_2000),
       1,
       {"town.mon line " + std::to_string(town_line(1, 2001)) +
        ": expected a record of 2001, the first simulated year, found the end of the file"}},
      {"a value that is not a number",
       Kind::monthly,
       "town.mon",
       replaced(town, town_line(8, 2001), "1109.75", "11o9.75"),
       1,
       {"town.mon line " + std::to_string(town_line(8, 2001)),
        "the nitrite nitrogen, kg N per day (value 9 of the record)", "found \"11o9.75\""}},
      {"a load beyond 1e30 (more than the earth holds)",
       Kind::monthly,
       "town.mon",
       replaced(town, town_line(8, 2001), "1109.75", "-3.4e38"),
       1,
       {"town.mon line " + std::to_string(town_line(8, 2001)) +
        ": expected a value between 0 and 1e30 for the nitrite nitrogen, kg N per day (value 9 "
        "of the record), found \"-3.4e38\""}},
      {"a month that is not an integer",
       Kind::monthly,
       "town.mon",
       replaced(town, town_line(2, 2001), "   2  2001", " 2.0  2001"),
       1,
       {"town.mon line " + std::to_string(town_line(2, 2001)), "an integer for the month",
        "found \"2.0\""}},
      {"a record cut short by the end of the file",
       Kind::monthly,
       "town.mon",
       join_lines({town.begin(), town.begin() + town_line(4, 2001)}) + "   5  2001  1.0 2.0\n",
       1,
       {"town.mon line " + std::to_string(town_line(5, 2001) + 1), "value 5 of the record",
        "found the end of the file"}},
      {"five title lines only",
       Kind::monthly,
       "town.mon",
       join_lines({town.begin(), town.begin() + 5}),
       1,
       {"town.mon line 6", "title lines", "found the end of the file"}},
      {"a monthly file number beyond the recmon commands",
       Kind::monthly,
       "town.mon",
       join_lines(town),
       3,
       {"town.mon", "monthly record number 3 is outside 1 to 2"}},
      {"a yearly file without the first year",
       Kind::yearly,
       "creek.yr",
       join_lines({creek.begin(), creek.begin() + 10}),
       1,
       {"creek.yr line 11: expected a record of 2001"}},
      {"a yearly file number of 0",
       Kind::yearly,
       "creek.yr",
       join_lines(creek),
       0,
       {"creek.yr", "yearly record number 0 is outside 1 to 2"}},
      {"a constant file ending before its 18th value",
       Kind::constant,
       "dairy.cst",
       join_lines({dairy.begin(), dairy.begin() + 8}),
       1,
       {"dairy.cst line 9", "the persistent bacteria per day (value 14 of the record)",
        "found the end of the file"}},
      {"a constant value that is not a number",
       Kind::constant,
       "dairy.cst",
       replaced(dairy, 8, "16.5", "16.5.1"),
       1,
       {"dairy.cst line 8", "the chlorophyll-a, kg per day (value 11", "found \"16.5.1\""}},
      {"a constant load beyond 1e30",
       Kind::constant,
       "dairy.cst",
       replaced(dairy, 8, "16.5", "1e31"),
       1,
       {"dairy.cst line 8: expected a value between 0 and 1e30 for the chlorophyll-a, kg per day "
        "(value 11 of the record), found \"1e31\""}},
      {"a constant file of titles only",
       Kind::constant,
       "dairy.cst",
       join_lines({dairy.begin(), dairy.begin() + 6}),
       1,
       {"dairy.cst line 7", "the 18 daily loads", "found the end of the file"}},
      {"a constant file number beyond the reccnst commands",
       Kind::constant,
       "dairy.cst",
       join_lines(dairy),
       5,
       {"dairy.cst", "constant record number 5 is outside 1 to 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = error(c.kind, c.name, c.text, c.n);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line: " << message;
    for (const std::string& part : c.said)
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

// A perturbed load keeps to the range of a load read: a sediment of 1e30 raised by 50 %, a
// water of 8.64e10 m3 (1e6 m3/s) raised by 50 %, or 1.5 lowered by 150 %, stops the run. So
// does the water at its bound raised by 5e-6 %, 8.64e10 x (1 + 5e-8) = 86400004320 m3, which
// rounds to the real above the bound, 86400008192; the message names the real refused (seven
// digits of the product named the bound itself, 8.64e+10), as it names 1e30 raised by 50 %, a
// real of 1.5000001e30.
TEST_F(RecordFiles, PerturbedConstantLoadsOutsideTheRangeOfALoadStopTheRun) {
  s->cal_method = 9;
  s->reccnst_pert.allocate(s->max_reccnst_inputs, 18, 2);
  s->cal_pert_mode.allocate(7);
  std::vector<std::string> big = dairy;
  big[6] = "1.5 1e30 4.5 6 7.5 9 10.5";
  s->reccnst_pert(1, 2, 1) = 50.0f;
  EXPECT_EQ(error(Kind::constant, "dairy.cst", join_lines(big)),
            "dairy.cst: the perturbed value of the sediment, t per day is 1.5000001e+30; a load "
            "lies between 0 and 1e30");
  s->reccnst_pert(1, 2, 1) = 0.0f;
  big[6] = "8.64e10 3 4.5 6 7.5 9 10.5";
  s->reccnst_pert(1, 1, 1) = 50.0f;
  EXPECT_EQ(error(Kind::constant, "dairy.cst", join_lines(big)),
            "dairy.cst: the perturbed value of the water, m3 per day is 1.296e+11; a load lies "
            "between 0 and 8.64e10 m3 (1e6 m3/s over the day)");
  s->reccnst_pert(1, 1, 1) = 5e-6f;
  EXPECT_EQ(error(Kind::constant, "dairy.cst", join_lines(big)),
            "dairy.cst: the perturbed value of the water, m3 per day is 86400008192; a load lies "
            "between 0 and 8.64e10 m3 (1e6 m3/s over the day)");
  s->reccnst_pert(1, 1, 1) = -150.0f;
  EXPECT_EQ(error(Kind::constant, "dairy.cst", join_lines(dairy)),
            "dairy.cst: the perturbed value of the water, m3 per day is -0.75; a load lies "
            "between 0 and 8.64e10 m3 (1e6 m3/s over the day)");
}

}  // namespace
}  // namespace vorn
