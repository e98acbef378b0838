// The management reader: header settings and their defaults, the checks of what a file
// names, and the errors that stop the run naming the file and the line. The fixture files are
// tests/fixtures/mgt/every_op.mgt (two rotation years, every operation code) and growing.mgt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/sizing.hpp"
#include "input/readers.hpp"
#include "state/model_state.hpp"
#include "tests/input/mgt_support.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::TempBasinDir;
using testing::mgt::copy_mgt_fixture;
using testing::mgt::read_mgt;
using testing::mgt::read_mgt_file;
using testing::mgt::schedule_state;
using testing::subhru::edit_line;
using testing::subhru::expect_values;
using testing::subhru::Expected;
using testing::subhru::fatal_message;
using testing::subhru::input_std_text;

// A header line of every_op.mgt in its layout: the value, then the description.
std::string value_line(const std::string& value) {
  return std::string(16 - std::min<std::size_t>(16, value.size()), ' ') + value + "    | edited";
}

TEST(ManagementFile, HeaderDefaultsAndDerivedValues) {
  struct Case {
    std::string name;
    std::vector<std::pair<int, std::string>> lines;  // header line, value
    std::vector<std::pair<std::string, std::function<double(const ModelState&)>>> got;
    std::vector<double> expected;
  };
  constexpr integer h = 2;
  const std::vector<Case> cases = {
      {"defaults of values not given",
       {},
       {{"biomix", [](const ModelState& s) { return s.hru_biomix_eff(h); }},
        {"flow fraction", [](const ModelState& s) { return s.hru_irr_flow_frac(h); }},
        {"source", [](const ModelState& s) { return s.hru_irr_source(h); }},
        {"source number", [](const ModelState& s) { return s.hru_irr_source_id(h); }},
        {"drain time without drain", [](const ModelState& s) { return s.hru_drain_time(h); }},
        {"phu fraction", [](const ModelState& s) { return s.hru_phu_frac(h); }},
        {"management code", [](const ModelState& s) { return s.hru_mgt_code(h); }},
        {"cn2", [](const ModelState& s) { return s.hru_cn2(h); }},
        {"usle p", [](const ModelState& s) { return s.hru_usle_p(h); }}},
       {0.2, 1.0, 5, 2, 0, 0, 7, 80, 0.5}},
      {"line 4 of 0 still stores lines 6 to 8",
       {{6, "2.5"}, {7, "900.0"}, {8, "1234.0"}, {5, "1"}},
       {{"lai", [](const ModelState& s) { return s.hru_lai(h); }},
        {"biomass", [](const ModelState& s) { return s.hru_biomass(h); }},
        {"phu", [](const ModelState& s) { return s.sched_phu(1, 1, h); }},
        {"phu fraction", [](const ModelState& s) { return s.hru_phu_frac(h); }}},
       {2.5, 900, 1234, 0}},
      {"drain depth with time and lag 0",
       {{25, "1000.0"}},
       {{"time", [](const ModelState& s) { return s.hru_drain_time(h); }},
        {"lag", [](const ModelState& s) { return s.hru_drain_lag(h); }}},
       {24, 96}},
      {"drain times given are kept",
       {{25, "900.0"}, {26, "12.0"}, {27, "48.0"}},
       {{"time", [](const ModelState& s) { return s.hru_drain_time(h); }},
        {"lag", [](const ModelState& s) { return s.hru_drain_lag(h); }}},
       {12, 48}},
      // Filter strip of width w: bacteria pass 1 - (12 + 4.5 w) / 100 and trap 0.367 w^0.2967,
      // each held within 0..1, with w^0.2967 = exp(0.2967 ln w):
      //   w 0.5: 1 - 14.25/100 = 0.8575; exp(-0.205657) = 0.814112, trap 0.298779
      //   w 2:   1 - 21/100 = 0.79;      exp(0.205657) = 1.228332,  trap 0.450798
      //   w 10:  1 - 57/100 = 0.43;      exp(0.683177) = 1.980159,  trap 0.726718
      //   w 20:  1 - 102/100 < 0: 0;     exp(0.888834) = 2.432291,  trap 0.892651
      //   w 30:  1 - 147/100 < 0: 0;     exp(1.009135) = 2.743228,  trap 1.006765 > 1: 1
      {"filter strip 10 m (the fixture's)",
       {},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {0.43, 0.7267182}},
      {"filter strip 0.5 m",
       {{14, "0.5"}},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {0.8575, 0.2987793}},
      {"filter strip 2 m",
       {{14, "2.0"}},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {0.79, 0.4507977}},
      {"filter strip 20 m: no bacteria pass",
       {{14, "20.0"}},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {0, 0.8926509}},
      {"filter strip 30 m: no bacteria pass, every load trapped",
       {{14, "30.0"}},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {0, 1}},
      {"no filter strip",
       {{14, "0.0"}},
       {{"bacteria pass", [](const ModelState& s) { return s.hru_filter_bact_pass(h); }},
        {"trap", [](const ModelState& s) { return s.hru_filter_trap_eff(h); }}},
       {1, 0}},
      {"urban, impervious 0.2: partly connected blend",
       {{11, "70.0"}, {16, "1"}, {17, "1"}},
       {{"cn2", [](const ModelState& s) { return s.hru_cn2(h); }}},
       {74.2}},
      {"urban, impervious 0.5: full blend",
       {{11, "70.0"}, {16, "1"}, {17, "2"}},
       {{"cn2", [](const ModelState& s) { return s.hru_cn2(h); }}},
       {84}},
      {"urban method 2 without a type takes type 1",
       {{11, "70.0"}, {16, "2"}, {17, "0"}},
       {{"type", [](const ModelState& s) { return s.hru_urban_type(h); }},
        {"cn2", [](const ModelState& s) { return s.hru_cn2(h); }}},
       {1, 74.2}},
      {"irrigation from reach 2",
       {{19, "1"}, {20, "2"}},
       {{"source", [](const ModelState& s) { return s.hru_irr_source(h); }},
        {"number", [](const ModelState& s) { return s.hru_irr_source_id(h); }}},
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    for (const auto& [line, value] : c.lines) edit_line("every_op.mgt", line, value_line(value));
    auto s = schedule_state();
    s->urb_name(1) = "URHD";
    s->urb_imp_frac(1) = 0.2f;
    s->urb_conn_imp_frac(1) = 0.1f;
    s->urb_imp_cn2(1) = 98.0f;
    s->urb_name(2) = "UCOM";
    s->urb_imp_frac(2) = 0.5f;
    s->urb_conn_imp_frac(2) = 0.1f;
    s->urb_imp_cn2(2) = 98.0f;
    testing::subhru::open_input_std(*s);
    read_mgt_file(*s, "every_op.mgt", h);
    std::vector<Expected> values;
    for (std::size_t k = 0; k < c.got.size(); ++k)
      values.emplace_back(c.got[k].first, c.got[k].second(*s), c.expected[k]);
    expect_values(values);
  }
}

TEST(ManagementFile, FilterStripOfAnyWidthGivesFractionsWithoutOverflow) {
  // Widths up to the largest float: 4.5 w must not overflow on the way to a pass fraction.
  for (const char* width : {"1.0e30", "3.0e38"}) {
    SCOPED_TRACE(width);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    edit_line("every_op.mgt", 14, value_line(width));
    const testing::TrappedFlags flags;
    auto s = read_mgt("every_op.mgt");
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_EQ(s->hru_filter_bact_pass(2), 0.0f);
    EXPECT_EQ(s->hru_filter_trap_eff(2), 1.0f);
  }
}

TEST(ManagementFile, PotholeHruStartsEveryYearImpounding) {
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  auto s = schedule_state();
  s->hru_pothole_hru(2) = 2;
  testing::subhru::open_input_std(*s);
  read_mgt_file(*s, "every_op.mgt", 2);
  EXPECT_EQ(s->sched_pot_action(1, 1, 2), 0);
  EXPECT_EQ(s->sched_pot_action(2, 1, 2), 0);
  EXPECT_EQ(s->sched_pot_action(3, 1, 2), 1);  // beyond the rotation
  EXPECT_EQ(s->sched_pot_action(2, 2, 2), 1);  // the year-2 release record
}

TEST(ManagementFile, RecordsThatApplyNothingAreReportedAndChangeNothing) {
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  // Negative code, and an automatic fertilisation without a fertiliser number.
  edit_line("every_op.mgt", 41,
            std::vector<std::string>{"  7 15          -1    1", "  7 16          11    0",
                                     "  7 15          12                  0.50000"});
  auto s = read_mgt("every_op.mgt");
  const std::string said = input_std_text(*s);
  EXPECT_NE(said.find("every_op.mgt line 32: a fertiliser record without a fertiliser number"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("every_op.mgt line 41: operation code -1 is not simulated"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("every_op.mgt line 42: an automatic fertilisation record without"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("every_op.mgt line 47: operation code 16 is not simulated"),
            std::string::npos)
      << said;
  EXPECT_EQ(s->sched_auto_fert_day(1, 2, 2), 0);
  EXPECT_EQ(s->sched_sweep_day(1, 1, 2), 196);
  EXPECT_EQ(s->sched_harvkill_day(1, 2, 2), 273);
}

// Each case edits every_op.mgt and expects the run to stop with a message holding `says`.
TEST(ManagementFile, BadInputStopsTheRunNamingFileAndLine) {
  struct Case {
    std::string name;
    int line;
    std::vector<std::string> with;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"plant outside the plant database",
       34,
       {"  4 15    0.600  1    3      5   1500.00000"},
       "every_op.mgt line 34, columns 20-23: plant 3 is not in the plant database"},
      {"tillage outside the database",
       33,
       {"  4 12           6    9"},
       "every_op.mgt line 33, columns 20-23: tillage 9 is not in the tillage database (numbers "
       "1 to 2)"},
      {"fertiliser without an entry",
       31,
       {"  4 10           3    2           150.00000"},
       "every_op.mgt line 31, columns 20-23: fertiliser 2 is not in the fertiliser database (no "
       "entry"},
      {"manure without an entry",
       39,
       {"  6 20           9    4  10        30.00000   8.00"},
       "every_op.mgt line 39, columns 20-23 (the manure): fertiliser 4 is not in the"},
      {"continuous fertiliser number 0",
       43,
       {"  8 10          14    0  30        10.00000"},
       "every_op.mgt line 43, columns 20-23: fertiliser 0 is not in the fertiliser database"},
      {"pesticide without an entry",
       35,
       {"  5  1           4    1             1.50000"},
       "every_op.mgt line 35, columns 20-23: pesticide 1 is not in the pesticide database"},
      {"pesticide number 0",
       35,
       {"  5  1           4    0             1.50000"},
       "every_op.mgt line 35, columns 20-23: pesticide 0 is not in the pesticide database"},
      {"continuous pesticide outside",
       44,
       {"  8 20          15   12   5  7      0.20000"},
       "every_op.mgt line 44, columns 20-23: pesticide 12 is not in the pesticide database"},
      {"urban regression without a type",
       16,
       {value_line("1")},
       "every_op.mgt line 17: urban land type 0 of HRU 2: urban loads by regression"},
      {"urban type outside",
       16,
       {value_line("2"), value_line("7")},
       "every_op.mgt line 17: urban land type 7 is not in the urban land type database"},
      {"urban type without an entry",
       16,
       {value_line("2"), value_line("2")},
       "urban land type 2 is not in the urban land type database (no entry"},
      {"irrigation from a reach the watershed lacks",
       19,
       {value_line("1"), value_line("7")},
       "every_op.mgt line 20: irrigation source 1 draws on reach 7, but the watershed has reachs "
       "1 to 2"},
      {"irrigation from the HRU's own number as a reservoir",
       19,
       {value_line("2")},
       "irrigation source 2 draws on reservoir 2 (no number given: the HRU's own)"},
      {"irrigation source 6",
       19,
       {value_line("6")},
       "every_op.mgt line 19: irrigation source 6 is none of"},
      {"curve number 0",
       11,
       {value_line("0.0")},
       "every_op.mgt line 11: the curve number of HRU 2 is 0; it must be above 0"},
      {"negative curve number in a tillage",
       49,
       {"  0  0    0.100  6    1           -72.00000"},
       "every_op.mgt line 49: columns 32-43 (the curve number after tillage) holds the curve "
       "number -72 for HRU 2"},
      {"operation code 17",
       36,
       {"  6 15          17"},
       "every_op.mgt line 36, columns 17-18: operation code 17 is not one of 0 to 15"},
      {"30 February",
       31,
       {"  2 30           3    3           150.00000"},
       "every_op.mgt line 31, columns 2-6: month 2 day 30 is not a date"},
      {"month 13", 33, {" 13  1           6    2"}, "month 13 day 1 is not a date"},
      {"day 0", 33, {"  4  0           6    2"}, "month 4 day 0 is not a date"},
      {"automatic irrigation indicator 3",
       37,
       {"  0  0    0.300 10    3             0.90000"},
       "every_op.mgt line 37, columns 20-23: water stress indicator 3"},
      {"pothole action 2",
       42,
       {"  8  1          13    2"},
       "every_op.mgt line 42, columns 20-23: pothole action 2"},
      {"a field that is not a number",
       36,
       {"  6 15           2                 25.0x000"},
       "every_op.mgt line 36"},
      {"more automatic irrigations than the schedule was sized for",
       53,
       {"  7  1          10    1             0.80000",
        "  8  1          10    1             0.70000"},
       "every_op.mgt line 54: this automatic irrigation record (operation code 10) needs slot 4 "
       "of rotation year 2"},
      {"more rotation years than sized",
       29,
       {value_line("3")},
       "every_op.mgt line 29: 3 rotation years, but the schedule was sized for 2"},
      {"file ending inside the last year",
       56,
       {},
       "every_op.mgt line 57: expected an operation record of rotation year 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    if (c.with.empty()) {
      // Cut the file after line c.line.
      auto lines = testing::subhru::file_lines("every_op.mgt");
      lines.resize(static_cast<std::size_t>(c.line));
      std::ofstream("every_op.mgt", std::ios::binary) << testing::subhru::join_lines(lines);
    } else {
      edit_line("every_op.mgt", c.line, c.with.front());
      for (std::size_t k = 1; k < c.with.size(); ++k)
        edit_line("every_op.mgt", c.line + static_cast<int>(k), c.with[k]);
    }
    const std::string message = fatal_message([] { read_mgt("every_op.mgt"); });
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

// The example basin read as a run reads it: every management file agrees with the sizing
// pass, names only database entries that exist, and leaves no warning.
TEST(ManagementFile, ExampleBasinSchedulesReadCleanly) {
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  testing::start_up(s, testing::StartUp::configuration);
  const std::string said = input_std_text(s);
  EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
  // Every pesticide the sizing pass found in use is listed, and no other.
  integer in_use = 0;
  for (integer k = 1; k <= s.pest_in_use.extent(); ++k) in_use += s.pest_in_use(k);
  EXPECT_EQ(s.pesticide_count - 1, in_use);
  // HRU 4, cornsoy.mgt: corn planted 1 May in year 1, soybean 15 May in year 2; the rotation
  // starts with the soybean of its last year.
  expect_values({{"corn", s.sched_plant_code(1, 2, 4), 1},
                 {"corn planting", s.sched_plant_day(1, 2, 4), 121},
                 {"soybean", s.sched_plant_code(2, 2, 4), 2},
                 {"first crop of the rotation", s.sched_plant_code(1, 1, 4), 2},
                 {"atrazine", s.sched_pest_id(1, 1, 4), 1}});
  // HRU 6, wwht.mgt: winter wheat growing at the start, its operations by heat units.
  EXPECT_EQ(s.sched_plant_code(1, 1, 6), 3);
  EXPECT_GT(s.sched_fert_hu_frac(1, 1, 6), 0.0f);
  EXPECT_LT(s.sched_fert_hu_frac(1, 1, 6), 1.0f);
  EXPECT_EQ(s.sched_fert_day(1, 1, 6), 0);
  // HRU 13, cornsoyi.mgt: irrigated automatically from its own shallow aquifer.
  EXPECT_EQ(s.hru_irr_mark(13), "x");
  EXPECT_EQ(s.hru_irr_source(13), 3);
  EXPECT_GT(s.sched_auto_irr_thresh(1, 2, 13), 0.0f);
}

}  // namespace
}  // namespace vorn
