// The atmospheric deposition file: rainfall ammonium and nitrate per subbasin, the basin's
// nitrate where the file gives none.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

class DepositionFile : public ::testing::Test {
 protected:
  void SetUp() override {
    s->subbasin_count = 3;        // the tables hold 4
    s->bsn_rain_no3_conc = 1.5f;  // from the basin file
  }
  // Writes text under name, names it as the last record of "file.cio" does, and reads it.
  void read(const std::string& text, const std::string& name = "atmodep.dat") {
    s->units.close(127);  // a unit holding the same file would keep its position
    dir.write("atmodep.dat", text);
    s->atmo_dep_file_name = name;
    readatmodep(*s);
  }
  void expect_subbasin(integer i, double nh4, double no3) {
    SCOPED_TRACE("subbasin " + std::to_string(i));
    testing::expect_values({{"sub_rain_nh4_conc", s->sub_rain_nh4_conc(i), nh4},
                            {"sub_rain_no3_conc", s->sub_rain_no3_conc(i), no3}});
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = testing::small_state();
  std::vector<std::string> lines = testing::fixture_lines("atmodep.dat");
};

TEST_F(DepositionFile, NoFileGivesEverySubbasinTheBasinNitrateAndNoAmmonium) {
  s->sub_rain_nh4_conc.fill(9.0f);
  s->sub_rain_no3_conc.fill(9.0f);
  testing::open_input_std(*s);
  readatmodep(*s);
  for (integer i = 1; i <= 4; ++i) expect_subbasin(i, 0.0, 1.5);
  EXPECT_FALSE(s->units.is_open(127));
  EXPECT_EQ(testing::input_std_text(*s), "");
}

TEST_F(DepositionFile, LinesAreTakenInSubbasinOrderAndMissingOnesTakeTheBasinValues) {
  testing::open_input_std(*s);
  read(testing::join_lines(lines));
  expect_subbasin(1, 0.25, 2.5);                // "2500" without a point: 3 implied decimals
  expect_subbasin(2, 0.1, 1.5);                 // nitrate 0: the basin's
  expect_subbasin(3, 0.0, 1.5);                 // the file ends before subbasin 3
  EXPECT_TRUE(s->units.is_open_for_read(127));  // left open
  // A short file is reported once, naming the first line missing (5 titles, 2 subbasins).
  EXPECT_EQ(testing::input_std_text(*s),
            " WARNING: atmodep.dat line 8: the file ends before this line, the line of subbasin 3 "
            "of 3; subbasins 3 to 3 take rainfall without ammonium and the basin's nitrate "
            "concentration\n");
}

TEST_F(DepositionFile, NameIsLowerCasedBeforeItIsOpened) {
  read(testing::join_lines(lines), "ATMODEP.DAT");
  EXPECT_EQ(s->atmo_dep_file_name.trimmed(), std::string_view("atmodep.dat"));
  expect_subbasin(1, 0.25, 2.5);
}

TEST_F(DepositionFile, NitrateBelowOneMillionthTakesTheBasinValue) {
  struct Case {
    const char* no3_field;
    double no3;
  };
  for (const Case& c : std::vector<Case>{{"0.000001", 0.000001},
                                         {"0.0000009", 1.5},
                                         {"-0.5", 1.5},
                                         {"", 1.5},
                                         {"0.0001", 0.0001}}) {
    SCOPED_TRACE(c.no3_field);
    std::vector<std::string> l(lines.begin(), lines.begin() + 5);
    l.push_back(testing::pad("first", 8) + testing::right("0.5", 10) +
                testing::right(c.no3_field, 10));
    read(testing::join_lines(l));
    expect_subbasin(1, 0.5, c.no3);
  }
}

// Rain carries a few mg N/l; beyond 1e5 mg N/l (a tenth of the water's own mass, the basin
// file's bound of its nitrate) the N that every rain adds to the soil overflows the run
// (exit 3 at 3.4e38) or fills the HRU and basin tables with asterisks (1e10), and a negative
// ammonium takes N from the soil. Such a line stops the run naming its columns and the value;
// 1e5 and 0 are kept (a nitrate below 0.000001 still takes the basin's). A field without a
// point has three implied decimals ("1e10" reads as 1e7).
TEST_F(DepositionFile, ConcentrationsBeyondAnyRainStopTheRunNamingTheColumns) {
  struct Case {
    const char* nh4;
    const char* no3;
    std::string message;  // empty: kept
    double nh4_kept;
    double no3_kept;
  };
  const std::vector<Case> cases = {
      {"3.4e38", "2.0",
       "atmodep.dat line 6, columns 9-18: the ammonium concentration of rainfall is 3.4e+38, "
       "outside 0 to 100000 mg N/l"},
      {"-1.0", "2.0",
       "atmodep.dat line 6, columns 9-18: the ammonium concentration of rainfall is -1, "
       "outside 0 to 100000 mg N/l"},
      {"100000.1", "2.0",
       "atmodep.dat line 6, columns 9-18: the ammonium concentration of rainfall is 100000.1, "
       "outside 0 to 100000 mg N/l"},
      {"0.5", "1.0e10",
       "atmodep.dat line 6, columns 19-28: the nitrate concentration of rainfall is 1e+10, "
       "outside 0 to 100000 mg N/l"},
      {"100000.0", "100000.0", "", 100000.0, 100000.0},
      {"0.0", "-3.4e38", "", 0.0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nh4) + " " + c.no3);
    std::vector<std::string> l(lines.begin(), lines.begin() + 5);
    l.push_back(testing::pad("first", 8) + testing::right(c.nh4, 10) + testing::right(c.no3, 10));
    if (c.message.empty()) {
      read(testing::join_lines(l));
      expect_subbasin(1, c.nh4_kept, c.no3_kept);
    } else {
      EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(l)); }), c.message);
    }
  }
}

TEST_F(DepositionFile, UnreadableFieldsTakeTheirFallbacksAndAreReported) {
  std::vector<std::string> l(lines.begin(), lines.begin() + 5);
  l.push_back(testing::pad("sub1", 8) + testing::right("abc", 10) + testing::right("3.0", 10));
  l.push_back(testing::pad("sub2", 8) + testing::right("0.2", 10) + testing::right("3..0", 10));
  l.push_back(testing::pad("sub3", 8) + testing::right("0.3", 10) + testing::right("4.0", 10));
  testing::open_input_std(*s);
  read(testing::join_lines(l));
  expect_subbasin(1, 0.0, 3.0);
  expect_subbasin(2, 0.2, 1.5);
  expect_subbasin(3, 0.3, 4.0);
  EXPECT_EQ(testing::input_std_text(*s),
            " WARNING: atmodep.dat line 6, columns 9-18: expected the ammonium "
            "concentration of rainfall, found \"       abc\"; 0 is used\n"
            " WARNING: atmodep.dat line 7, columns 19-28: expected the nitrate "
            "concentration of rainfall, found \"      3..0\"; the basin's concentration is "
            "used\n");
}

TEST_F(DepositionFile, MissingFileKeepsTheBasinValuesWithOneWarningNamingIt) {
  testing::open_input_std(*s);
  s->atmo_dep_file_name = "atmodeps.dat";
  readatmodep(*s);
  for (integer i = 1; i <= 4; ++i) expect_subbasin(i, 0.0, 1.5);
  const std::string warnings = testing::input_std_text(*s);
  EXPECT_EQ(testing::line_count(warnings), 1) << warnings;
  EXPECT_EQ(warnings.rfind(" WARNING: atmodeps.dat: cannot open", 0), 0u) << warnings;
  EXPECT_FALSE(s->units.is_open(127));
}

// The name stands on a line of file.cio: the messages about the file say which.
TEST_F(DepositionFile, MessagesNameTheLineOfFileCioThatNamesTheFile) {
  testing::open_input_std(*s);
  s->origins.atmo_dep_name_line = 75;
  s->atmo_dep_file_name = "atmodeps.dat";
  readatmodep(*s);
  const std::string warnings = testing::input_std_text(*s);
  EXPECT_EQ(warnings.rfind(" WARNING: atmodeps.dat, named on file.cio line 75: cannot open", 0), 0u)
      << warnings;

  s->origins.atmo_dep_name_line = 75;
  EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(lines, 4)); }),
            "atmodep.dat line 5, named on file.cio line 75: expected a title line of the "
            "deposition file, found the end of the file");
}

TEST_F(DepositionFile, FileWithoutItsFiveTitleLinesStopsTheRun) {
  EXPECT_EQ(testing::fatal_message([&] { read(testing::join_lines(lines, 4)); }),
            "atmodep.dat line 5: expected a title line of the deposition file, found the end "
            "of the file");
}

TEST_F(DepositionFile, SubbasinCountBeyondTheTablesIsAnInternalError) {
  s->subbasin_count = 5;
  EXPECT_THROW(read(testing::join_lines(lines)), std::logic_error);
}

}  // namespace
}  // namespace vorn
