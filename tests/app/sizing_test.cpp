// The sizing pass on small basins whose counts are worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sizing.hpp"
#include "platform/fatal.hpp"
#include "tests/support/basin_fixture.hpp"

namespace vorn {
namespace {

using namespace vorn::testing;

// Databases: plants 1, 2 and 10 (5 lines each); urban 1 and 3 (2 lines each);
// fertilisers 1 to 4; pesticides 1 to 6; tillage 1 and 12.
void write_databases(const TempBasinDir& dir) {
  std::string crop;
  for (int n : {1, 2, 10}) crop += std::to_string(n) + " CORN 1\n2\n3\n4\n5\n";
  dir.write("crop.dat", crop);
  dir.write("urban.dat", "  1 URHD\n second line\n  3 URML\n second line\n");
  dir.write("fert.dat", "   1 Elemental N\n   2 P\n   3 K\n   4 Manure\n");
  std::string pest;
  for (int n = 1; n <= 6; ++n) pest += "  " + std::to_string(n) + " pesticide\n";
  dir.write("pest.dat", pest);
  dir.write("till.dat", "   1 plow\n  12 disk\n");
}

// One HRU with a two-layer soil, one rotation year with one planting and no chemicals.
HruFiles plain_hru(const TempBasinDir& dir, const std::string& stem) {
  // All five names go into the subbasin file, but only the soil, management and chemical files are
  // written below. The pass therefore has to size an HRU without its .hru and .gw files.
  HruFiles h{stem + ".hru", stem + ".mgt", stem + ".sol", stem + ".chm", stem + ".gw"};
  dir.write(h.sol, sol_text({"300.00", "1000.00"}));
  // The operation line with code 0 closes the rotation year, so a management file needs one for
  // each year it announces.
  dir.write(h.mgt, mgt_text("1", {op_line(1, 0), op_line(5), op_line(0)}));
  dir.write(h.chm, chm_text({}));
  return h;
}

// The two inputs that differ from test to test: the settings for file.cio and the full text of
// basin.fig.
struct Basin {
  CioSpec cio;
  std::string fig;
};

// Writes the two control files and runs the pass on them. The databases, and any subbasin and HRU
// files that the figure names, must be written first. A FatalError is not caught here, so it fails
// the calling test.
ModelState& size_basin(ModelState& s, const TempBasinDir& dir, const Basin& b) {
  dir.write("file.cio", cio_text(b.cio));
  dir.write("basin.fig", b.fig);
  getallo(s);
  return s;
}

// With no subbasin and no location in use, the counts show their floors: mostly 1, but 0 for
// autocal inputs and 2 for hydrograph storage and soil layers. The end line itself takes the one
// command line.
TEST(SizingPass, OnlyTheEndLineGivesTheMinimumCounts) {
  TempBasinDir dir;
  write_databases(dir);
  ModelState s;
  size_basin(s, dir, {CioSpec{}, command_line("finish", 0, 0)});
  EXPECT_EQ(s.max_subbasins, 1);
  EXPECT_EQ(s.max_reaches, 1);
  EXPECT_EQ(s.max_hrus, 1);
  EXPECT_EQ(s.max_reservoirs, 1);
  EXPECT_EQ(s.max_rechour_inputs, 1);
  EXPECT_EQ(s.max_recmon_inputs, 1);
  EXPECT_EQ(s.max_recyear_inputs, 1);
  EXPECT_EQ(s.max_recday_inputs, 1);
  EXPECT_EQ(s.max_reccnst_inputs, 1);
  EXPECT_EQ(s.max_autocal_inputs, 0);
  EXPECT_EQ(s.max_hyd_storage, 2);
  EXPECT_EQ(s.max_command_lines, 1);
  EXPECT_EQ(s.max_soil_layers, 2);
  EXPECT_EQ(s.max_rotation_years, 1);
  EXPECT_EQ(s.max_crops_per_year, 1);
  EXPECT_EQ(s.max_ops_per_year, 1);
  EXPECT_EQ(s.max_grazings_per_year, 1);
  EXPECT_EQ(s.max_harvests_per_year, 1);
  EXPECT_EQ(s.max_pesticides_used, 1);
  // Databases: largest number of complete records.
  EXPECT_EQ(s.max_crop_db, 10);
  EXPECT_EQ(s.max_urban_db, 3);
  EXPECT_EQ(s.max_fertilizer_db, 4);
  EXPECT_EQ(s.max_pesticide_db, 6);
  EXPECT_EQ(s.max_tillage_db, 12);
  // The flag array is sized from the pesticide database, whose highest number is 6, and not from
  // the pesticides in use.
  EXPECT_EQ(s.pest_in_use.extent(), 6);
  // The run title comes from lines 3 to 5 in fields of 4 characters.
  EXPECT_EQ(s.run_title[0].view(), "Test");
  // The second field starts with the blank after "Test", so blanks inside the title have to be
  // kept.
  EXPECT_EQ(s.run_title[1].view(), " bas");
}

// Subbasins and reaches come out one above their commands: three subbasin lines give 4 and one
// route line gives 2. HRUs are the plain sum over the subbasin files, 4 + 0 + 7 = 11.
TEST(SizingPass, CommandsCountSubbasinsHrusLocationsAndLines) {
  TempBasinDir dir;
  write_databases(dir);
  // The same files serve all eleven HRU lines. An HRU is counted for each line that lists it, not
  // for each distinct file.
  const HruFiles h = plain_hru(dir, "a");
  dir.write("s1.sub", sub_text("4", {}, {h, h, h, h}));
  dir.write("s2.sub", sub_text("0", {}, {}));
  dir.write("s3.sub", sub_text("7", {}, {h, h, h, h, h, h, h}));
  std::string fig;
  // The figure has the name in capitals while the file on disk is in lower case, so the name must
  // be matched without regard to case.
  fig += command_line("subbasin", 1, 1, 1) + name_line("S1.SUB");
  fig += command_line("subbasin", 1, 2, 2) + name_line("s2.sub");
  fig += "* a comment line between commands\n";
  fig += command_line("subbasin", 1, 3, 3) + name_line("s3.sub");
  fig += command_line("route", 2, 4, 1, 1) + name_line("1.rte");
  // Location 12 is the largest in the figure although later commands have smaller ones, so the
  // pass has to keep a maximum and not the last location read.
  fig += command_line("save", 9, 12, 4) + name_line("out1.dat");
  // This file name begins with a star, as the comment line above does, yet it belongs to the
  // saveconc command. The autocal command after it must still be counted.
  fig += command_line("saveconc", 14, 5, 4) + name_line("*starred.dat");
  fig += command_line("autocal", 16, 6, 4) + name_line("cal1.dat");
  fig += command_line("transfer", 4, 0, 1, 2);
  fig += command_line("transfer", 4, 0, 2, 3);
  fig += command_line("reservoir", 3, 7, 1) + name_line("1.res");
  fig += command_line("rechour", 6, 8, 1) + name_line("h.dat");
  fig += command_line("recmon", 7, 9, 1) + name_line("m.dat");
  fig += command_line("recmon", 7, 10, 2) + name_line("m2.dat");
  fig += command_line("recyear", 8, 11, 1) + name_line("y.dat");
  fig += command_line("recday", 10, 3, 1) + name_line("d.dat");
  fig += command_line("reccnst", 11, 3, 1) + name_line("c.dat");
  // A code the pass does not know still takes a place in the command table, and no name line
  // follows it.
  fig += command_line("unknown", 42, 3);
  fig += command_line("finish", 0, 0);
  ModelState s;
  size_basin(s, dir, {CioSpec{}, fig});
  EXPECT_EQ(s.max_subbasins, 4);
  EXPECT_EQ(s.max_hrus, 11);
  EXPECT_EQ(s.max_reaches, 2);
  EXPECT_EQ(s.max_reservoirs, 1);
  EXPECT_EQ(s.max_rechour_inputs, 1);
  EXPECT_EQ(s.max_recmon_inputs, 2);
  EXPECT_EQ(s.max_recyear_inputs, 1);
  EXPECT_EQ(s.max_recday_inputs, 1);
  EXPECT_EQ(s.max_reccnst_inputs, 1);
  EXPECT_EQ(s.max_autocal_inputs, 1);
  // Largest location 12, two save commands, one autocal: 2 + 12 + 1 + 1.
  EXPECT_EQ(s.max_hyd_storage, 16);
  // 18 command lines (comments excluded): the two transfers need table entries too.
  EXPECT_EQ(s.max_command_lines, 18);
  EXPECT_EQ(s.command_table_size(), 18);
}

// The step count is 1440 divided by the step in whole numbers, plus one: 60 gives 24 + 1 = 25, 7
// gives 205 + 1 = 206, and 2000 gives 0 + 1 = 1. A step of zero or less counts as a whole day, 1 +
// 1 = 2. Years are the number read plus two, with a negative number taken as zero, so -3 gives 2.
TEST(SizingPass, TimeStepsYearsAndGauges) {
  struct Case {
    int step, years, expected_steps, expected_years;
  } cases[] = {
      {60, 10, 25, 12}, {7, 1, 206, 3}, {1440, 0, 2, 2}, {2000, 1, 1, 3},
      {0, 1, 2, 3},     {-5, -3, 2, 2},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    Basin b{CioSpec{}, command_line("finish", 0, 0)};
    b.cio.step_minutes = c.step;
    b.cio.years = c.years;
    ModelState s;
    size_basin(s, dir, b);
    EXPECT_EQ(s.max_steps_per_day, c.expected_steps) << "step " << c.step;
    EXPECT_EQ(s.max_years, c.expected_years) << "years " << c.years;
  }
}

TEST(SizingPass, GaugeTablesHoldTheTotalsAfterTheirDefaults) {
  struct Case {
    CioSpec cio;
    int expected;
  };
  std::vector<Case> cases;
  // All file and gauge numbers for rain and temperature start from zero, so each case below
  // depends only on the fields it sets. Left like this, the table still gets one gauge.
  CioSpec zero;
  zero.precip_files = zero.precip_gauges = zero.precip_per_file = 0;
  zero.temp_files = zero.temp_gauges = zero.temp_per_file = 0;
  cases.push_back({zero, 1});
  CioSpec two_files = zero;  // 2 files, 10 gauges per file by default
  two_files.precip_files = 2;
  cases.push_back({two_files, 20});
  // Rain needs 1 x 2 = 2 gauges and temperature 3 x 5 = 15, and the larger product sizes the
  // table.
  CioSpec temp = zero;  // 3 temperature files of 5 gauges
  temp.precip_files = 1;
  temp.precip_per_file = 2;
  temp.temp_files = 3;
  temp.temp_per_file = 5;
  cases.push_back({temp, 15});
  CioSpec as_read = zero;  // totals given: the largest of the five wins
  as_read.precip_gauges = 4;
  as_read.temp_gauges = 3;
  as_read.wind = 7;
  cases.push_back({as_read, 7});
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    ModelState s;
    size_basin(s, dir, {c.cio, command_line("finish", 0, 0)});
    EXPECT_EQ(s.max_climate_gauges, c.expected);
    // The defaults may enlarge the table but must not alter the stored total: with two files the
    // table holds 20 gauges while the total stays 0.
    EXPECT_EQ(s.precip_gauge_count, c.cio.precip_gauges) << "the total is kept as read";
  }
}

TEST(SizingPass, SoilLayerCounts) {
  struct Case {
    std::vector<std::string> depths;
    int expected_max_layers;
  } cases[] = {
      {{"300.00", "600.00", "0.00"}, 4},
      {{"0.00", "300.00"}, 2},
      {{"30000", "60000"}, 4},  // implied decimals: 300.00 and 600.00
      {{"10.", "0.001", "500."}, 3},
      {std::vector<std::string>(25, "100.5"), 27},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    HruFiles h = plain_hru(dir, "a");
    // This replaces the two-layer soil that plain_hru has just written, so it must come after that
    // call.
    dir.write(h.sol, sol_text(c.depths));
    dir.write("s1.sub", sub_text("1", {}, {h}));
    ModelState s;
    size_basin(s, dir,
               {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                               command_line("finish", 0, 0)});
    EXPECT_EQ(s.max_soil_layers, c.expected_max_layers) << c.depths.front();
  }
}

// Each yearly maximum is the busiest year's count plus one: crops 3 + 1, harvests 5 + 1, grazings
// 2 + 1. Operations come to 5 + 1 from the five records of code 15, although the second year has
// nine operation lines before its end.
TEST(SizingPass, ManagementSlotsAndPesticideFlags) {
  TempBasinDir dir;
  write_databases(dir);
  HruFiles a = plain_hru(dir, "a");
  // Year 1: two plantings and one kill (crops 3), pesticide 3, one with number 0.
  // Year 2: five continuous pesticide records of pesticide 2 (operations 5, harvests 5),
  // two grazings, a code above 16 and a pesticide beyond the database.
  dir.write(a.mgt, mgt_text("2", {op_line(1, 1), op_line(1, 2), op_line(8), op_line(4, 3),
                                  op_line(4, 0), op_line(0), op_line(15, 2), op_line(15, 2),
                                  op_line(15, 2), op_line(15, 2), op_line(15, 2), op_line(9),
                                  op_line(9), op_line(17), op_line(4, 99), op_line(0)}));
  HruFiles b = plain_hru(dir, "b");
  dir.write(b.mgt, mgt_text("0", {}));  // no rotation year: no operation line is read
  HruFiles c = plain_hru(dir, "c");
  // Only the first line marks a pesticide, number 5. The text, the empty line, the zero and the
  // 1.5 neither set a flag nor stop the run; in particular 1.5 does not count as pesticide 1.
  dir.write(c.chm, chm_text({"5 0.0 0.0", "not a number", "", "0 1.0", "1.5 2.0"}));
  HruFiles d = plain_hru(dir, "d");
  // A chemical file that ends early is accepted and marks nothing.
  dir.write(d.chm, "short file\nwith few lines\n");
  dir.write("s1.sub", sub_text("4", {}, {a, b, c, d}));
  ModelState s;
  size_basin(s, dir,
             {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                             command_line("finish", 0, 0)});
  EXPECT_EQ(s.max_rotation_years, 3);
  EXPECT_EQ(s.max_crops_per_year, 4);
  EXPECT_EQ(s.max_ops_per_year, 6);
  EXPECT_EQ(s.max_harvests_per_year, 6);
  EXPECT_EQ(s.max_grazings_per_year, 3);
  // Pesticide 3 comes from operation code 4, 2 from code 15 and 5 from the chemical file. Numbers
  // 0 and 99 fall outside the database and leave no flag. Three flags plus one give the 4 below.
  const int expected_flags[] = {0, 1, 1, 0, 1, 0};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.pest_in_use(k), expected_flags[k - 1]) << k;
  EXPECT_EQ(s.max_pesticides_used, 4);
}

// The HRU total is the larger of the count in the file and the number of used special slots: 3
// against 1 gives 3, and 0 against 2 gives 2.
TEST(SizingPass, SpecialHruSlotsAndCounts) {
  struct Case {
    std::string count;
    int specials;
    int regular;
    int expected_hrus;
  } cases[] = {
      {"3", 1, 2, 3},   // a used slot counts as one of the subbasin's HRUs
      {"2", 0, 2, 2},   // empty slots open nothing and take no HRU line
      {"-3", 1, 0, 1},  // a count below the used slots never shrinks the total
      {"0", 2, 0, 2},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    const HruFiles h = plain_hru(dir, "a");
    dir.write("s1.sub", sub_text(c.count, std::vector<HruFiles>(c.specials, h),
                                 std::vector<HruFiles>(c.regular, h)));
    ModelState s;
    size_basin(s, dir,
               {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                               command_line("finish", 0, 0)});
    EXPECT_EQ(s.max_hrus, c.expected_hrus) << "count " << c.count;
  }
}

// A record counts only when all its lines are there. In the urban case the line starting with 5 is
// the second line of record 2, so the answer is 2. In the tillage case the blanks inside the
// four-character field " 1 5" are ignored, which makes 15.
TEST(SizingPass, DatabaseEdgeCases) {
  struct Case {
    std::string file, text;
    int Dimensions::*count;
    int expected;
  } cases[] = {
      {"crop.dat", "", &Dimensions::max_crop_db, 1},
      {"crop.dat", "3\n1\n2\n3\n4\n7\n1\n2\n", &Dimensions::max_crop_db, 3},  // cut short
      {"crop.dat", "\n4\n1\n2\n3\n4\n", &Dimensions::max_crop_db, 4},  // blank line passed over
      {"urban.dat", "  2 URHD\n  5 URML\n", &Dimensions::max_urban_db, 2},
      {"fert.dat", "abcd\n   7 x\n    \n", &Dimensions::max_fertilizer_db, 7},
      {"till.dat", " 1 5 plow\n", &Dimensions::max_tillage_db, 15},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    // Replaces one database and leaves the other four valid, so the count under test depends on
    // this text alone.
    dir.write(c.file, c.text);
    ModelState s;
    size_basin(s, dir, {CioSpec{}, command_line("finish", 0, 0)});
    EXPECT_EQ(s.*c.count, c.expected) << c.file << ": " << c.text;
  }
}

// The pass must clear its totals and flags before counting. If it added to them, the single
// autocal command would stand at 4 after the first run and three repeats.
TEST(SizingPass, RerunGivesTheSameCountsAndFlags) {
  TempBasinDir dir;
  write_databases(dir);
  HruFiles a = plain_hru(dir, "a");
  dir.write(a.mgt, mgt_text("1", {op_line(4, 2), op_line(0)}));
  dir.write("s1.sub", sub_text("1", {}, {a}));
  ModelState s;
  size_basin(s, dir,
             {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                             command_line("autocal", 16, 3, 1) + name_line("c.out") +
                             command_line("finish", 0, 0)});
  // Copies just the Dimensions part of the state, as a snapshot that the repeated passes cannot
  // change.
  const Dimensions first = s;
  for (int k = 0; k < 3; ++k) getallo2(s);
  EXPECT_EQ(s.max_hyd_storage, first.max_hyd_storage);
  EXPECT_EQ(s.max_autocal_inputs, 1);
  EXPECT_EQ(s.max_hrus, first.max_hrus);
  EXPECT_EQ(s.max_pesticides_used, first.max_pesticides_used);
  EXPECT_EQ(s.pest_in_use(2), 1);
  EXPECT_EQ(s.pest_in_use(1), 0);
}

// Errors name the file and the line, and what was expected there.
TEST(SizingPass, BadInputStopsWithTheFileAndLine) {
  struct Case {
    std::string what;
    std::string fig;
    std::string cio_years;
    std::string expected_in_message;
  } cases[] = {
      {"missing subbasin file", command_line("subbasin", 1, 1, 1) + name_line("nosuch.sub"),
       "2", "nosuch.sub"},
      {"no end line", command_line("route", 2, 2, 1, 1) + name_line("1.rte"), "2",
       "basin.fig line 3"},
      {"absurd location", command_line("finish", 0, 999999), "2", "999999"},
      {"absurd years", command_line("finish", 0, 0), "1000000", "file.cio line 8"},
      {"years not a number", command_line("finish", 0, 0), "ten", "file.cio line 8"},
      {"code not a number", "          abc\n", "2", "basin.fig line 1"},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    std::string cio = cio_text(CioSpec{});
    // The years are replaced in the finished text because a value such as "ten" does not fit the
    // numeric field of CioSpec. If the marker is missing, replace throws std::out_of_range, so a
    // changed layout cannot pass unnoticed.
    cio.replace(cio.find("2    | NBYR"), 1, c.cio_years);
    dir.write("file.cio", cio);
    dir.write("basin.fig", c.fig);
    ModelState s;
    try {
      getallo(s);
      // Reached only when the pass accepts the bad input; without it such a case would pass
      // silently.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FatalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected_in_message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// The directory is left empty, without even the databases, so the message must name file.cio and
// not one of the other absent files.
TEST(SizingPass, MissingFileCioIsReported) {
  TempBasinDir dir;
  ModelState s;
  try {
    getallo(s);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("file.cio"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir.path() / "file.cio")) << "a missing input file is never created";
}

}  // namespace
}  // namespace vorn
