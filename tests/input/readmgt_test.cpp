// The management reader: header settings and their defaults, the checks of what a file
// names, and the errors that stop the run naming the file and the line. The fixture files are
// tests/fixtures/mgt/every_op.mgt (two rotation years, every operation code) and growing.mgt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "input/sizing.hpp"
#include "state/model_state.hpp"
#include "tests/input/mgt_support.hpp"
#include "tests/input/subhru_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/database_entries.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::TempBasinDir;
using namespace testing::mgt;  // the state, record fields and every_op
using testing::subhru::edit_line;
using testing::subhru::expect_values;
using testing::subhru::Expected;
using testing::subhru::fatal_message;
using testing::subhru::input_std_text;

// A header line of every_op.mgt in its layout: the value, then the description.
std::string value_line(const std::string& value) {
  // The value is set flush right in the first 16 columns and the description follows it: "2.5"
  // gets 13 blanks, so its last digit stands in column 16. The std::min keeps the unsigned
  // subtraction from wrapping. A text longer than 16 characters gets no padding and simply runs
  // on, where 16 minus its length would otherwise ask for a string of enormous size.
  return std::string(16 - std::min<std::size_t>(16, value.size()), ' ') + value + "    | edited";
}

// Each case rewrites some header lines of the fixture, reads it as HRU 2 and compares chosen state
// fields with worked values. The cases cover three kinds of result: a default that replaces a
// value not given, a value kept as written, and a value computed from others, such as the filter
// strip fractions and the urban curve number.
TEST(ManagementFile, HeaderDefaultsAndDerivedValues) {
  // The entries of got and expected belong together by position. The loop at the end runs over
  // got, so a case with fewer expected values than getters would index past the end of expected.
  struct Case {
    std::string name;
    std::vector<std::pair<int, std::string>> lines;  // header line, value
    // A label for the failure message and a getter that is run only after the file has been read.
    // The getters return double so that integer codes and real quantities can share one table.
    std::vector<std::pair<std::string, std::function<double(const ModelState&)>>> got;
    std::vector<double> expected;
  };
  // A constexpr local can be named in the getters below without a capture. The number 2 matters to
  // the results: it is the default irrigation source number when the source is not an aquifer, so
  // another HRU number would change the expected 2 of the first case.
  constexpr integer h = 2;
  // The first case shows what the values left open become: irrigation source 5 (outside the
  // watershed), the HRU's own number 2 as source number, and the whole flow, 1.0, as the fraction
  // diverted. The drain cases belong together: a depth above 0 turns a time and lag of 0 into 24
  // and 96 h, while given times of 12 and 48 h are kept, and without a depth the time stays 0.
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
      // The aquifer sources name a subbasin; without a number the HRU's own, subbasin 3 here
      // (not the HRU's number 2).
      {"irrigation from the deep aquifers of subbasin 1",
       {{19, "4"}, {20, "1"}},
       {{"source", [](const ModelState& s) { return s.hru_irr_source(h); }},
        {"number", [](const ModelState& s) { return s.hru_irr_source_id(h); }}},
       {4, 1}},
      {"shallow aquifer source without a number: the HRU's own subbasin",
       {{19, "3"}},
       {{"source", [](const ModelState& s) { return s.hru_irr_source(h); }},
        {"number", [](const ModelState& s) { return s.hru_irr_source_id(h); }}},
       {3, 3}},
  };
  // The order inside the loop counts: the fixture is copied before it is edited, and the urban
  // database, the subbasin and input.std are ready before the read, because the reader draws on
  // them while it works through the header.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case keeps one case's edits out of the next. It is made before the
    // copy and lives to the end of the pass, since the copy, the edits and the reader name the
    // file without a path.
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    // The edits go through value_line because these header values are read from the front of the
    // line; the text after them is description only.
    for (const auto& [line, value] : c.lines) edit_line("every_op.mgt", line, value_line(value));
    // The state is built anew for each case, so a field that the reader leaves alone shows its
    // starting value and not what an earlier case stored.
    auto s = schedule_state();
    // The two urban types share the connected fraction 0.1 and the impervious curve number 98.
    // Only the impervious fraction differs, so the cases with type 1 and type 2 show how that
    // fraction alone chooses between the two blends.
    s->urb_name(1) = "URHD";
    // With a pervious curve number of 70, the expected 74.2 is 70 + 0.2 x (98 - 70) x (1 - 0.1 /
    // (2 x 0.2)) = 70 + 5.6 x 0.75. The connected fraction enters only in this partly connected
    // blend.
    s->urb_imp_frac(1) = 0.2f;
    s->urb_conn_imp_frac(1) = 0.1f;
    s->urb_imp_cn2(1) = 98.0f;
    s->urb_name(2) = "UCOM";
    // With the larger impervious fraction the connected share drops out: 70 + 0.5 x (98 - 70) =
    // 84.
    s->urb_imp_frac(2) = 0.5f;
    s->urb_conn_imp_frac(2) = 0.1f;
    s->urb_imp_cn2(2) = 98.0f;
    // Filling the fields is not enough: a type must also be marked as stored, or the reader stops
    // with the message that the database holds no entry. One of the bad-input cases below relies
    // on that stop for type 2.
    for (integer n : {1, 2}) testing::mark_stored(*s, Database::urban, n);
    // The value has to differ from HRU number 2. The shallow aquifer case without a number expects
    // 3, and with 2 here it could not tell the subbasin's number from the HRU's.
    s->sim_day = 3;  // the subbasin whose files are read
    // input.std must be open before the read: the fixture itself holds records that the reader
    // reports there, among them a fertiliser record without a fertiliser number.
    testing::subhru::open_input_std(*s);
    read_mgt_file(*s, "every_op.mgt", h);
    // The getters are evaluated into one list and checked together at the end, each with its
    // label, so that a case with several wrong fields can be judged as a whole.
    std::vector<Expected> values;
    for (std::size_t k = 0; k < c.got.size(); ++k)
      values.emplace_back(c.got[k].first, c.got[k].second(*s), c.expected[k]);
    expect_values(values);
  }
}

// The two widths lie on either side of the limit of the product. For 1.0e30, 4.5 w is 4.5e30 and
// fits a float; for 3.0e38 it would be 1.35e39, past the largest float of about 3.4e38. Both must
// give the same limits as any wide strip: nothing passes and everything is trapped.
TEST(ManagementFile, FilterStripOfAnyWidthGivesFractionsWithoutOverflow) {
  // Widths up to the largest float: 4.5 w must not overflow on the way to a pass fraction.
  for (const char* width : {"1.0e30", "3.0e38"}) {
    SCOPED_TRACE(width);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    edit_line("every_op.mgt", 14, value_line(width));
    // The flags object is made after the file has been prepared and just before the read, so that
    // what it reports concerns the reader and not the editing of the fixture. It has to stay alive
    // until raised() has been asked.
    const testing::TrappedFlags flags;
    auto s = read_mgt("every_op.mgt");
    // An empty text means that no floating-point flag was raised. The two values below could come
    // out right even after an overflow to infinity that was then cut back to the range, so they
    // cannot replace this check.
    EXPECT_STREQ(flags.raised(), "");
    // Exact comparison is right here: both results are the ends of the range 0 to 1 to which the
    // formulas are held, not rounded products.
    EXPECT_EQ(s->hru_filter_bact_pass(2), 0.0f);
    EXPECT_EQ(s->hru_filter_trap_eff(2), 1.0f);
  }
}

// The pothole action table is indexed by rotation year, slot and HRU, with 0 for impound and 1 for
// release. Slot 1 of a year holds the state the year begins with, and the year's own records
// follow from slot 2. The test checks both the starting state that the reader sets and a record
// that it stores after it.
TEST(ManagementFile, PotholeHruStartsEveryYearImpounding) {
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  auto s = schedule_state();
  // HRU 2 is made its own pothole HRU. This must be set before the read, because the reader writes
  // the starting state of each rotation year while it reads the schedule.
  s->hru_pothole_hru(2) = 2;
  testing::subhru::open_input_std(*s);
  read_mgt_file(*s, "every_op.mgt", 2);
  // The fixture has two rotation years, so both begin with 0. The year after them keeps the 1 it
  // had, which shows that the reader sets only the years of the rotation.
  EXPECT_EQ(s->sched_pot_action(1, 1, 2), 0);
  EXPECT_EQ(s->sched_pot_action(2, 1, 2), 0);
  EXPECT_EQ(s->sched_pot_action(3, 1, 2), 1);  // beyond the rotation
  // Slot 2 of year 2 holds 1 although slot 1 of the same year holds 0: setting the start of the
  // year does not spread over the slots of the records that follow.
  EXPECT_EQ(s->sched_pot_action(2, 2, 2), 1);  // the year-2 release record
}

// Four records that cannot be carried out are reported with their line and skipped, and the
// records around them still land in their places. Two of the four stand in the fixture already,
// the fertiliser record without a number and operation code 16; the other two are put in by the
// edit.
TEST(ManagementFile, RecordsThatApplyNothingAreReportedAndChangeNothing) {
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  // Negative code, and an automatic fertilisation without a fertiliser number.
  edit_line("every_op.mgt", 41,
            std::vector<std::string>{"  7 15          -1    1", "  7 16          11    0",
                                     "  7 15          12                  0.50000"});
  // Here one line is replaced by three, unlike the edits with a single string. The fixture's lines
  // from 42 on move down by two, and the line numbers in the expected messages below are those of
  // the lengthened file.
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
  // 30 September is 244 - 1 + 30 = day 273. The harvest and kill comes after the skipped records
  // in the file, so this shows that reading went on past them within the same rotation year.
  EXPECT_EQ(s->sched_harvkill_day(1, 2, 2), 273);
}

// Each case edits every_op.mgt and expects the run to stop with a message holding `says`.
TEST(ManagementFile, BadInputStopsTheRunNamingFileAndLine) {
  // A case gives the place and the text of the edit and a part of the expected message. The part
  // normally begins with the file and line, so a check that fires for the right reason but at the
  // wrong record fails the case too.
  struct Case {
    std::string name;
    // The first line replaced, counted from 1. When `with` is empty it is instead the last line
    // that is kept.
    int line;
    std::vector<std::string> with;
    // Often only the start of the message, up to the part that identifies the check. The wording
    // after it can change without breaking the case, but the line, the columns and the value
    // cannot.
    std::string says;
  };
  // Dates are judged by the day of the year they come to: January day 0 is 1 - 1 + 0 = 0 and month
  // 13 day 2 is 366 - 1 + 2 = 367, both outside 1 to 366. Where a record value is at fault,
  // every_op rewrites just the named field of the fixture's record and leaves its other fields
  // valid, so that the stop can only come from that field. A new case should keep to this, since
  // the first error found ends the run.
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
      // Grazing and continuous fertiliser give the days first (columns 20-23) and the
      // fertiliser number second (columns 25-27).
      {"manure without an entry",
       39,
       {"  6 20           9   10   4        30.00000   8.00"},
       "every_op.mgt line 39, columns 25-27 (the manure): fertiliser 4 is not in the"},
      {"manure outside the database",
       39,
       {every_op(39, {{kInt2, "8"}})},
       "every_op.mgt line 39, columns 25-27 (the manure): fertiliser 8 is not in the fertiliser "
       "database (numbers 1 to 5)"},
      {"continuous fertiliser number 0",
       43,
       {"  8 10          14   30   0        10.00000"},
       "every_op.mgt line 43, columns 25-27: fertiliser 0 is not in the fertiliser database"},
      {"continuous fertiliser outside the database",
       43,
       {every_op(43, {{kInt2, "9"}})},
       "every_op.mgt line 43, columns 25-27: fertiliser 9 is not in the fertiliser database "
       "(numbers 1 to 5)"},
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
      // A switch of 10 would read as a growing plant without a plant number.
      {"plant-growing switch 10",
       4,
       {value_line("10")},
       "every_op.mgt line 4: the plant-growing switch is 10; expected 0 (no plant) or 1 (a plant "
       "grows at the start)"},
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
       "urban land type 2 is not in the urban land type database (it holds no entry)"},
      {"irrigation from a reach the watershed lacks",
       19,
       {value_line("1"), value_line("7")},
       "every_op.mgt line 20: irrigation source 1 draws on reach 7, but the watershed has "
       "reaches 1 to 3; expected the number of one of them"},
      // Reach 3 lies within the tables, but no route command routes it: its route command,
      // which diverts the water, never runs.
      {"irrigation from a reach without a route command",
       19,
       {value_line("1"), value_line("3")},
       "every_op.mgt line 20: irrigation source 1 draws on reach 3, but no route command of the "
       "watershed configuration stands for 3; expected the number of one that does"},
      // Only 0 asks for the default number; a negative one is a number given, and none.
      {"irrigation from reach -1",
       19,
       {value_line("1"), value_line("-1")},
       "every_op.mgt line 20: irrigation source 1 draws on reach -1, but the watershed has "
       "reaches 1 to 3; expected the number of one of them"},
      {"irrigation from the deep aquifers of subbasin -1",
       19,
       {value_line("4"), value_line("-1")},
       "every_op.mgt line 20: irrigation source 4 draws on the aquifers of subbasin -1, but the "
       "watershed has subbasins 1 to 3"},
      {"irrigation source -1 with irrigation records",
       19,
       {value_line("-1")},
       "every_op.mgt line 19: irrigation source -1 is none of 1 reach, 2 reservoir, 3 shallow "
       "aquifer, 4 deep aquifer, 5 outside the watershed: the HRU's irrigation records would "
       "take water from outside the watershed, which only 5 (or 0) asks for"},
      {"irrigation from the aquifers of a subbasin the watershed lacks",
       19,
       {value_line("3"), value_line("4")},
       "every_op.mgt line 20: irrigation source 3 draws on the aquifers of subbasin 4, but the "
       "watershed has subbasins 1 to 3; expected the number of one of them"},
      {"irrigation from the deep aquifers of subbasin 9",
       19,
       {value_line("4"), value_line("9")},
       "every_op.mgt line 20: irrigation source 4 draws on the aquifers of subbasin 9, but the "
       "watershed has subbasins 1 to 3"},
      {"irrigation from the HRU's own number as a reservoir",
       19,
       {value_line("2")},
       "irrigation source 2 draws on reservoir 2 (no number given: the HRU's own number), but "
       "the watershed has reservoirs 1 to 1"},
      {"irrigation source 6",
       19,
       {value_line("6")},
       "every_op.mgt line 19: irrigation source 6 is none of 1 reach, 2 reservoir, 3 shallow "
       "aquifer, 4 deep aquifer, 5 outside the watershed: at run time it selects no source, so "
       "the HRU's irrigation records would never apply water"},
      {"curve number 0",
       11,
       {value_line("0.0")},
       "every_op.mgt line 11: the curve number of HRU 2 is 0; it must be above 0"},
      // A curve number of 100 leaves a maximum retention of 0, which the day's retention
      // divides by.
      {"curve number 100",
       11,
       {value_line("100.00")},
       "every_op.mgt line 11: the curve number of HRU 2 is 100; it must be above 0 (0 or less "
       "gives an infinite retention) and below 100"},
      {"curve number 100 at planting",
       34,
       {every_op(34, {{kReal6, "100.0"}})},
       "every_op.mgt line 34: columns 76-80 (the curve number at planting) holds the curve "
       "number 100 for HRU 2; it must be 0 (no change) or above 0 and below 100"},
      {"curve number 100 after harvest and kill",
       46,
       {every_op(46, {{kReal1, "100.00000"}})},
       "every_op.mgt line 46: columns 32-43 (the curve number after harvest) holds the curve "
       "number 100"},
      {"curve number 101 after tillage",
       49,
       {"  0  0    0.100  6    1           101.00000"},
       "every_op.mgt line 49: columns 32-43 (the curve number after tillage) holds the curve "
       "number 101"},
      // Shares of a mass or an amount of water above 1 would create it at run time.
      {"biological mixing efficiency 1.5",
       10,
       {value_line("1.50")},
       "every_op.mgt line 10: the biological mixing efficiency 1.5 is outside 0 to 1: the "
       "year-end mixing would move more of each soil pool than it holds"},
      {"fraction of flow diverted 1.2",
       23,
       {value_line("1.200")},
       "every_op.mgt line 23: the fraction of flow that may be diverted 1.2 is outside 0 to 1: "
       "the HRU could divert more water than flows in its source reach"},
      // 1 + 2^-23, the least float above 1.
      {"fraction of flow diverted just above 1",
       23,
       {value_line("1.0000001")},
       "every_op.mgt line 23: the fraction of flow that may be diverted 1.0000001 is outside 0 "
       "to 1"},
      {"negative fraction of flow diverted",
       23,
       {value_line("-0.5")},
       "every_op.mgt line 23: the fraction of flow that may be diverted -0.5 is outside 0 to 1: "
       "a share of the flow below none has no meaning; 0 diverts the whole flow above the "
       "minimum"},
      // Just below 0: the run sets a value below the least normal float, 1.18e-38, to 0.
      {"fraction of flow diverted just below 0",
       23,
       {value_line("-1.2e-38")},
       "every_op.mgt line 23: the fraction of flow that may be diverted -1.2e-38 is outside 0 "
       "to 1"},
      // An amount of water (10^4 m3) beyond 1e6 m3/s over the day, 8.64e6 x 10^4 m3; the next
      // float below -8640000 is -8640001.
      {"largest diversion from a reach just beyond 8.64e6 x 10^4 m3",
       19,
       {value_line("1"), value_line("2"), value_line("0.05"), value_line("-8640001.")},
       "every_op.mgt line 22: the largest daily irrigation diversion (mm, or 10^4 m3 when "
       "negative) is -8640001, below -8640000: an amount of water more than any river carries "
       "in a day"},
      {"largest diversion from a reach -1e36",
       19,
       {value_line("1"), value_line("2"), value_line("0.05"), value_line("-1e36")},
       "every_op.mgt line 22: the largest daily irrigation diversion (mm, or 10^4 m3 when "
       "negative) is -1e+36, below -8640000"},
      {"fertiliser surface fraction 1.5",
       31,
       {every_op(31, {{kReal2, "1.50"}})},
       "every_op.mgt line 31, columns 45-50: the fraction put into the top 10 mm 1.5 is outside "
       "0 to 1"},
      {"automatic fertiliser surface fraction 2",
       38,
       {every_op(38, {{kReal5, "2.00"}})},
       "every_op.mgt line 38, columns 69-74: the fraction put into the top 10 mm 2 is outside 0 "
       "to 1"},
      {"harvest efficiency 1.1",
       40,
       {every_op(40, {{kReal1, "1.10000"}})},
       "every_op.mgt line 40, columns 32-43: the harvest efficiency 1.1 is outside 0 to 1"},
      {"sweeping removal efficiency 1.5",
       41,
       {every_op(41, {{kReal1, "1.50000"}})},
       "every_op.mgt line 41, columns 32-43: the sweeping removal efficiency 1.5 is outside 0 "
       "to 1"},
      {"swept curb fraction 3",
       41,
       {every_op(41, {{kReal2, "3.00"}})},
       "every_op.mgt line 41, columns 45-50: the fraction of the curb length swept 3 is outside "
       "0 to 1"},
      {"negative curve number in a tillage",
       49,
       {"  0  0    0.100  6    1           -72.00000"},
       "every_op.mgt line 49: columns 32-43 (the curve number after tillage) holds the curve "
       "number -72 for HRU 2"},
      {"month 14",
       33,
       {every_op(33, {{kMonth, "14"}, {kDay, "1"}})},
       "every_op.mgt line 33, columns 2-6: month 14 day 1: the month is outside 0 to 13"},
      {"month -1",
       33,
       {every_op(33, {{kMonth, "-1"}, {kDay, "1"}})},
       "every_op.mgt line 33, columns 2-6: month -1 day 1: the month is outside 0 to 13"},
      {"1 January day 0 is day 0 of the year, which means by heat units only",
       33,
       {every_op(33, {{kMonth, "1"}, {kDay, "0"}})},
       "every_op.mgt line 33, columns 2-6: month 1 day 0 is day 0 of the year, outside 1 to "
       "366: the operation would never fall due on its date"},
      {"day -5 of January",
       33,
       {every_op(33, {{kMonth, "1"}, {kDay, "-5"}})},
       "month 1 day -5 is day -5 of the year, outside 1 to 366"},
      {"month 13 day 2 is day 365 + 2",
       33,
       {every_op(33, {{kMonth, "13"}, {kDay, "2"}})},
       "month 13 day 2 is day 367 of the year, outside 1 to 366"},
      {"automatic irrigation indicator 3",
       37,
       {"  0  0    0.300 10    3             0.90000"},
       "every_op.mgt line 37, columns 20-23: water stress indicator 3 of automatic irrigation "
       "is neither 1 (plant water stress) nor 2 (soil water deficit): with the threshold 0.9 it "
       "selects neither test at run time"},
      {"pothole action 2",
       42,
       {"  8  1          13    2"},
       "every_op.mgt line 42, columns 20-23: pothole action 2 is neither 0 (impound) nor 1 "
       "(release): at run time it selects neither state"},
      {"negative initial leaf area index",
       6,
       {value_line("-0.5")},
       "every_op.mgt line 6: the initial leaf area index -0.5 is negative: the plant would "
       "intercept negative light"},
      {"negative initial biomass",
       7,
       {value_line("-100.0")},
       "every_op.mgt line 7: the initial plant biomass -100 is negative: it would enter the "
       "plant's balance as negative mass"},
      // Bounds past any real field: beyond them the day's sums leave single precision.
      {"initial leaf area index above 100",
       6,
       {value_line("101.0")},
       "every_op.mgt line 6: the initial leaf area index 101 is above 100, beyond the leaf area "
       "of any canopy (m2/m2); expected 0 to 100"},
      {"initial biomass of 3.4e38 kg/ha",
       7,
       {value_line("3.4e38")},
       "every_op.mgt line 7: the initial plant biomass 3.4e+38 is above 1e+07, beyond the mass "
       "of any stand of plants (kg/ha); expected 0 to 1e+07"},
      {"support practice factor above 1",
       12,
       {value_line("1.5")},
       "every_op.mgt line 12: the USLE support practice factor 1.5 is above 1, beyond the factor "
       "of a field without any practice; expected 0 to 1"},
      {"tile drains 1e38 mm deep",
       25,
       {value_line("1e38")},
       "every_op.mgt line 25: the tile drain depth 1e+38 is above 1e+05, beyond the depth of "
       "any tile drain (mm); expected 0 to 1e+05"},
      {"leaf area index 500 at planting",
       34,
       {every_op(34, {{kReal2, "500.0"}})},
       "every_op.mgt line 34, columns 45-50: the leaf area index at planting 500 is above 100"},
      {"biomass 3.4e38 at planting",
       34,
       {every_op(34, {{kReal3, "3.4e38"}})},
       "every_op.mgt line 34, columns 52-62: the biomass at planting 3.4e+38 is above 1e+07, "
       "beyond the mass of any stand of plants (kg/ha); expected 0 to 1e+07"},
      {"target harvest index 1e38",
       34,
       {every_op(34, {{kReal4, "1e38"}})},  // two implied decimals: 1e36
       "every_op.mgt line 34, columns 64-67: the target harvest index 1e+36 is above 100"},
      {"fertiliser amount 3.4e38",
       31,
       {every_op(31, {{kReal1, "3.4e38"}})},
       "every_op.mgt line 31, columns 32-43: the fertiliser amount 3.4e+38 is above 1e+06, "
       "beyond any application (kg/ha); expected 0 to 1e+06"},
      {"pesticide amount 2e6",
       35,
       {every_op(35, {{kReal1, "2000000.0"}})},
       "every_op.mgt line 35, columns 32-43: the pesticide amount 2e+06 is above 1e+06"},
      {"irrigation depth 1e38",
       36,
       {every_op(36, {{kReal1, "1.0e38"}})},
       "every_op.mgt line 36, columns 32-43: the irrigation depth 1e+38 is above 1e+05"},
      {"largest automatic application 1e38",
       38,
       {every_op(38, {{kReal2, "1.e38"}})},
       "every_op.mgt line 38, columns 45-50: the largest application 1e+38 is above 1e+06"},
      {"largest automatic yearly amount 1e38",
       38,
       {every_op(38, {{kReal3, "1.0e38"}})},
       "every_op.mgt line 38, columns 52-62: the largest yearly amount 1e+38 is above 1e+06"},
      {"grazing eats 1e38 a day",
       39,
       {every_op(39, {{kReal1, "1.0e38"}})},
       "every_op.mgt line 39, columns 32-43: the biomass eaten per day 1e+38 is above 1e+06"},
      {"grazing tramples 1e38 a day",
       39,
       {every_op(39, {{kReal2, "1.e38"}})},
       "every_op.mgt line 39, columns 45-50: the biomass trampled per day 1e+38 is above 1e+06"},
      {"grazing leaves 3.4e38 of manure a day",
       39,
       {every_op(39, {{kReal3, "3.4e38"}})},
       "every_op.mgt line 39, columns 52-62: the manure deposited per day 3.4e+38 is above "
       "1e+06"},
      {"harvest index override 1e38",
       40,
       {every_op(40, {{kReal2, "1.e38"}})},
       "every_op.mgt line 40, columns 45-50: the harvest index override 1e+38 is above 100, "
       "beyond the harvest index of any crop; expected 0 to 100"},
      {"continuous fertiliser 1e38 per application",
       43,
       {every_op(43, {{kReal1, "1.0e38"}})},
       "every_op.mgt line 43, columns 32-43: the fertiliser amount per application 1e+38 is "
       "above 1e+06"},
      {"continuous pesticide 1e38 per application",
       44,
       {every_op(44, {{kReal1, "1.0e38"}})},
       "every_op.mgt line 44, columns 32-43: the pesticide amount per application 1e+38 is above "
       "1e+06"},
      {"negative heat units of the initial plant",
       8,
       {value_line("-1800.0")},
       "every_op.mgt line 8: the heat units to maturity of the initial plant -1800 is negative"},
      {"negative support practice factor",
       12,
       {value_line("-0.5")},
       "every_op.mgt line 12: the USLE support practice factor -0.5 is negative: it would give "
       "a negative sediment yield"},
      {"negative minimum flow of a reach source",
       19,
       {value_line("1"), value_line("2"), value_line("-0.5")},
       "every_op.mgt line 21: the minimum in-stream flow for irrigation -0.5 m3/s is negative: "
       "the HRU would divert more than its reach holds"},
      {"drains too shallow for the default drain time, time 0",
       25,
       {value_line("0.0005")},
       "every_op.mgt line 26: the tile drain time 0 h with the tile drain depth 5e-04 mm, too "
       "shallow for its default: a drain time of 0 divides by 0"},
      {"negative biomass at planting",
       34,
       {every_op(34, {{kReal3, "-10.00000"}})},
       "every_op.mgt line 34, columns 52-62: the biomass at planting -10 is negative"},
      {"negative tree age",
       34,
       {every_op(34, {{kInt3, "-3"}})},
       "every_op.mgt line 34, columns 29-30: the tree age -3 is negative"},
      {"negative fertiliser amount",
       31,
       {every_op(31, {{kReal1, "-150.00000"}})},
       "every_op.mgt line 31, columns 32-43: the fertiliser amount -150 is negative: it would "
       "enter the soil as negative nutrient mass"},
      {"negative pesticide amount",
       35,
       {every_op(35, {{kReal1, "-1.50000"}})},
       "every_op.mgt line 35, columns 32-43: the pesticide amount -1.5 is negative"},
      {"negative biomass eaten",
       39,
       {every_op(39, {{kReal1, "-30.00000"}})},
       "every_op.mgt line 39, columns 32-43: the biomass eaten per day -30 is negative"},
      {"negative biomass trampled",
       39,
       {every_op(39, {{kReal2, "-8.00"}})},
       "every_op.mgt line 39, columns 45-50: the biomass trampled per day -8 is negative"},
      {"negative sweeping efficiency",
       41,
       {every_op(41, {{kReal1, "-0.50000"}})},
       "every_op.mgt line 41, columns 32-43: the sweeping removal efficiency -0.5 is negative"},
      {"negative continuous fertiliser amount",
       43,
       {every_op(43, {{kReal1, "-10.00000"}})},
       "every_op.mgt line 43, columns 32-43: the fertiliser amount per application -10 is "
       "negative"},
      {"negative continuous pesticide amount",
       44,
       {every_op(44, {{kReal1, "-0.20000"}})},
       "every_op.mgt line 44, columns 32-43: the pesticide amount per application -0.2 is "
       "negative"},
      {"target biomass beyond single precision in kg/ha",
       34,
       {every_op(34, {{kReal5, "1.0e38"}})},
       "every_op.mgt line 34, columns 69-74: the target biomass 1e+38 t/ha in kg/ha is beyond "
       "the range of single precision"},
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
      {"file ending inside the header: every header line is required",
       20,
       {},
       "every_op.mgt line 21: expected the minimum in-stream flow for irrigation, found the end "
       "of the file"},
      {"file ending inside the last year",
       56,
       {},
       "every_op.mgt line 57: expected an operation record of rotation year 2"},
  };
  // Each case starts from an unedited copy of the fixture in its own directory, because the read
  // ends at the first error and one case must not see the damage done by another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    // Without replacement texts the case is about a file that ends too early, and the lines after
    // c.line are dropped.
    if (c.with.empty()) {
      // Cut the file after line c.line.
      auto lines = testing::subhru::file_lines("every_op.mgt");
      lines.resize(static_cast<std::size_t>(c.line));
      // Binary mode writes the joined text byte for byte, without translating line ends. The
      // stream is a temporary that is destroyed at the end of this statement, which flushes and
      // closes the file before the reader opens it.
      std::ofstream("every_op.mgt", std::ios::binary) << testing::subhru::join_lines(lines);
    } else {
      edit_line("every_op.mgt", c.line, c.with.front());
      for (std::size_t k = 1; k < c.with.size(); ++k)
        edit_line("every_op.mgt", c.line + static_cast<int>(k), c.with[k]);
    }
    // The limits quoted in the messages, such as 3 subbasins, 1 reservoir or tillages 1 to 2,
    // belong to the state that read_mgt builds, not to the fixture file. A change to that state's
    // sizes also changes what these cases expect.
    const std::string message = fatal_message([] { read_mgt("every_op.mgt"); });
    // Only a part is searched for, and the whole message is printed on failure, since a case that
    // breaks usually stops at some other check whose text tells which.
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

// The largest value of each bounded field is read and stored as written: only what lies past
// it stops the run (the refusals above). Stored values are those of HRU 2, rotation year 1.
TEST(ManagementFile, ValuesAtTheirBoundsAreStored) {
  // Each case replaces one line and looks at one stored field. Together with the refusals above,
  // which use values past the same limits, it fixes the bounds as inclusive: leaf area index 100
  // is stored here and 101 stops the run there.
  struct Case {
    std::string name;
    int line;
    std::string with;
    // Reads the one field that the edited line fills. The schedule tables are indexed by rotation
    // year, slot and HRU, in that order, so (1, 1, h) is the first record of its kind in year 1.
    std::function<double(const ModelState&)> got;
    double expected;
  };
  // The HRU that read_mgt reads the file for when it is given no number; the getters must look at
  // the same one.
  constexpr integer h = 2;
  // The limits are those quoted in the refusal messages: 100 for leaf area and harvest indices,
  // 1e7 kg/ha for standing biomass, 1e6 kg/ha for what is applied, eaten or trampled, and 1e5 mm,
  // which is 100 m, for water and drain depth. The texts have to fit the columns of their fields,
  // which is why some are written short, as "1.e6" in the six columns 45 to 50.
  const std::vector<Case> cases = {
      {"initial leaf area index 100", 6, value_line("100.0"),
       [](const ModelState& s) { return s.hru_lai(h); }, 100.0},
      {"initial biomass 1e7 kg/ha", 7, value_line("10000000.0"),
       [](const ModelState& s) { return s.hru_biomass(h); }, 1.0e7},
      {"support practice factor 1", 12, value_line("1.00"),
       [](const ModelState& s) { return s.hru_usle_p(h); }, 1.0},
      {"tile drains 100 m deep", 25, value_line("100000.0"),
       [](const ModelState& s) { return s.hru_drain_depth(h); }, 1.0e5},
      // The first planting of the year fills crop slot 2.
      {"leaf area index 100 at planting", 34, every_op(34, {{kReal2, "100.00"}}),
       [](const ModelState& s) { return s.sched_plant_lai(1, 2, h); }, 100.0},
      {"biomass 1e7 kg/ha at planting", 34, every_op(34, {{kReal3, "10000000.0"}}),
       [](const ModelState& s) { return s.sched_plant_bio(1, 2, h); }, 1.0e7},
      {"target harvest index 100", 34, every_op(34, {{kReal4, "100."}}),
       [](const ModelState& s) { return s.sched_hi_target(1, 2, h); }, 100.0},
      {"fertiliser 1e6 kg/ha", 31, every_op(31, {{kReal1, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_fert_amount(1, 1, h); }, 1.0e6},
      {"pesticide 1e6 kg/ha", 35, every_op(35, {{kReal1, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_pest_amount(1, 1, h); }, 1.0e6},
      {"irrigation of 100 m of water", 36, every_op(36, {{kReal1, "100000.0"}}),
       [](const ModelState& s) { return s.sched_irr_amount(1, 1, h); }, 1.0e5},
      {"largest automatic application 1e6 kg N/ha", 38, every_op(38, {{kReal2, "1.e6"}}),
       [](const ModelState& s) { return s.hru_auto_n_max_app(h); }, 1.0e6},
      {"largest automatic yearly amount 1e6 kg N/ha", 38, every_op(38, {{kReal3, "1000000.0"}}),
       [](const ModelState& s) { return s.hru_auto_n_max_year(h); }, 1.0e6},
      {"grazing eats 1e6 kg/ha a day", 39, every_op(39, {{kReal1, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_graze_eat(1, 1, h); }, 1.0e6},
      {"grazing tramples 1e6 kg/ha a day", 39, every_op(39, {{kReal2, "1.e6"}}),
       [](const ModelState& s) { return s.sched_graze_trample(1, 1, h); }, 1.0e6},
      {"grazing leaves 1e6 kg/ha of manure a day", 39, every_op(39, {{kReal3, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_manure_amount(1, 1, h); }, 1.0e6},
      {"harvest index override 100", 40, every_op(40, {{kReal2, "100.00"}}),
       [](const ModelState& s) { return s.sched_hi_override(1, 1, h); }, 100.0},
      {"continuous fertiliser 1e6 kg/ha", 43, every_op(43, {{kReal1, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_cfrt_amount(1, 1, h); }, 1.0e6},
      {"continuous pesticide 1e6 kg/ha", 44, every_op(44, {{kReal1, "1000000.0"}}),
       [](const ModelState& s) { return s.sched_cpst_amount(1, 1, h); }, 1.0e6},
  };
  // One bound is tested at a time, with the rest of the fixture valid, so a case that stops the
  // run points to the one limit that has moved.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    edit_line("every_op.mgt", c.line, c.with);
    // A bound treated as exclusive would stop the run in this call, before any value could be
    // compared.
    auto s = read_mgt("every_op.mgt");
    // The comparison can be exact. The limits 100, 1e5, 1e6 and 1e7 are whole numbers below 2^24 =
    // 16777216, so a float holds them without rounding and the conversion to double changes
    // nothing.
    EXPECT_EQ(c.got(*s), c.expected);
  }
}

// Irrigation from a reach (lines 19-23) at the edges of what runs: each case is read without
// a warning and keeps the values below (HRU 2 of every_op.mgt, which irrigates).
TEST(ManagementFile, IrrigationFromAReachAtItsEdgesIsReadAsWritten) {
  struct Case {
    std::string name;
    // The order is source, source number, minimum flow, largest daily diversion and fraction of
    // flow. The first is "1", a reach, in each case, and the second is 1 or 2, as reach 3 has no
    // route command and would stop the run.
    std::vector<std::string> lines;  // lines 19 to 23
    // Kept in double and rounded to real at the comparison, so that the table can show the decimal
    // value written in the file.
    double max_div, flow_frac;
  };
  // The bound is 1e6 m3/s x 86400 s = 8.64e10 m3, or 8.64e6 in units of 10^4 m3, and a negative
  // sign marks an amount of water instead of a depth. Floats between 2^23 and 2^24 lie 1 apart, so
  // -8639999 is the nearest neighbour inside the bound and -8640001, refused above, the nearest
  // outside. A fraction of 0 means not given and becomes 1, while 1.2e-38, just above the least
  // normal float, is kept as a fraction.
  const std::vector<Case> cases = {
      // 8.64e6 x 10^4 m3 is 1e6 m3/s over the day; -8639999 the next float inside.
      {"the largest amount of water", {"1", "2", "0.05", "-8640000.", "0.5"}, -8.64e6, 0.5},
      {"just inside the largest amount", {"1", "2", "0.05", "-8639999.", "0.5"}, -8639999, 0.5},
      // A depth (mm) only bounds the day's diversion: any depth runs.
      {"the largest depth", {"1", "2", "0.05", "3.4e38", "0.5"}, 3.4e38f, 0.5},
      {"the whole flow above the minimum", {"1", "1", "0.05", "25.0", "1.0"}, 25, 1},
      {"a share of 0 diverts the whole flow", {"1", "1", "0.05", "25.0", "0.0"}, 25, 1},
      {"a share just above 0", {"1", "2", "0.05", "25.0", "1.2e-38"}, 25, 1.2e-38f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture("every_op.mgt");
    for (std::size_t k = 0; k < c.lines.size(); ++k)
      edit_line("every_op.mgt", 19 + static_cast<int>(k), value_line(c.lines[k]));
    auto s = read_mgt("every_op.mgt");
    // The source stays a reach. Were it replaced by the default 5, the limits below would be
    // stored but no longer used for a diversion.
    EXPECT_EQ(s->hru_irr_source(2), 1);
    // The expected value is rounded to real first, as the stored one was when it was read.
    // Compared as doubles, a value such as 1.2e-38 would differ in its last digits although it had
    // been read correctly.
    EXPECT_EQ(s->hru_irr_max_div(2), static_cast<real>(c.max_div));
    EXPECT_EQ(s->hru_irr_flow_frac(2), static_cast<real>(c.flow_frac));
    const std::string said = input_std_text(*s);
    for (int line = 19; line <= 23; ++line)
      EXPECT_EQ(said.find("every_op.mgt line " + std::to_string(line) + ":"), std::string::npos)
          << said;
  }
}

// The number of times `text` stands in `said`.
std::size_t count_of(const std::string& said, const std::string& text) {
  // The search resumes one character after the start of each match, so overlapping matches count
  // separately: "aa" stands twice in "aaa". The warning texts counted in this file do not overlap
  // themselves, so for them this is the plain number of occurrences.
  std::size_t n = 0;
  for (auto at = said.find(text); at != std::string::npos; at = said.find(text, at + 1)) ++n;
  return n;
}

// Each case edits a fixture and expects the file to be read: the value stored as the file
// or its default gives it, and one warning on input.std about that value. Lines refer to
// every_op.mgt unless a case names growing.mgt; stored values are those of HRU 2.
TEST(ManagementFile, QuestionableValuesAreReadWithOneWarning) {
  // A case checks three things: the value stored, that its own warning comes exactly once, and the
  // total number of warnings. The total is what catches a second message about the same value or a
  // side effect on another record.
  struct Case {
    std::string name;
    int line;
    std::vector<std::string> with;
    // Counted in the text of input.std and expected exactly once. It must therefore be long enough
    // to be told from other warnings about the same line.
    std::string warns;
    // Usually one field, but a few cases add two fields to check both with one number. For the
    // filter strip, the width -5 plus a trap efficiency of 0 gives -5, and for the rotation, -1
    // year plus fertiliser day 0 gives -1.
    std::function<double(const ModelState&)> got;
    double expected;
    // The cases about an irrigation source that cannot be used name growing.mgt, which has no
    // irrigation record. In every_op.mgt, which irrigates, the same source would stop the run.
    std::string file = "every_op.mgt";
    int warnings = -1;  // warnings in all; -1: those of the unedited file and this one
  };
  // The getters below read HRU 2, the one that read_mgt fills when no number is passed to it.
  constexpr integer h = 2;
  // The expected value tells which treatment a negative input gets. Some take a default, as the
  // mixing efficiency does with 0.2; some are stored as written and act as none, as the drain
  // depth -10 does. Others are derived: manure becomes 0.95 x 30 = 28.5 kg/ha from the biomass
  // eaten, and a target biomass of -12 t/ha is stored as -12000 kg/ha. The 300 of the heat-unit
  // fraction is what the table holds when there is no such trigger.
  const std::vector<Case> cases = {
      // Operation codes: 16 and above, as below 0, are skipped: the kill of 5 October that
      // the record replaces leaves no kill day.
      {"operation code 17",
       47,
       {every_op(47, {{kCode, "17"}})},
       "every_op.mgt line 47: operation code 17 is not simulated; the record is skipped",
       [](const ModelState& s) { return s.sched_kill_day(1, 2, h); },
       0},
      {"operation code 99",
       47,
       {every_op(47, {{kCode, "99"}, {kInt1, "1"}})},
       "every_op.mgt line 47: operation code 99 is not simulated; the record is skipped",
       [](const ModelState& s) { return s.sched_kill_day(1, 2, h); },
       0},
      // Days that are not in their month: 91 - 1 + 31, 31 + 30, 366 - 1 + 1, 335 - 1 + 32,
      // 91 - 1 + 0.
      {"31 April is 1 May",
       33,
       {every_op(33, {{kDay, "31"}})},
       "every_op.mgt line 33, columns 2-6: month 4 day 31 is not a calendar date; it is taken "
       "as day 121 of the year",
       [](const ModelState& s) { return s.sched_till_day(1, 1, h); },
       121},
      {"30 February is 2 March",
       31,
       {every_op(31, {{kMonth, "2"}, {kDay, "30"}})},
       "every_op.mgt line 31, columns 2-6: month 2 day 30 is not a calendar date; it is taken "
       "as day 61 of the year",
       [](const ModelState& s) { return s.sched_fert_day(1, 1, h); },
       61},
      {"month 13 day 1",
       33,
       {every_op(33, {{kMonth, "13"}, {kDay, "1"}})},
       "month 13 day 1 is not a calendar date; it is taken as day 366 of the year",
       [](const ModelState& s) { return s.sched_till_day(1, 1, h); },
       366},
      {"32 December",
       33,
       {every_op(33, {{kMonth, "12"}, {kDay, "32"}})},
       "month 12 day 32 is not a calendar date; it is taken as day 366 of the year",
       [](const ModelState& s) { return s.sched_till_day(1, 1, h); },
       366},
      {"day 0 of April is 31 March",
       33,
       {every_op(33, {{kDay, "0"}})},
       "month 4 day 0 is not a calendar date; it is taken as day 90 of the year",
       [](const ModelState& s) { return s.sched_till_day(1, 1, h); },
       90},
      // Codes outside their range that select nothing at run time.
      {"irrigation source 6 without irrigation records",
       19,
       {value_line("6")},
       "growing.mgt line 19: irrigation source 6 is none of 1 reach, 2 reservoir, 3 shallow "
       "aquifer, 4 deep aquifer, 5 outside the watershed; it is kept, unused, as the file has "
       "no irrigation record",
       [](const ModelState& s) { return s.hru_irr_source(h); },
       6,
       "growing.mgt"},
      {"water stress indicator 3 with threshold 0",
       37,
       {every_op(37, {{kInt1, "3"}, {kReal1, ""}})},
       "every_op.mgt line 37, columns 20-23: water stress indicator 3 of automatic irrigation "
       "is neither 1 (plant water stress) nor 2 (soil water deficit); it is kept, unused, as "
       "the threshold 0 leaves automatic irrigation off",
       [](const ModelState& s) { return s.sched_auto_irr_trigger(1, 2, h); },
       3},
      // Negative header values with a default take it.
      {"negative mixing efficiency",
       10,
       {value_line("-0.5")},
       "every_op.mgt line 10: the biological mixing efficiency -0.5 is negative; 0.2 is used",
       [](const ModelState& s) { return s.hru_biomix_eff(h); },
       0.2f},
      {"negative irrigation source without irrigation records",
       19,
       {value_line("-2")},
       "growing.mgt line 19: the irrigation source -2 is negative; 5 is used",
       [](const ModelState& s) { return s.hru_irr_source(h); },
       5,
       "growing.mgt"},
      {"negative irrigation source number",
       20,
       {value_line("-1")},
       "every_op.mgt line 20: the irrigation source number -1 is negative; 2 is used",
       [](const ModelState& s) { return s.hru_irr_source_id(h); },
       2},
      // Only a reach source diverts: past the bound an amount unused is kept.
      {"largest diversion -1e36, no reach source",
       22,
       {value_line("-1e36")},
       "every_op.mgt line 22: the largest daily irrigation diversion (mm, or 10^4 m3 when "
       "negative) is -1e+36, below -8640000, more water than any river carries in a day; the HRU "
       "does not draw on a reach, so it is not used",
       [](const ModelState& s) { return s.hru_irr_max_div(h); },
       -1e36f},
      {"negative drain time with drains",
       25,
       {value_line("1000.0"), value_line("-3.0")},
       "every_op.mgt line 26: the tile drain time -3 is negative; 24 is used",
       [](const ModelState& s) { return s.hru_drain_time(h); },
       24},
      {"negative drain lag with drains",
       25,
       {value_line("1000.0"), value_line("12.0"), value_line("-3.0")},
       "every_op.mgt line 27: the tile drain lag time -3 is negative; 96 is used",
       [](const ModelState& s) { return s.hru_drain_lag(h); },
       96},
      {"negative grazing floor, raised by the grazing record",
       13,
       {value_line("-10.0")},
       "every_op.mgt line 13: the minimum biomass for grazing -10 is negative; a grazing record "
       "replaces it by 3000 kg/ha",
       [](const ModelState& s) { return s.hru_graze_min_bio(h); },
       3000},
      // Negative header values read as given, which mean "none".
      {"negative filter width",
       14,
       {value_line("-5.0")},
       "every_op.mgt line 14: the filter strip width -5 is negative; the HRU has no filter strip",
       [](const ModelState& s) { return s.hru_filter_width(h) + s.hru_filter_trap_eff(h); },
       -5},
      {"negative minimum flow, no reach source",
       21,
       {value_line("-0.5")},
       "every_op.mgt line 21: the minimum in-stream flow for irrigation -0.5 m3/s is negative; "
       "the HRU does not draw on a reach, so it is not used",
       [](const ModelState& s) { return s.hru_irr_min_flow(h); },
       -0.5},
      {"negative drain depth",
       25,
       {value_line("-10.0")},
       "every_op.mgt line 25: the tile drain depth -10 is negative; the HRU has no tile drains",
       [](const ModelState& s) { return s.hru_drain_depth(h); },
       -10},
      {"negative drain time without drains",
       26,
       {value_line("-3.0")},
       "every_op.mgt line 26: the tile drain time -3 is negative; without tile drains it is not "
       "used",
       [](const ModelState& s) { return s.hru_drain_time(h); },
       -3},
      {"negative rotation years",
       29,
       {value_line("-1")},
       "every_op.mgt line 29: the number of rotation years -1 is negative; the HRU has no "
       "management schedule",
       [](const ModelState& s) { return s.sched_fert_day(1, 1, h) + s.hru_rotation_years(h); },
       -1,
       "every_op.mgt",
       1},  // no record is read, so none is reported
      // Negative record values.
      {"negative heat-unit fraction: no trigger",
       33,
       {every_op(33, {{kHuFrac, "-0.300"}})},
       "every_op.mgt line 33, columns 8-15: the heat-unit fraction -0.3 is negative; no "
       "heat-unit trigger is stored",
       [](const ModelState& s) { return s.sched_till_hu_frac(1, 1, h); },
       300},
      {"negative heat units at planting",
       34,
       {every_op(34, {{kReal1, "-1500.00000"}})},
       "every_op.mgt line 34, columns 32-43: the heat units to maturity -1500 is negative; 1700 "
       "is used",
       [](const ModelState& s) { return s.sched_phu(1, 2, h); },
       1700},
      {"negative leaf area at planting",
       34,
       {every_op(34, {{kReal2, "-0.50"}})},
       "every_op.mgt line 34, columns 45-50: the leaf area index at planting -0.5 is negative; "
       "only a value above 0 sets",
       [](const ModelState& s) { return s.sched_plant_lai(1, 2, h); },
       -0.5},
      {"negative target harvest index",
       34,
       {every_op(34, {{kReal4, "-.45"}})},
       "every_op.mgt line 34, columns 64-67: the target harvest index -0.45 is negative",
       [](const ModelState& s) { return s.sched_hi_target(1, 2, h); },
       -0.45f},
      {"negative target biomass",
       34,
       {every_op(34, {{kReal5, "-12.00"}})},
       "every_op.mgt line 34, columns 69-74: the target biomass -12 is negative",
       [](const ModelState& s) { return s.sched_bio_target(1, 2, h); },
       -12000},
      {"negative irrigation depth",
       36,
       {every_op(36, {{kReal1, "-25.00000"}})},
       "every_op.mgt line 36, columns 32-43: the irrigation depth -25 is negative; a depth "
       "below 1e-6 mm applies the soil profile's water at field capacity",
       [](const ModelState& s) { return s.sched_irr_amount(1, 1, h); },
       -25},
      {"negative surface fraction of a fertiliser",
       31,
       {every_op(31, {{kReal2, "-0.50"}})},
       "every_op.mgt line 31, columns 45-50: the fraction put into the top 10 mm -0.5 is "
       "negative; 0.2 is used",
       [](const ModelState& s) { return s.sched_fert_surf_frac(1, 1, h); },
       0.2f},
      {"negative harvest efficiency",
       40,
       {every_op(40, {{kReal1, "-0.50000"}})},
       "every_op.mgt line 40, columns 32-43: the harvest efficiency -0.5 is negative; 1 is used",
       [](const ModelState& s) { return s.sched_harvest_eff(1, 1, h); },
       1},
      {"negative harvest index override",
       40,
       {every_op(40, {{kReal2, "-0.50"}})},
       "every_op.mgt line 40, columns 45-50: the harvest index override -0.5 is negative",
       [](const ModelState& s) { return s.sched_hi_override(1, 1, h); },
       -0.5},
      {"negative manure: 0.95 x the eaten 30 kg/ha",
       39,
       {every_op(39, {{kReal3, "-15.00000"}})},
       "every_op.mgt line 39, columns 52-62: the manure deposited per day -15 is negative; 28.5 "
       "is used",
       [](const ModelState& s) { return s.sched_manure_amount(1, 1, h); },
       28.5},
      {"negative grazing days",
       39,
       {every_op(39, {{kInt1, "-10"}})},
       "every_op.mgt line 39, columns 20-23: a grazing of -10 days counts as 1 day: the "
       "operation ends on the day it starts",
       [](const ModelState& s) { return s.sched_graze_days(1, 1, h); },
       -10},
      {"negative water stress indicator",
       37,
       {every_op(37, {{kInt1, "-1"}})},
       "every_op.mgt line 37, columns 20-23: the water stress indicator -1 is negative; 1 is "
       "used",
       [](const ModelState& s) { return s.sched_auto_irr_trigger(1, 2, h); },
       1},
      {"negative automatic irrigation threshold",
       37,
       {every_op(37, {{kInt1, "1"}, {kReal1, "-0.90000"}})},
       "every_op.mgt line 37, columns 32-43: the automatic irrigation threshold -0.9 is "
       "negative; only a threshold above 0 turns automatic irrigation on",
       [](const ModelState& s) { return s.sched_auto_irr_thresh(1, 2, h); },
       -0.9f},
      {"negative nitrogen stress threshold",
       38,
       {every_op(38, {{kReal1, "-0.90000"}})},
       "every_op.mgt line 38, columns 32-43: the nitrogen stress threshold -0.9 is negative",
       [](const ModelState& s) { return s.hru_auto_n_stress(h); },
       -0.9f},
      {"negative largest application",
       38,
       {every_op(38, {{kReal2, "-50.00"}})},
       "every_op.mgt line 38, columns 45-50: the largest application -50 is negative; 200 is "
       "used",
       [](const ModelState& s) { return s.hru_auto_n_max_app(h); },
       200},
      {"negative largest yearly amount",
       38,
       {every_op(38, {{kReal3, "-10.00000"}})},
       "every_op.mgt line 38, columns 52-62: the largest yearly amount -10 is negative; 300 is "
       "used",
       [](const ModelState& s) { return s.hru_auto_n_max_year(h); },
       300},
      {"negative application efficiency",
       38,
       {every_op(38, {{kReal4, "-1.0"}})},
       "every_op.mgt line 38, columns 64-67: the application efficiency -1 is negative; 1.3 is "
       "used",
       [](const ModelState& s) { return s.hru_auto_fert_eff(h); },
       1.3f},
      {"negative surface fraction of automatic fertilisation",
       38,
       {every_op(38, {{kReal5, "-0.50"}})},
       "every_op.mgt line 38, columns 69-74: the fraction put into the top 10 mm -0.5 is "
       "negative; 0.2 is used",
       [](const ModelState& s) { return s.hru_auto_fert_surf_frac(h); },
       0.2f},
      {"negative curb fraction",
       41,
       {every_op(41, {{kReal2, "-0.50"}})},
       "every_op.mgt line 41, columns 45-50: the fraction of the curb length swept -0.5 is "
       "negative; 1 is used",
       [](const ModelState& s) { return s.sched_sweep_curb_frac(1, 1, h); },
       1},
      {"negative continuous fertilisation days",
       43,
       {every_op(43, {{kInt1, "-30"}})},
       "every_op.mgt line 43, columns 20-23: a continuous fertilisation of -30 days counts as "
       "1 day",
       [](const ModelState& s) { return s.sched_cfrt_days(1, 1, h); },
       -30},
      {"negative continuous fertilisation frequency",
       43,
       {every_op(43, {{kInt3, "-2"}})},
       "every_op.mgt line 43, columns 29-30: the days between applications -2 is negative; 1 "
       "is used",
       [](const ModelState& s) { return s.sched_cfrt_freq(1, 1, h); },
       1},
      {"negative continuous pesticide frequency",
       44,
       {every_op(44, {{kInt3, "-7"}})},
       "every_op.mgt line 44, columns 29-30: the days between applications -7 is negative; 1 "
       "is used",
       [](const ModelState& s) { return s.sched_cpst_freq(1, 1, h); },
       1},
      {"no continuous pesticide days",
       44,
       {every_op(44, {{kInt2, ""}})},
       "every_op.mgt line 44, columns 25-27: a continuous pesticide application of 0 days "
       "counts as 1 day",
       [](const ModelState& s) { return s.sched_cpst_days(1, 1, h); },
       0},
  };
  // The warnings the unedited fixtures give.
  std::map<std::string, std::size_t> baseline;
  // The fixtures give warnings even without an edit, so their number is measured here and not
  // written down as a constant. A record added to a fixture then needs no change in the cases,
  // unless they state their own total.
  for (const std::string file : {"every_op.mgt", "growing.mgt"}) {
    TempBasinDir dir;
    copy_mgt_fixture(file);
    // Read in the same way as the edited files below, with the same state and HRU, or the two
    // counts could not be compared.
    auto s = read_mgt(file);
    // Stored under the file's name, which the cases use again to look it up. A case that names a
    // third fixture needs that file in this loop too: operator[] would otherwise give it a
    // baseline of 0.
    baseline[file] = count_of(input_std_text(*s), "WARNING");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture(c.file);
    // The line replaced must not be one that already gives a warning in the fixture. Its warning
    // would vanish with the edit, and the total would come out one below the baseline plus one.
    edit_line(c.file, c.line, c.with.front());
    for (std::size_t k = 1; k < c.with.size(); ++k)
      edit_line(c.file, c.line + static_cast<int>(k), c.with[k]);
    auto s = read_mgt(c.file);
    // The value is checked before the messages, so a failure shows first whether the reader stored
    // the wrong number or only reported it differently.
    expect_values({{"stored", c.got(*s), c.expected}});
    const std::string said = input_std_text(*s);
    // Exactly one occurrence: none would mean the value was taken silently, and two that the same
    // value was checked in two places.
    EXPECT_EQ(count_of(said, c.warns), 1u) << said;
    // Normally the fixture's own warnings plus the new one. The case with -1 rotation years states
    // a total of 1 itself: no operation record is read then, so the warnings that the fixture's
    // records give do not appear either.
    const std::size_t warnings =
        c.warnings < 0 ? baseline[c.file] + 1 : static_cast<std::size_t>(c.warnings);
    EXPECT_EQ(count_of(said, "WARNING"), warnings) << said;
  }
}

// A product of values read (or of a record and the databases it names) that lies beyond
// single precision stops the run naming the file and line, instead of an overflow trap.
TEST(ManagementFile, ProductsBeyondSinglePrecisionStopTheRun) {
  // The values that overflow come partly from the state and partly from the file, so a case can
  // prepare the state, edit a line or do both.
  struct Case {
    std::string name;
    std::string file;
    // Passed on to read_mgt, which applies it to the state before the file is read. It sets
    // database entries or perturbation terms that the reader multiplies with the values of the
    // record.
    std::function<void(ModelState&)> prepare;
    // The line to replace, or 0 when the fixture's own records are enough and the overflow comes
    // from the prepared state alone.
    int line;
    std::string with;  // empty: the line as it is
    // The file and line are those of the record that uses the product, even where the large factor
    // comes from the plant database and not from the management file.
    std::string says;
  };
  const std::vector<Case> cases = {
      {"nitrogen target of a planting", "every_op.mgt",
       [](ModelState& s) { s.crop_rue(1) = 3.0e38f; }, 0, "",
       "every_op.mgt line 34, columns 20-23: the nitrogen target of plant 1 (yield N fraction x "
       "radiation-use efficiency x 350 or 1000) is beyond the range of single precision"},
      {"nitrogen target of the plant growing at the start", "growing.mgt",
       [](ModelState& s) { s.crop_rue(1) = 3.0e38f; }, 0, "",
       "growing.mgt line 5: the nitrogen target of plant 1"},
      {"perturbation terms whose sum overflows", "every_op.mgt",
       [](ModelState& s) {
         // The perturbation terms are applied only in analysis method 9; with another method the
         // large terms below would be ignored and the file read without a stop.
         s.cal_method = 9;
         // Each term alone fits a float, but their sum of 6.0e38 does not. The check must
         // therefore cover the addition of the terms and not just the product with the amount.
         s.hru_pert_fert(2, 1) = s.hru_pert_fert(2, 2) = 3.0e38f;
       },
       0, "",
       "every_op.mgt line 31, columns 32-43: the fertiliser amount 150 perturbed by the terms "
       "3e+38 and 3e+38 % of HRU 2 is beyond the range of single precision"},
      {"perturbed amount that overflows", "every_op.mgt",
       [](ModelState& s) {
         s.cal_method = 9;
         // Here the sum of the terms fits, since the second is 0, and only the product fails:
         // 1.0e5 x 1.0e38 / 100 is about 1e41. The amount 1.0e5 is itself within the limit of 1e6,
         // so the record passes the plain range check first.
         s.hru_pert_pest(2, 1) = 1.0e38f;
       },
       35, every_op(35, {{kReal1, "1.0e5"}}),
       "every_op.mgt line 35, columns 32-43: the pesticide amount 1e+05 perturbed by the terms "
       "1e+38 and 0 % of HRU 2 is beyond the range of single precision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempBasinDir dir;
    copy_mgt_fixture(c.file);
    if (c.line > 0) edit_line(c.file, c.line, c.with);
    // Made before the read and asked after it, to show that the stop comes from the reader's own
    // range check and not from a floating-point trap.
    const testing::TrappedFlags flags;
    // The arguments after the file are the HRU number and the function that prepares the state.
    // The messages name HRU 2, and the perturbation terms are set for HRU 2, so the number here
    // has to agree with both.
    const std::string message = fatal_message([&] { read_mgt(c.file, 2, c.prepare); });
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // The product must be found too large without being computed in a way that raises a flag. A
    // check for infinity after a float multiplication would give the right message and still fail
    // here.
    EXPECT_STREQ(flags.raised(), "");
  }
}

// In analysis method 9 an applied amount grows by the HRU's two perturbation terms, in %.
TEST(ManagementFile, PerturbationScalesFertiliserAndPesticideAmounts) {
  // The two terms are added before they are applied: 10 + 5 gives a factor of 1.15 and 172.5
  // kg/ha. Applied one after the other they would give 150 x 1.10 x 1.05 = 173.25, so the expected
  // value tells the two ways apart.
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  // The terms are set in the function handed to read_mgt because they must be in place before the
  // amounts are read: the scaled amount is what the schedule stores.
  auto s = read_mgt("every_op.mgt", 2, [](ModelState& st) {
    st.cal_method = 9;
    st.hru_pert_fert(2, 1) = 10.0f;
    st.hru_pert_fert(2, 2) = 5.0f;
    // Only the first pesticide term is set; the second stays 0, so the factor is 1 - 20 / 100 =
    // 0.8. A negative term lowers the amount, and in this range it cannot make it negative.
    st.hru_pert_pest(2, 1) = -20.0f;
  });
  // 150 x 1.15, 1.5 x 0.8 and, in year 2, 2 x 0.8.
  expect_values({{"fertiliser", s->sched_fert_amount(1, 1, 2), 172.5},
                 {"pesticide", s->sched_pest_amount(1, 1, 2), 1.2},
                 {"pesticide year 2", s->sched_pest_amount(2, 1, 2), 1.6},
                 {"continuous pesticide is not perturbed", s->sched_cpst_amount(1, 1, 2), 0.2f}});
}

// The example basin read as a run reads it: every management file agrees with the sizing
// pass, names only database entries that exist, and leaves no warning.
TEST(ManagementFile, ExampleBasinSchedulesReadCleanly) {
  // This test reads real combinations of files and databases in place of the single fixture. It
  // guards the checks above from the other side: a limit drawn too tight would show up here as a
  // warning or a stop.
  TempBasinDir dir;
  testing::copy_example_basin(dir);
  ModelState s;
  // The start-up is taken up to the stage of the watershed configuration, so the sizing pass, the
  // databases and the management files have been read, but readinpt has not yet run. The pesticide
  // count below depends on that stage.
  testing::start_up(s, testing::StartUp::configuration);
  const std::string said = input_std_text(s);
  // Any warning at all fails the test, whichever reader gave it, because the text holds what the
  // whole start-up wrote to input.std.
  EXPECT_EQ(said.find("WARNING"), std::string::npos) << said;
  // Every pesticide the sizing pass found in use is listed, and no other.
  integer in_use = 0;
  // The flags are 0 or 1, so their sum is the number of different pesticides in use. The loop runs
  // over the table's own extent and so covers the whole pesticide database.
  for (integer k = 1; k <= s.pest_in_use.extent(); ++k) in_use += s.pest_in_use(k);
  // At this stage the count still holds the readers' next free slot, one more than the pesticides
  // listed. With three pesticides it is 4 here, and readinpt_pesticides later brings it down to 3.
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
  // The fraction must lie strictly between 0 and 1 to be a real trigger. A table entry without one
  // holds 300, as the case with the negative heat-unit fraction shows, and the upper limit rules
  // that out.
  EXPECT_GT(s.sched_fert_hu_frac(1, 1, 6), 0.0f);
  EXPECT_LT(s.sched_fert_hu_frac(1, 1, 6), 1.0f);
  // Day 0 means that the record gives no date and falls due by heat units only. This is also why a
  // written date that comes to day 0 is refused.
  EXPECT_EQ(s.sched_fert_day(1, 1, 6), 0);
  // HRU 13, cornsoyi.mgt: irrigated automatically from the shallow aquifers of its own
  // subbasin, 4, the default of its source number.
  EXPECT_EQ(s.hru_irr_mark(13), "x");
  // Source 3 is the shallow aquifer. For the aquifer sources the number names a subbasin, so the
  // default on the next line is 4 and not the HRU's number, 13.
  EXPECT_EQ(s.hru_irr_source(13), 3);
  EXPECT_EQ(s.hru_irr_source_id(13), 4);
  // A threshold above 0 is what turns automatic irrigation on. It is looked up in slot 2 because
  // the first such record of a year is stored in slot k + 1.
  EXPECT_GT(s.sched_auto_irr_thresh(1, 2, 13), 0.0f);
}

// The slots of each operation kind that every_op.mgt needs, 1 + the most records of the kind in
// one rotation year: 2 tillages and 2 auto-irrigations in year 2, at most 1 record of every
// other kind (the fertilisation without a fertiliser takes no slot), 1 planting.
void every_op_own_slots(Dimensions& d) {
  // Gives each kind 2 slots, which is 1 plus the single record a year that most kinds have here.
  // The line below then raises the two kinds that need more, so it has to come second.
  testing::operation_slots(d, 2);
  // Two records in year 2 make 1 + 2 = 3 slots for tillage and for automatic irrigation. The extra
  // slot is needed by the latter, whose second record is stored in slot 3.
  d.max_till_slots = d.max_auto_irr_slots = 3;
}

// The schedule read into each kind's own slots holds, slot for slot, what it holds in slots as
// many as max_ops_per_year (3), and there every slot beyond a kind's own keeps its starting value:
// auto-irrigation's slot k + 1 and the pothole's are within the kinds' extents.
TEST(ManagementFile, EachKindsOwnSlotsHoldTheWholeSchedule) {
  // The same file is read twice, into tables of different width, and a third state is left unread.
  // Comparing all three shows both that narrow tables lose nothing and that the wide ones hold
  // nothing more.
  TempBasinDir dir;
  copy_mgt_fixture("every_op.mgt");
  const auto wide = read_mgt("every_op.mgt");
  // Never read into, so it shows the starting value of each table. These are not the same
  // everywhere, for example 0 for a day but 300 for a heat-unit fraction, so a plain comparison
  // with 0 would not do.
  const auto fresh = schedule_state();
  // The function adjusts the dimensions before the tables are allocated; afterwards their extents
  // are fixed.
  auto own = schedule_state(every_op_own_slots);
  own->allocate_cal_perturbation(*own);
  testing::open_input_std(*own);
  read_mgt_file(*own, "every_op.mgt", 2);
  // These two extents show that the narrow sizes took effect. If both states had the same sizes,
  // the comparison below would pass without testing anything.
  EXPECT_EQ(own->sched_till_day.extent(2), 3);
  EXPECT_EQ(own->sched_fert_day.extent(2), 2);

  // Every schedule table's values, year, slot and HRU in storage order.
  const auto values_of = [](const ModelState& s) {
    // Keyed by the table's name, so that tables of two states can be matched although their
    // extents differ.
    std::map<std::string, std::vector<double>> values;
    // The visitor takes its argument as auto because the schedule holds tables of both integer and
    // real elements. Converting to double brings them into one list without losing any digit of a
    // float.
    s.visit_schedule([&](const auto& a) {
      auto& v = values[a.name()];
      // The HRU runs fastest, then the slot, then the year. The comparison below walks its indices
      // in this same order and relies on it to find the matching element by position.
      for (integer y = 1; y <= a.extent(1); ++y)
        for (integer k = 1; k <= a.extent(2); ++k)
          for (integer h = 1; h <= a.extent(3); ++h) v.push_back(static_cast<double>(a(y, k, h)));
    });
    return values;
  };
  const auto own_values = values_of(*own);
  const auto fresh_values = values_of(*fresh);
  // The number of slots of each kind in the narrow state, which decides for each element of the
  // wide state what it is compared with.
  std::map<std::string, integer> own_slots;
  own->visit_schedule([&](const auto& a) { own_slots[a.name()] = a.extent(2); });
  // Counts the comparisons made within the kinds' own slots, for the check after the loops.
  integer compared = 0;
  wide->visit_schedule([&](const auto& a) {
    const std::string name = a.name();
    // at() throws for a name that the narrow state lacks, where operator[] would quietly add it
    // with 0 slots and turn each of its elements into a comparison with the starting value.
    const integer slots = own_slots.at(name);
    // Two positions are needed because the lists differ in length. With 3 wide slots, 2 own slots
    // and H HRUs, year 2 starts at position 3H in the wide list but at 2H in the narrow one.
    std::size_t at_own = 0, at_wide = 0;
    for (integer y = 1; y <= a.extent(1); ++y)
      for (integer k = 1; k <= a.extent(2); ++k)
        for (integer h = 1; h <= a.extent(3); ++h, ++at_wide) {
          const double value = static_cast<double>(a(y, k, h));
          // Slots up to the kind's own number exist in both states and must agree; those beyond
          // exist only in the wide one.
          if (k <= slots) {
            // The narrow position advances only here, once for each element that the narrow table
            // has. The wide position advances in the loop header for every element, so the two
            // stay in step across slots and years.
            EXPECT_EQ(value, own_values.at(name)[at_own++])
                << name << "(" << y << ", " << k << ", " << h << ")";
            ++compared;
          } else {
            // The unread state has the same extents as the wide one, so the wide position fits its
            // list as well. A value that differs would mean the file had stored something in a
            // slot for which the narrow table has no room.
            EXPECT_EQ(value, fresh_values.at(name)[at_wide])
                << name << "(" << y << ", " << k << ", " << h << ") beyond the kind's slots";
          }
        }
  });
  // Without this the test would also pass if visit_schedule visited no table at all, since the
  // loops above would then compare nothing.
  EXPECT_GT(compared, 0);
  // A few slots the file fills at the last of a kind's own: year 2's second tillage and its
  // second auto-irrigation's stress indicator (slot k + 1), the pothole action of year 1.
  EXPECT_EQ(own->sched_till_id(2, 2, 2), 2);
  // Slot 3 is the last that the narrow table has for this kind, filled by the second record of
  // year 2. One slot fewer, counted from the records alone, would leave it no place.
  EXPECT_EQ(own->sched_auto_irr_trigger(2, 3, 2), 1);
  // The single pothole action of year 1 stands in slot 2, behind the state that the year starts
  // with, and slot 2 is the last one this kind has.
  EXPECT_EQ(own->sched_pot_action(1, 2, 2), 0);
}

}  // namespace
}  // namespace vorn
