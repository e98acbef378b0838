// The sizing pass on small basins whose counts are worked out by hand.
#include "input/sizing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/fatal.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/fatal_message.hpp"
#include "tests/support/input_std.hpp"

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
  HruFiles h{stem + ".hru", stem + ".mgt", stem + ".sol", stem + ".chm", stem + ".gw"};
  dir.write(h.sol, sol_text({"300.00", "1000.00"}));
  dir.write(h.mgt, mgt_text("1", {op_line(1, 0), op_line(5), op_line(0)}));
  dir.write(h.chm, chm_text({}));
  return h;
}

struct Basin {
  CioSpec cio;
  std::string fig;
};

ModelState& size_basin(ModelState& s, const TempBasinDir& dir, const Basin& b) {
  dir.write("file.cio", cio_text(b.cio));
  dir.write("basin.fig", b.fig);
  getallo(s);
  return s;
}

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
  EXPECT_EQ(s.pest_in_use.extent(), 6);
  // The run title comes from lines 3 to 5 in fields of 4 characters.
  EXPECT_EQ(s.run_title[0].view(), "Test");
  EXPECT_EQ(s.run_title[1].view(), " bas");
}

TEST(SizingPass, CommandsCountSubbasinsHrusLocationsAndLines) {
  TempBasinDir dir;
  write_databases(dir);
  const HruFiles h = plain_hru(dir, "a");
  dir.write("s1.sub", sub_text("4", {}, {h, h, h, h}));
  dir.write("s2.sub", sub_text("0", {}, {}));
  dir.write("s3.sub", sub_text("7", {}, {h, h, h, h, h, h, h}));
  std::string fig;
  fig += command_line("subbasin", 1, 1, 1) + name_line("S1.SUB");
  fig += command_line("subbasin", 1, 2, 2) + name_line("s2.sub");
  fig += "* a comment line between commands\n";
  fig += command_line("negative", -3, 2);  // the reader goes on past it, so the count does
  fig += command_line("subbasin", 1, 3, 3) + name_line("s3.sub");
  fig += command_line("route", 2, 4, 1, 1) + name_line("1.rte");
  fig += command_line("save", 9, 12, 4) + name_line("out1.dat");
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
  // 19 command lines (comments excluded): the transfers need table entries too.
  EXPECT_EQ(s.max_command_lines, 19);
  EXPECT_EQ(s.command_table_size(), 19);
}

TEST(SizingPass, TimeStepsYearsAndGauges) {
  struct Case {
    int step, years, expected_steps, expected_years;
  } cases[] = {
      {60, 10, 25, 12}, {7, 1, 206, 3}, {1440, 0, 2, 2},
      {2000, 1, 1, 3},  {0, 1, 2, 3},   {-5, -3, 2, 2},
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
  CioSpec zero;
  zero.precip_files = zero.precip_gauges = zero.precip_per_file = 0;
  zero.temp_files = zero.temp_gauges = zero.temp_per_file = 0;
  cases.push_back({zero, 1});
  CioSpec two_files = zero;  // 2 files, 10 gauges per file by default
  two_files.precip_files = 2;
  cases.push_back({two_files, 20});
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
    EXPECT_EQ(s.precip_gauge_count, c.cio.precip_gauges) << "the total is kept as read";
  }
}

TEST(SizingPass, SoilLayerCounts) {
  struct Case {
    std::vector<std::string> depths;
    int expected_max_layers;
  } cases[] = {
      {{"300.00", "600.00", "0.00"}, 4},            // two layers before the first 0
      {{"0.00", "300.00"}, 2},                      // no layer
      {{"30000", "60000"}, 4},                      // implied decimals: 300.00 and 600.00
      {{"10.", "0.001", "500."}, 3},                // 0.001 ends the layers
      {std::vector<std::string>(25, "100.5"), 27},  // all 25 fields
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    HruFiles h = plain_hru(dir, "a");
    dir.write(h.sol, sol_text(c.depths));
    dir.write("s1.sub", sub_text("1", {}, {h}));
    ModelState s;
    size_basin(s, dir,
               {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                               command_line("finish", 0, 0)});
    EXPECT_EQ(s.max_soil_layers, c.expected_max_layers) << c.depths.front();
  }
}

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
  dir.write(c.chm, chm_text({"5 0.0 0.0", "not a number", "", "0 1.0", "1.5 2.0"}));
  HruFiles d = plain_hru(dir, "d");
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
  const int expected_flags[] = {0, 1, 1, 0, 1, 0};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.pest_in_use(k), expected_flags[k - 1]) << k;
  EXPECT_EQ(s.max_pesticides_used, 4);
}

// Two HRUs whose management files give every operation kind a different slot count.
// HRU a, year 1: a planting and its harvest and kill, one irrigation, fertilisations with
// fertiliser 1, none (0) and 2, two tillages, one auto-irrigation, an automatic fertilisation
// without a fertiliser, three pothole records and a code 16; year 2: two plantings, a
// fertilisation, two pesticides, a sweeping, two continuous fertilisations, three continuous
// pesticides and two automatic fertilisations. HRU b: four tillages and three irrigations.
Basin operation_kinds_basin(const TempBasinDir& dir, int second_fertiliser = 0) {
  write_databases(dir);
  HruFiles a = plain_hru(dir, "a");
  dir.write(
      a.mgt,
      mgt_text("2", {op_line(1, 1),  op_line(2),     op_line(3, 1),  op_line(3, second_fertiliser),
                     op_line(3, 2),  op_line(6, 1),  op_line(6, 12), op_line(10, 1),
                     op_line(11, 0), op_line(13),    op_line(13, 1), op_line(13),
                     op_line(16),    op_line(5),     op_line(0),     op_line(1, 1),
                     op_line(3, 4),  op_line(4, 1),  op_line(4, 2),  op_line(12),
                     op_line(14, 3), op_line(14, 3), op_line(15, 1), op_line(15, 1),
                     op_line(15, 2), op_line(11, 1), op_line(11, 1), op_line(1, 2),
                     op_line(0)}));
  HruFiles b = plain_hru(dir, "b");
  dir.write(b.mgt, mgt_text("1", {op_line(6, 1), op_line(6, 1), op_line(6, 12), op_line(6, 1),
                                  op_line(2), op_line(2), op_line(2), op_line(0)}));
  dir.write("s1.sub", sub_text("2", {}, {a, b}));
  return {CioSpec{},
          command_line("subbasin", 1, 1, 1) + name_line("s1.sub") + command_line("finish", 0, 0)};
}

TEST(SizingPass, EachOperationKindHasSlotsForItsOwnRecords) {
  TempBasinDir dir;
  const Basin basin = operation_kinds_basin(dir);
  ModelState s;
  size_basin(s, dir, basin);
  // Largest count of one code in one rotation year, plus 1. The operations count takes every
  // fertilisation record and the planting counter from 1: year 1 of a has 3 code-3 records,
  // HRU b 4 tillages, so 4 + 1.
  EXPECT_EQ(s.max_ops_per_year, 5);
  struct Case {
    int Dimensions::*count;
    int expected;
  } cases[] = {
      {&Dimensions::max_planting_slots, 3},   // 2 plantings in year 2 of a
      {&Dimensions::max_irr_slots, 4},        // 3 irrigations of b
      {&Dimensions::max_fert_slots, 3},       // 2 with a fertiliser in year 1 of a
      {&Dimensions::max_pest_slots, 3},       // 2 in year 2 of a
      {&Dimensions::max_till_slots, 5},       // 4 of b
      {&Dimensions::max_auto_irr_slots, 2},   // 1
      {&Dimensions::max_auto_fert_slots, 3},  // 2 in year 2 (the one of year 1 has none)
      {&Dimensions::max_sweep_slots, 2},      // 1
      {&Dimensions::max_pot_slots, 4},        // 3
      {&Dimensions::max_cfrt_slots, 3},       // 2
      {&Dimensions::max_cpst_slots, 4},       // 3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.*c.count, c.expected);
    EXPECT_LE(s.*c.count, s.max_ops_per_year);
  }
  // The recount before a rerun starts every count afresh and comes to the same values.
  const Dimensions first = s;
  for (int k = 0; k < 2; ++k) {
    getallo2(s);
    for (const Case& c : cases) EXPECT_EQ(s.*c.count, first.*c.count);
    EXPECT_EQ(s.max_ops_per_year, 5);
  }
}

// The management fixture of the reader's tests: 2 tillages and 2 auto-irrigations in its year
// 2, at most 1 record of every other kind that fills slots, a fertilisation without a
// fertiliser besides one with; 3 slots of those two kinds, 2 of the others.
TEST(SizingPass, SlotsOfEachKindForTheEveryOperationFixture) {
  TempBasinDir dir;
  write_databases(dir);
  HruFiles a = plain_hru(dir, "a");
  std::filesystem::copy_file(fixture_path("mgt", "every_op.mgt"), a.mgt,
                             std::filesystem::copy_options::overwrite_existing);
  dir.write("s1.sub", sub_text("1", {}, {a}));
  ModelState s;
  size_basin(s, dir,
             {CioSpec{}, command_line("subbasin", 1, 1, 1) + name_line("s1.sub") +
                             command_line("finish", 0, 0)});
  EXPECT_EQ(s.max_ops_per_year, 3);
  for (const OperationSlotCount& c : kOperationSlotCounts) {
    const bool two =
        c.count == &Dimensions::max_till_slots || c.count == &Dimensions::max_auto_irr_slots;
    EXPECT_EQ(s.*c.count, two ? 3 : 2) << c.name;
  }
}

// The slots of one kind can outgrow their start-up extent while the operations count stays:
// year 1 of a with a fertiliser on all three fertilisations needs 4 fertiliser slots.
TEST(SizingPass, RerunRefusesAnOperationKindThatOutgrewItsSlots) {
  TempBasinDir dir;
  const Basin basin = operation_kinds_basin(dir);
  ModelState s;
  size_basin(s, dir, basin);
  operation_kinds_basin(dir, 3);
  const std::string message = fatal_message([&] { getallo2(s); });
  EXPECT_NE(message.find("max_fert_slots = 4, beyond the 3"), std::string::npos) << message;
  EXPECT_EQ(s.max_ops_per_year, 5);
}

TEST(SizingPass, SpecialHruSlotsAndCounts) {
  struct Case {
    std::string count;
    int specials;
    int regular;
    int expected_hrus;
  } cases[] = {
      {"3", 1, 2, 3},            // a used slot counts as one of the subbasin's HRUs
      {"2", 0, 2, 2},            // empty slots open nothing and take no HRU line
      {"-3", 1, 0, 1},           // a count below the used slots never shrinks the total
      {"0", 2, 0, 2},            // both used slots count with a count of 0
      {"-2147483648", 1, 0, 1},  // the smallest count there is: no overflow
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
    dir.write(c.file, c.text);
    ModelState s;
    size_basin(s, dir, {CioSpec{}, command_line("finish", 0, 0)});
    EXPECT_EQ(s.*c.count, c.expected) << c.file << ": " << c.text;
  }
}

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
  const Dimensions first = s;
  for (int k = 0; k < 3; ++k) getallo2(s);
  EXPECT_EQ(s.max_hyd_storage, first.max_hyd_storage);
  EXPECT_EQ(s.max_autocal_inputs, 1);
  EXPECT_EQ(s.max_hrus, first.max_hrus);
  EXPECT_EQ(s.max_pesticides_used, first.max_pesticides_used);
  EXPECT_EQ(s.pest_in_use(2), 1);
  EXPECT_EQ(s.pest_in_use(1), 0);
}

std::string replace_line(const std::string& text, int line, const std::string& with) {
  std::size_t start = 0;
  for (int k = 1; k < line; ++k) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  return text.substr(0, start) + with + text.substr(end);
}
std::string insert_blank_line(const std::string& text, int before_line) {
  std::size_t start = 0;
  for (int k = 1; k < before_line; ++k) start = text.find('\n', start) + 1;
  return text.substr(0, start) + "\n" + text.substr(start);
}

// A basin of one subbasin with one HRU "a"; cases change one of its files.
std::vector<std::pair<std::string, std::string>> one_hru_basin(const TempBasinDir& dir) {
  write_databases(dir);
  const HruFiles a = plain_hru(dir, "a");
  return {{"file.cio", cio_text(CioSpec{})},
          {"basin.fig",
           command_line("subbasin", 1, 1, 1) + name_line("s1.sub") + command_line("finish", 0, 0)},
          {"s1.sub", sub_text("1", {}, {a})}};
}

// A blank line where a reader expects a free-format value holds no value: the reader takes
// it from the next line and every later line moves by one. The sizing pass must move with
// it, or it counts from the wrong lines.
TEST(SizingPass, BlankLinesMoveTheSizingPassAsTheyMoveTheReaders) {
  struct Case {
    std::string file;
    int before_line;
  } cases[] = {{"file.cio", 9}, {"file.cio", 17}, {"file.cio", 31}, {"s1.sub", 2},
               {"s1.sub", 35},  {"a.mgt", 2},     {"a.mgt", 27}};
  for (const Case& c : cases) {
    TempBasinDir dir;
    write_databases(dir);
    HruFiles a = plain_hru(dir, "a");
    std::map<std::string, std::string> files;
    CioSpec cio;
    cio.step_minutes = 30;
    cio.precip_gauges = 3;
    files["file.cio"] = cio_text(cio);
    files["basin.fig"] =
        command_line("subbasin", 1, 1, 1) + name_line("s1.sub") + command_line("finish", 0, 0);
    files["s1.sub"] = sub_text("2", {}, {a, a});
    files["a.mgt"] = mgt_text("2", {op_line(1), op_line(0), op_line(9), op_line(0)});
    files[c.file] = insert_blank_line(files[c.file], c.before_line);
    for (const auto& [name, text] : files) dir.write(name, text);
    ModelState s;
    try {
      getallo(s);
    } catch (const FatalError& e) {
      ADD_FAILURE() << c.file << " line " << c.before_line << ": " << e.what();
      continue;
    }
    EXPECT_EQ(s.max_steps_per_day, 49) << c.file << " line " << c.before_line;
    EXPECT_EQ(s.max_climate_gauges, 3) << c.file << " line " << c.before_line;
    EXPECT_EQ(s.max_crop_db, 10) << c.file << " line " << c.before_line;
    EXPECT_EQ(s.max_hrus, 2) << c.file << " line " << c.before_line;
    EXPECT_EQ(s.max_rotation_years, 3) << c.file << " line " << c.before_line;
    EXPECT_EQ(s.max_grazings_per_year, 2) << c.file << " line " << c.before_line;
  }
}

// Errors name the file and the line, and what was expected there.
TEST(SizingPass, BadInputStopsWithTheFileAndLine) {
  const std::string cio = cio_text(CioSpec{});
  CioSpec no_fig, no_pest, blank_urban;
  no_fig.fig = "NoSuch.fig";
  no_pest.pest = "nopest.dat";
  blank_urban.urban = "";
  const std::string op_prefix(16, ' ');
  auto hru_line = [](const std::string& mgt, const std::string& sol) {
    return sub_text("1", {}, {HruFiles{"a.hru", mgt, sol, "a.chm", "a.gw"}});
  };
  struct Case {
    std::string what;
    std::string file, text;
    std::vector<std::string> expected_in_message;
  } cases[] = {
      {"missing configuration file",
       "file.cio",
       cio_text(no_fig),
       {"file.cio line 7", "nosuch.fig", "does not exist"}},
      {"missing database", "file.cio", cio_text(no_pest), {"file.cio line 51", "nopest.dat"}},
      {"blank database name",
       "file.cio",
       cio_text(blank_urban),
       {"file.cio line 53, columns 1-13", "urban land-type database"}},
      {"years not a number",
       "file.cio",
       replace_line(cio, 8, "ten"),
       {"file.cio line 8", "\"ten\""}},
      {"absurd years", "file.cio", replace_line(cio, 8, "1000000"), {"file.cio line 8", "1000000"}},
      {"absurd gauge count",
       "file.cio",
       replace_line(cio, 19, "200000"),
       {"file.cio line 19", "200000"}},
      {"absurd gauge total from the files",
       "file.cio",
       replace_line(replace_line(replace_line(cio, 18, "20000"), 19, "0"), 20, "100"),
       {"file.cio line 18", "2000000 gauges"}},
      {"missing subbasin file",
       "basin.fig",
       command_line("subbasin", 1, 1, 1) + name_line("nosuch.sub"),
       {"basin.fig line 2", "nosuch.sub", "does not exist"}},
      {"no end line",
       "basin.fig",
       command_line("route", 2, 2, 1, 1) + name_line("1.rte"),
       {"basin.fig line 3", "end of the file"}},
      {"absurd location",
       "basin.fig",
       command_line("finish", 0, 999999),
       {"basin.fig line 1", "999999"}},
      {"code not a number", "basin.fig", "          abc\n", {"basin.fig line 1, columns 11-16"}},
      {"argument not a number",
       "basin.fig",
       pad("finish", 10) + "     0     0   abc\n",
       {"basin.fig line 1, columns 23-28"}},
      {"missing soil file",
       "s1.sub",
       hru_line("a.mgt", "nosuch.sol"),
       {"s1.sub line 62", "soil file", "nosuch.sol"}},
      {"missing management file",
       "s1.sub",
       hru_line("nosuch.mgt", "a.sol"),
       {"s1.sub line 62", "management file", "nosuch.mgt"}},
      {"blank soil name", "s1.sub", hru_line("a.mgt", ""), {"s1.sub line 62, columns 27-39"}},
      {"soil depth not a number", "a.sol", sol_text({"abc"}), {"a.sol line 8, columns 28-39"}},
      {"absurd rotation years", "a.mgt", mgt_text("5000", {}), {"a.mgt line 29", "5000"}},
      {"rotation year without its end record",
       "a.mgt",
       mgt_text("1", {op_line(1)}),
       {"a.mgt line 32", "end of the file"}},
      {"operation number not a number",
       "a.mgt",
       mgt_text("1", {op_prefix + " 1   ab\n", op_line(0)}),
       {"a.mgt line 31, columns 20-23"}},
  };
  for (const Case& c : cases) {
    TempBasinDir dir;
    for (const auto& [name, text] : one_hru_basin(dir)) dir.write(name, text);
    dir.write(c.file, c.text);
    ModelState s;
    try {
      getallo(s);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FatalError& e) {
      for (const std::string& part : c.expected_in_message)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
            << c.what << ": " << e.what();
    }
  }
}

// Reruns recount over the arrays of the start-up allocation: a basin that has grown since
// then has no room in them.
TEST(SizingPass, RerunRefusesABasinThatOutgrewTheStartUpSizes) {
  TempBasinDir dir;
  for (const auto& [name, text] : one_hru_basin(dir)) dir.write(name, text);
  ModelState s;
  getallo(s);
  const HruFiles a{"a.hru", "a.mgt", "a.sol", "a.chm", "a.gw"};
  dir.write("s1.sub", sub_text("2", {}, {a, a}));
  try {
    getallo2(s);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("max_hrus"), std::string::npos) << e.what();
  }
}

// The arrays keep the start-up sizes, so a rerun that shrinks the basin and a later one that
// grows it back to the start-up counts both fit: 3 simulated years, then 1, then 3 again.
TEST(SizingPass, RerunsAreCheckedAgainstTheStartUpSizesNotThePreviousRerun) {
  TempBasinDir dir;
  write_databases(dir);
  Basin b{CioSpec{}, command_line("finish", 0, 0)};
  b.cio.years = 3;
  ModelState s;
  size_basin(s, dir, b);
  EXPECT_EQ(s.max_years, 5);  // 3 years + 2
  for (int years : {1, 3}) {
    SCOPED_TRACE(years);
    b.cio.years = years;
    dir.write("file.cio", cio_text(b.cio));
    getallo2(s);
    EXPECT_EQ(s.max_years, years + 2);
  }
  // Beyond the start-up count: refused.
  b.cio.years = 4;
  dir.write("file.cio", cio_text(b.cio));
  try {
    getallo2(s);
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("max_years = 6, beyond the 5"), std::string::npos)
        << e.what();
  }
}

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
