// The reach channel and stream water-quality files of a route command, and the channel
// hydraulics derived from them: Manning flow and the travel-time table.
#include "input/channel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "state/model_state.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/expect_values.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

using testing::expect_values;
using testing::Expected;
using testing::fatal_message;
using testing::input_std_text;
using testing::join_lines;
using testing::TempBasinDir;

// A state whose tables by subbasin hold `by_subbasin` entries and those by route command
// `by_reach`.
std::unique_ptr<ModelState> channel_state(integer by_subbasin = 4, integer by_reach = 4) {
  return testing::sized_state([=](Dimensions& d) {
    d.max_subbasins = by_subbasin;
    d.max_reaches = by_reach;
    d.max_hrus = 3;
    d.max_hyd_storage = d.max_command_lines = 8;
  });
}

// The lines of a fixture of tests/fixtures/channel; element 0 is line 1.
std::vector<std::string> fixture_lines(const std::string& name) {
  return testing::file_lines(testing::fixture_path("channel", name));
}

// The lines with line number `line` (1-based) replaced by text.
std::vector<std::string> with_line(std::vector<std::string> lines, int line,
                                   const std::string& text) {
  lines.at(static_cast<std::size_t>(line - 1)) = text;
  return lines;
}

// The values that readrte and readswq write at reach k (row 1 of the two-row arrays, the
// tributary channel, too), for checks that a reader wrote nothing, or only at its reach.
double reach_values_sum(const ModelState& s, integer k) {
  double sum = 0.0;
  if (k <= s.max_subbasins) {
    for (integer row : {1, 2}) {
      sum += std::abs(s.ch_width(row, k)) + std::abs(s.ch_slope(row, k)) +
             std::abs(s.ch_manning_n(row, k)) + std::abs(s.ch_hyd_cond(row, k));
    }
    sum += std::abs(s.ch_depth(k)) + std::abs(s.ch_length(k)) + std::abs(s.ch_bank_alpha(k));
  }
  if (k <= s.max_reaches) {
    sum += std::abs(s.ch_erodibility(k)) + std::abs(s.ch_cover(k)) +
           std::abs(s.ch_width_depth_ratio(k)) + std::abs(s.ch_no_outflow(k)) +
           std::abs(s.ch_depth_init(k)) + std::abs(s.ch_length_init(k)) +
           std::abs(s.ch_slope_init(k)) + std::abs(s.ch_width_init(k)) +
           std::abs(s.ch_algae_settling(k)) + std::abs(s.ch_reaeration_rate(k)) +
           std::abs(s.ch_cbod_settling(k)) + std::abs(s.ch_swq_spare6(k)) +
           std::abs(s.ch_pst_react_rate(k)) + std::abs(s.rch_pst_bed_conc(k)) +
           std::abs(s.ch_pst_bed_depth(k));
  }
  return sum;
}

double reach_table_sum(const ModelState& s) {
  double sum = 0.0;
  const integer larger = std::max(s.max_subbasins, s.max_reaches);
  for (integer k = 1; k <= larger; ++k) sum += reach_values_sum(s, k);
  return sum;
}

// ---------------------------------------------------------------------------------------
// Reach channel file

class ReachFile : public ::testing::Test {
 protected:
  // Writes text as reach.rte, opens it on unit 103 as the configuration reader does, puts
  // the reach number in sim_day and reads it.
  void read(const std::string& text, integer reach = 2) {
    dir.write("reach.rte", text);
    s->units.open_read(103, "reach.rte");
    s->sim_day = reach;
    readrte(*s);
  }
  void read_lines(const std::vector<std::string>& l, integer reach = 2) {
    read(join_lines(l), reach);
  }

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = channel_state();
  std::vector<std::string> lines = fixture_lines("reach.rte");
};

TEST_F(ReachFile, EveryLineGoesToItsReachAndTheCopiesFollow) {
  ASSERT_EQ(lines.size(), 12u);
  testing::open_input_std(*s);
  read_lines(lines, 2);
  expect_values({
      {"ch_width (2, 2)", s->ch_width(2, 2), 11.6},
      {"ch_depth", s->ch_depth(2), 0.57},
      {"ch_slope (2, 2)", s->ch_slope(2, 2), 0.0025},
      {"ch_length", s->ch_length(2), 6.3},
      {"ch_manning_n (2, 2)", s->ch_manning_n(2, 2), 0.045},
      {"ch_hyd_cond (2, 2)", s->ch_hyd_cond(2, 2), 2.5},
      {"ch_erodibility", s->ch_erodibility(2), 0.12},
      {"ch_cover", s->ch_cover(2), 0.3},
      {"ch_width_depth_ratio", s->ch_width_depth_ratio(2), 20.35},
      {"ch_bank_alpha", s->ch_bank_alpha(2), 0.065},
      {"ch_no_outflow", s->ch_no_outflow(2), 1},
      {"ch_depth_init", s->ch_depth_init(2), 0.57},
      {"ch_length_init", s->ch_length_init(2), 6.3},
      {"ch_slope_init", s->ch_slope_init(2), 0.0025},
      {"ch_width_init", s->ch_width_init(2), 11.6},
  });
  // Row 1 is the subbasin's tributary channel; the other reaches are other commands'.
  expect_values({{"ch_width (1, 2)", s->ch_width(1, 2), 0.0},
                 {"ch_slope (1, 2)", s->ch_slope(1, 2), 0.0},
                 {"ch_manning_n (1, 2)", s->ch_manning_n(1, 2), 0.0},
                 {"ch_hyd_cond (1, 2)", s->ch_hyd_cond(1, 2), 0.0}});
  for (integer other : {1, 3, 4}) EXPECT_EQ(reach_values_sum(*s, other), 0.0) << other;

  EXPECT_FALSE(s->units.is_open(103));
  EXPECT_EQ(input_std_text(*s), "");
}

TEST_F(ReachFile, ValuesOfZeroOrLessTakeTheirDefaultsAndTheCopiesTakeThemToo) {
  struct Case {
    int line;
    const char* text;
    double slope, manning_n, length, ratio;
    // A negative slope, roughness or length is no value of its kind: its default is told.
    std::string warning = "";
  };
  for (const Case& c : std::vector<Case>{
           {4, "0", 0.0001, 0.045, 6.3, 20.35},
           {4, "-0.002", 0.0001, 0.045, 6.3, 20.35,
            " WARNING: reach.rte line 4: the main channel slope -0.002 is negative; 0.0001 is "
            "used\n"},
           {4, "0.00005", 0.00005, 0.045, 6.3, 20.35},  // small but given: kept
           {6, "0", 0.0025, 0.014, 6.3, 20.35},
           {6, "-1", 0.0025, 0.014, 6.3, 20.35,
            " WARNING: reach.rte line 6: Manning's n of the main channel -1 is negative; 0.014 "
            "is used\n"},
           {5, "-2", 0.0025, 0.045, 0.001, 20.35,
            " WARNING: reach.rte line 5: the main channel length (km) -2 is negative; 0.001 is "
            "used\n"},
           {5, "0", 0.0025, 0.045, 0.001, 20.35},
           {10, "0", 0.0025, 0.045, 6.3, 3.5},
           {10, "-4", 0.0025, 0.045, 6.3, 3.5},
       }) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " holding " + c.text);
    s = channel_state();
    s->units.open_write(1, "input.std");
    read_lines(with_line(lines, c.line, c.text));
    EXPECT_EQ(input_std_text(*s), c.warning);
    expect_values({{"ch_slope (2, k)", s->ch_slope(2, 2), c.slope},
                   {"ch_slope_init", s->ch_slope_init(2), c.slope},
                   {"ch_manning_n (2, k)", s->ch_manning_n(2, 2), c.manning_n},
                   {"ch_length", s->ch_length(2), c.length},
                   {"ch_length_init", s->ch_length_init(2), c.length},
                   {"ch_width_depth_ratio", s->ch_width_depth_ratio(2), c.ratio}});
  }
}

// A negative bed conductivity would turn the transmission losses into a gain of water.
TEST_F(ReachFile, NegativeBedConductivityStopsTheRun) {
  EXPECT_EQ(fatal_message([&] { read_lines(with_line(lines, 7, "-0.5")); }),
            "reach.rte line 7: expected a hydraulic conductivity of the channel bed of 0 or more "
            "(mm/h), found \"-0.5\"");
}

// Erodibility and cover scale the channel's erosion: below 0 the reach would lose sediment
// to an eroding bed, and the bed would rise where it cuts down; above 1 the channel would give
// the water more sediment than its transport capacity leaves room for. 0 and 1 are kept.
TEST_F(ReachFile, ErosionFactorsOutsideZeroToOneStopTheRun) {
  struct Case {
    int line;
    const char* text;
    std::string message;  // empty: read as it is
  };
  for (const Case& c : std::vector<Case>{
           {8, "-0.1",
            "reach.rte line 8: expected a channel erodibility factor from 0 to 1, found "
            "\"-0.1\""},
           {9, "-1e-30",
            "reach.rte line 9: expected a channel cover factor from 0 to 1, found \"-1e-30\""},
           {8, "1.01",
            "reach.rte line 8: expected a channel erodibility factor from 0 to 1, found "
            "\"1.01\""},
           {8, "3.4e38",
            "reach.rte line 8: expected a channel erodibility factor from 0 to 1, found "
            "\"3.4e+38\""},
           {9, "1e38",
            "reach.rte line 9: expected a channel cover factor from 0 to 1, found \"1e+38\""},
           {8, "1", ""},
           {9, "1", ""},
           {8, "0", ""}}) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    s = channel_state();
    if (c.message.empty()) {
      read_lines(with_line(lines, c.line, c.text));
      EXPECT_EQ(c.line == 8 ? s->ch_erodibility(2) : s->ch_cover(2), std::stof(c.text));
    } else {
      EXPECT_EQ(fatal_message([&] { read_lines(with_line(lines, c.line, c.text)); }), c.message);
    }
  }
}

TEST_F(ReachFile, ValuesWithoutDefaultStayAsRead) {
  // Conductivity, erodibility, cover and bank alpha have no default here (a bank alpha of
  // 0 or less is replaced later, by the hydrology set-up).
  read_lines(with_line(with_line(with_line(with_line(lines, 7, "0"), 8, "0"), 9, "0"), 11, "-0.3"));
  expect_values({{"ch_hyd_cond (2, k)", s->ch_hyd_cond(2, 2), 0.0},
                 {"ch_erodibility", s->ch_erodibility(2), 0.0},
                 {"ch_cover", s->ch_cover(2), 0.0},
                 {"ch_bank_alpha", s->ch_bank_alpha(2), -0.3}});
}

TEST_F(ReachFile, OptionalTailEndsAtTheEndOfTheFile) {
  struct Case {
    int line_count;
    double cover, ratio, bank_alpha;
    integer no_outflow;
  };
  for (const Case& c : std::vector<Case>{{8, 0.0, 3.5, 0.0, 0},
                                         {9, 0.3, 3.5, 0.0, 0},
                                         {10, 0.3, 20.35, 0.0, 0},
                                         {11, 0.3, 20.35, 0.065, 0},
                                         {12, 0.3, 20.35, 0.065, 1}}) {
    SCOPED_TRACE(std::to_string(c.line_count) + " lines");
    s = channel_state();
    testing::open_input_std(*s);
    read(join_lines(lines, c.line_count));
    expect_values({{"ch_cover", s->ch_cover(2), c.cover},
                   {"ch_width_depth_ratio", s->ch_width_depth_ratio(2), c.ratio},
                   {"ch_bank_alpha", s->ch_bank_alpha(2), c.bank_alpha},
                   {"ch_no_outflow", s->ch_no_outflow(2), c.no_outflow},
                   {"ch_erodibility (line 8)", s->ch_erodibility(2), 0.12}});
    EXPECT_FALSE(s->units.is_open(103));
    // A file cut short is told once, at the first line missing.
    EXPECT_EQ(input_std_text(*s),
              c.line_count == 12
                  ? std::string()
                  : " WARNING: reach.rte line " + std::to_string(c.line_count + 1) +
                        ": the file ends before this line, but its layout reads 12 lines; the "
                        "values of the lines missing keep their starting values or take their "
                        "defaults\n");
  }
}

TEST_F(ReachFile, UnreadableOptionalValueIsSkippedReportedAndReadingGoesOn) {
  // A word on line 10, then 0.8 on line 11 and nothing more.
  std::vector<std::string> l(lines.begin(), lines.begin() + 11);
  l[9] = "    wide    | bankfull width/depth ratio";
  l[10] = "0.8";
  testing::open_input_std(*s);
  read_lines(l);
  expect_values({{"ch_width_depth_ratio (default)", s->ch_width_depth_ratio(2), 3.5},
                 {"ch_bank_alpha", s->ch_bank_alpha(2), 0.8},
                 {"ch_no_outflow", s->ch_no_outflow(2), 0}});
  EXPECT_EQ(input_std_text(*s),
            " WARNING: reach.rte line 10: expected a number for ch_width_depth_ratio, the "
            "bankfull width/depth ratio, found \"wide\"; the value is skipped\n"
            " WARNING: reach.rte line 12: the file ends before this line, but its layout reads "
            "12 lines; the values of the lines missing keep their starting values or take "
            "their defaults\n");

  // The switch is an integer: "1.0" is not one, and the outflow stays normal.
  s = channel_state();
  testing::open_input_std(*s);
  read_lines(with_line(lines, 12, "1.0"));
  EXPECT_EQ(s->ch_no_outflow(2), 0);
  EXPECT_NE(input_std_text(*s).find("reach.rte line 12: expected an integer for ch_no_outflow"),
            std::string::npos);
}

TEST_F(ReachFile, MissingOrUnreadableRequiredLineStopsTheRunNamingFileAndLine) {
  struct Case {
    int line;
    const char* what;
  };
  const std::vector<Case> required = {
      {1, "the title line"},
      {2, "a number for ch_width, the bankfull width of the main channel (m)"},
      {3, "a number for ch_depth, the bankfull depth of the main channel (m)"},
      {4, "a number for ch_slope, the main channel slope (m/m)"},
      {5, "a number for ch_length, the main channel length (km)"},
      {6, "a number for ch_manning_n, Manning's n of the main channel"},
      {7, "a number for ch_hyd_cond, the hydraulic conductivity of the channel bed (mm/h)"},
      {8, "a number for ch_erodibility, the channel erodibility factor"},
  };
  for (const Case& c : required) {
    SCOPED_TRACE("line " + std::to_string(c.line));
    s = channel_state();
    EXPECT_EQ(fatal_message([&] { read(join_lines(lines, c.line - 1)); }),
              "reach.rte line " + std::to_string(c.line) + ": expected " + c.what +
                  ", found the end of the file");
    if (c.line == 1) continue;
    s = channel_state();
    EXPECT_EQ(
        fatal_message([&] { read_lines(with_line(lines, c.line, "  abc  | text")); }),
        "reach.rte line " + std::to_string(c.line) + ": expected " + c.what + ", found \"abc\"");
  }

  s = channel_state();
  s->units.open_read(103, "nowhere.rte");
  s->sim_day = 1;
  const std::string message = fatal_message([&] { readrte(*s); });
  EXPECT_EQ(message.rfind("nowhere.rte: cannot open file", 0), 0u) << message;
}

// The section the reach file takes: a bankfull width of 1 mm to 100 km (the widest rivers in
// flood span some tens of km; a width of 1e20 m overflows Manning's flow) and a bankfull depth
// of 1 mm to 1000 m (the deepest channels are some 200 m deep; a depth of 1e-30 m carries no
// flow): a value outside, 0 included, stops the run naming its own line and the range. The
// longest river, the Nile, runs 6650 km, and a reach shorter than 1 m (what a length of 0
// takes) is none: a length of 1e-30 km overflows the hourly routing's section area.
TEST_F(ReachFile, ChannelBeyondAnyRiverStopsTheRun) {
  struct Case {
    int line;
    const char* text;
    std::string message;  // empty: kept as read
  };
  const std::string harm = ": its section would carry no flow, or a flow beyond single precision";
  const std::string width =
      "reach.rte line 2: the bankfull width of the main channel (m) of reach 2 is ";
  const std::string depth =
      "reach.rte line 3: the bankfull depth of the main channel (m) of reach 2 is ";
  const std::string length =
      "reach.rte line 5: expected a main channel length of 0.001 to 10000 km (0 or less: "
      "0.001), found ";
  for (const Case& c : std::vector<Case>{
           {2, "0", width + "0, outside 0.001 to 1e+05" + harm},
           {2, "-3.5", width + "-3.5, outside 0.001 to 1e+05" + harm},
           {2, "0.00099999", width + "0.00099999, outside 0.001 to 1e+05" + harm},
           {2, "0.001", ""},
           {2, "1e20", width + "1e+20, outside 0.001 to 1e+05" + harm},
           {2, "100000.01", width + "100000.01, outside 0.001 to 1e+05" + harm},
           {2, "1e5", ""},
           {3, "0.0", depth + "0, outside 0.001 to 1000" + harm},
           {3, "-0.2", depth + "-0.2, outside 0.001 to 1000" + harm},
           {3, "1e-30", depth + "1e-30, outside 0.001 to 1000" + harm},
           {3, "0.00099999", depth + "0.00099999, outside 0.001 to 1000" + harm},
           {3, "0.001", ""},
           {3, "1000.0001", depth + "1000.0001, outside 0.001 to 1000" + harm},
           {3, "1e20", depth + "1e+20, outside 0.001 to 1000" + harm},
           {3, "1000", ""},
           {5, "1e-30", length + "\"1e-30\""},
           {5, "0.00099", length + "\"0.00099\""},
           {5, "10001", length + "\"10001\""},
           {5, "1e20", length + "\"1e+20\""},
           {5, "0.001", ""},
           {5, "10000", ""},
       }) {
    SCOPED_TRACE(std::string("line ") + std::to_string(c.line) + " holding " + c.text);
    s = channel_state();
    if (c.message.empty()) {
      read_lines(with_line(lines, c.line, c.text));
      const real kept = c.line == 2   ? s->ch_width(2, 2)
                        : c.line == 3 ? s->ch_depth(2)
                                      : s->ch_length(2);
      EXPECT_EQ(kept, std::stof(c.text));
    } else {
      EXPECT_EQ(fatal_message([&] { read_lines(with_line(lines, c.line, c.text)); }), c.message);
    }
  }
}

TEST_F(ReachFile, ReachNumberOutsideEitherTableStopsTheRunBeforeAnyWrite) {
  struct Case {
    integer by_subbasin, by_reach, reach;
    bool fits;
  };
  for (const Case& c : std::vector<Case>{{4, 3, 3, true},
                                         {4, 3, 4, false},  // beyond the route commands
                                         {3, 5, 4, false},  // beyond the subbasins
                                         {3, 5, 3, true},
                                         {4, 4, 1, true},
                                         {4, 4, 0, false},
                                         {4, 4, -2, false},
                                         {4, 4, 5, false}}) {
    SCOPED_TRACE("tables " + std::to_string(c.by_subbasin) + " and " + std::to_string(c.by_reach) +
                 ", reach " + std::to_string(c.reach));
    s = channel_state(c.by_subbasin, c.by_reach);
    if (c.fits) {
      read_lines(lines, c.reach);
      EXPECT_FLOAT_EQ(s->ch_width_init(c.reach), 11.6f);
      continue;
    }
    const std::string message = fatal_message([&] { read_lines(lines, c.reach); });
    const integer limit = std::min(c.by_subbasin, c.by_reach);
    EXPECT_EQ(message.rfind("reach.rte: reach number " + std::to_string(c.reach) +
                                " lies outside 1 to " + std::to_string(limit),
                            0),
              0u)
        << message;
    EXPECT_EQ(reach_table_sum(*s), 0.0);
  }
}

TEST_F(ReachFile, LaterFileOfTheSameReachOverwritesWhatItGivesAndKeepsTheRest) {
  read_lines(lines);
  std::vector<std::string> second = {" second file", "9.0",  "0.6", "0",
                                     "4.0",          "0.05", "1.5", "0.2"};
  read_lines(second);
  expect_values({{"ch_width (2, k)", s->ch_width(2, 2), 9.0},
                 {"ch_depth", s->ch_depth(2), 0.6},
                 {"ch_slope (2, k) (default)", s->ch_slope(2, 2), 0.0001},
                 {"ch_length", s->ch_length(2), 4.0},
                 {"ch_manning_n (2, k)", s->ch_manning_n(2, 2), 0.05},
                 {"ch_hyd_cond (2, k)", s->ch_hyd_cond(2, 2), 1.5},
                 {"ch_erodibility", s->ch_erodibility(2), 0.2},
                 {"ch_cover (earlier file)", s->ch_cover(2), 0.3},
                 {"ch_width_depth_ratio (earlier file)", s->ch_width_depth_ratio(2), 20.35},
                 {"ch_bank_alpha (earlier file)", s->ch_bank_alpha(2), 0.065},
                 {"ch_no_outflow (earlier file)", s->ch_no_outflow(2), 1},
                 {"ch_depth_init", s->ch_depth_init(2), 0.6},
                 {"ch_length_init", s->ch_length_init(2), 4.0},
                 {"ch_slope_init", s->ch_slope_init(2), 0.0001},
                 {"ch_width_init", s->ch_width_init(2), 9.0}});
}

// ---------------------------------------------------------------------------------------
// Stream water-quality file

class StreamQualityFile : public ::testing::Test {
 protected:
  // Writes text as stream.swq, opens it on unit 104 as the configuration reader does and
  // reads it for reach 2.
  void read(const std::string& text, integer route_option = 0, integer reach = 2) {
    dir.write("stream.swq", text);
    s->units.open_read(104, "stream.swq");
    s->sim_day = reach;
    s->rain_runoff_route_opt = route_option;
    readswq(*s);
  }

  // The 13 rates that hourly routing takes per hour, divided by per_step, and the others.
  struct Rates {
    double algae_settling, benthic_p, benthic_nh4, orgn_settling, orgp_settling, cbod_deox,
        reaeration, cbod_settling, sed_o2, nh4_oxid, no2_oxid, orgn_hydrol, orgp_mineral;
  };
  struct Pesticide {
    double react, volat, partition, settle, resusp, mix, bed_conc, bed_react, burial, bed_depth;
  };
  void expect_reach(const Rates& r, double per_step, const Pesticide& p, integer k = 2) {
    expect_values({
        {"ch_algae_settling", s->ch_algae_settling(k), r.algae_settling / per_step},
        {"ch_benthic_p_source", s->ch_benthic_p_source(k), r.benthic_p / per_step},
        {"ch_benthic_nh4_source", s->ch_benthic_nh4_source(k), r.benthic_nh4 / per_step},
        {"ch_orgn_settling", s->ch_orgn_settling(k), r.orgn_settling / per_step},
        {"ch_orgp_settling", s->ch_orgp_settling(k), r.orgp_settling / per_step},
        {"ch_cbod_deox_rate", s->ch_cbod_deox_rate(k), r.cbod_deox / per_step},
        {"ch_reaeration_rate", s->ch_reaeration_rate(k), r.reaeration / per_step},
        {"ch_cbod_settling", s->ch_cbod_settling(k), r.cbod_settling / per_step},
        {"ch_sed_o2_demand", s->ch_sed_o2_demand(k), r.sed_o2 / per_step},
        {"ch_nh4_oxid_rate", s->ch_nh4_oxid_rate(k), r.nh4_oxid / per_step},
        {"ch_no2_oxid_rate", s->ch_no2_oxid_rate(k), r.no2_oxid / per_step},
        {"ch_orgn_hydrol_rate", s->ch_orgn_hydrol_rate(k), r.orgn_hydrol / per_step},
        {"ch_orgp_mineral_rate", s->ch_orgp_mineral_rate(k), r.orgp_mineral / per_step},
        {"ch_pst_react_rate", s->ch_pst_react_rate(k), p.react},
        {"ch_pst_volat_coef", s->ch_pst_volat_coef(k), p.volat},
        {"ch_pst_partition", s->ch_pst_partition(k), p.partition},
        {"ch_pst_settle_vel", s->ch_pst_settle_vel(k), p.settle},
        {"ch_pst_resusp_vel", s->ch_pst_resusp_vel(k), p.resusp},
        {"ch_pst_mix_vel", s->ch_pst_mix_vel(k), p.mix},
        {"rch_pst_bed_conc", s->rch_pst_bed_conc(k), p.bed_conc},
        {"ch_pst_bed_react_rate", s->ch_pst_bed_react_rate(k), p.bed_react},
        {"ch_pst_burial_vel", s->ch_pst_burial_vel(k), p.burial},
        {"ch_pst_bed_depth", s->ch_pst_bed_depth(k), p.bed_depth},
    });
  }

  static constexpr Rates kFixtureRates = {0.8, 0.04, 0.4, 0.06, 0.07, 1.5, 40.0,
                                          0.3, 1.8,  0.6, 1.2,  0.25, 0.3};
  static constexpr Pesticide kFixturePesticide = {0.0085, 0.012, 0.00004, 0.8,    0.003,
                                                  0.0015, 2.5,   0.04,    0.0025, 0.045};
  static constexpr Rates kDefaultRates = {1.0, 0.05, 0.5,  0.05, 0.05, 1.71, 50.0,
                                          0.0, 2.0,  0.55, 1.1,  0.21, 0.35};
  static constexpr Pesticide kDefaultPesticide = {0.007, 0.01, 0.0,  1.0,   0.002,
                                                  0.001, 0.0,  0.05, 0.002, 0.03};

  TempBasinDir dir;
  std::unique_ptr<ModelState> s = channel_state();
  std::vector<std::string> lines = fixture_lines("stream.swq");
};

TEST_F(StreamQualityFile, EveryLineIsReadAndOnlyHourlyRoutingTakesTheRatesPerHour) {
  ASSERT_EQ(lines.size(), 30u);
  struct Case {
    integer route_option;
    double per_step;
  };
  for (const Case& c : std::vector<Case>{{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 24.0}, {4, 24.0}}) {
    SCOPED_TRACE("rain_runoff_route_opt " + std::to_string(c.route_option));
    s = channel_state();
    testing::open_input_std(*s);
    read(join_lines(lines), c.route_option);
    expect_reach(kFixtureRates, c.per_step, kFixturePesticide);
    // The kept values of lines 8, 9, 14 and 15 are never per hour.
    expect_values({{"ch_swq_spare6 (line 8)", s->ch_swq_spare6(2), 0.25},
                   {"ch_swq_spare7 (line 9)", s->ch_swq_spare7(2), 0.35},
                   {"ch_swq_spare12 (line 14)", s->ch_swq_spare12(2), 0.11},
                   {"ch_swq_spare13 (line 15)", s->ch_swq_spare13(2), 0.12}});
    EXPECT_EQ(s->ch_reaeration_rate(1), 0.0f);
    EXPECT_EQ(s->ch_reaeration_rate(3), 0.0f);
    EXPECT_FALSE(s->units.is_open(104));
    EXPECT_EQ(input_std_text(*s), "");
  }
}

TEST_F(StreamQualityFile, FileWithoutValuesGivesEveryDefault) {
  struct Case {
    const char* name;
    int line_count;
    integer route_option;
    double per_step;
  };
  for (const Case& c : std::vector<Case>{{"empty file", 0, 0, 1.0},
                                         {"titles only", 2, 0, 1.0},
                                         {"empty file, hourly routing", 0, 3, 24.0},
                                         {"titles only, hourly routing", 2, 3, 24.0}}) {
    SCOPED_TRACE(c.name);
    s = channel_state();
    read(join_lines(lines, c.line_count), c.route_option);
    expect_reach(kDefaultRates, c.per_step, kDefaultPesticide);
  }
}

TEST_F(StreamQualityFile, FileEndingAfterLineTwelveDefaultsTheRest) {
  read(join_lines(lines, 12));
  Rates rates = kDefaultRates;
  rates.algae_settling = 0.8;
  rates.benthic_p = 0.04;
  rates.benthic_nh4 = 0.4;
  rates.orgn_settling = 0.06;
  rates.orgp_settling = 0.07;
  rates.cbod_deox = 1.5;
  rates.reaeration = 40.0;
  rates.cbod_settling = 0.3;
  expect_reach(rates, 1.0, kDefaultPesticide);
  EXPECT_EQ(s->ch_swq_spare12(2), 0.0f);
}

TEST_F(StreamQualityFile, EachValueTakesItsOwnDefaultRule) {
  struct Rule {
    int line;
    const char* text;
    double expected;
    const char* name;
  };
  auto value_at = [&](int line) -> double {
    switch (line) {
      case 3: return s->ch_algae_settling(2);
      case 11: return s->ch_reaeration_rate(2);
      case 12: return s->ch_cbod_settling(2);
      case 19: return s->ch_orgp_mineral_rate(2);
      case 21: return s->ch_pst_react_rate(2);
      case 23: return s->ch_pst_partition(2);
      case 27: return s->rch_pst_bed_conc(2);
      case 30: return s->ch_pst_bed_depth(2);
      default: ADD_FAILURE() << "no value for line " << line; return 0.0;
    }
  };
  for (const Rule& r : std::vector<Rule>{
           {3, "-0.5", 1.0, "algae settling below 0 takes 1.0"},
           {3, "0", 1.0, "algae settling of 0 takes 1.0"},
           {3, "0.000001", 0.000001, "a small positive rate is kept"},
           {11, "0", 50.0, "reaeration of 0 takes 50.0"},
           {19, "-1", 0.35, "P mineralisation below 0 takes 0.35"},
           {12, "0", 0.0, "CBOD settling of 0 stays 0"},
           {12, "-0.1", -0.1, "CBOD settling has no default"},
           {21, "0.000001", 0.007, "a pesticide value of 0.000001 is replaced"},
           {21, "0.0000012", 0.0000012, "a pesticide value above 0.000001 is kept"},
           {21, "-3", 0.007, "a negative decay rate takes 0.007"},
           {23, "0.0000005", 0.0, "a partition coefficient below 0.000001 becomes 0"},
           {27, "0.0000009", 0.0, "a bed concentration below 0.000001 becomes 0"},
           {30, "0", 0.03, "a bed depth of 0 takes 0.03"},
       }) {
    SCOPED_TRACE(r.name);
    s = channel_state();
    read(join_lines(with_line(lines, r.line, r.text)));
    EXPECT_NEAR(value_at(r.line), r.expected, 1e-6 * std::max(1.0, std::abs(r.expected)));
  }
}

// Every value has its bounds. The kinetic rates (per day, taken per hour with hourly routing)
// run beyond the ranges measured in streams, kept and told: algae settle by up to 2 m/day;
// beds give up to 1000 mg of P or N and take up to 10000 mg of oxygen per m2 a day; organic N
// and P settle, ammonium is oxidised, organic N hydrolysed, organic P mineralised and CBOD
// settles by up to 1 per day, nitrite is oxidised by up to 2, CBOD decays by up to 3.4 and most
// streams reaerate by up to 100 per day. The run stops only beyond what the kinetics hold per
// step: a rate of 10000 per day, a velocity of 100000 m/day, a bed flux of 1000000 mg/m2/day;
// and a CBOD settling rate below -1 per day, a source that more than doubles the CBOD every
// day. The pesticide values have bounds far beyond any reach (a rate of 10000 per day, a
// velocity of 100000 m/day, a partition coefficient of 1000 m3/g, a bed concentration of 1e10
// mg/m3, more than the bed's solids weigh, an active bed of 100 m). A stop or a warning names
// the file, the line and the range; a value kept is the file's, per hour with hourly routing.
TEST_F(StreamQualityFile, ValuesBeyondTheMeasuredAreKeptAndToldBeyondTheKineticsStopTheRun) {
  const std::string rate_harm =
      ": the kinetics hold a rate at 10000 per step, and would not take it as given";
  const std::string velocity_harm =
      ": the kinetics hold a velocity at 100000 m per step, and would not take it as given";
  const std::string bed_harm =
      ": the kinetics hold a flux to or from the bed at 1000000 mg/m2 per step, and would not "
      "take it as given";
  const std::string cbod_source_harm =
      ": a source of CBOD of more than 1 per day would more than double the CBOD every day, "
      "without end";
  const std::string pesticide = ": the reach's pesticide balance would pass single precision";
  const std::string kept = "; it is used as given\n";
  struct Case {
    int line;
    const char* text;
    std::string message;           // the stop's; empty: kept as read
    std::string warning = {};      // on input.std where kept
    const char* line10 = nullptr;  // line 10 in place of the fixture's 1.5
  };
  auto at = [](int line, const char* what) {
    return "stream.swq line " + std::to_string(line) + ": " + what + " is ";
  };
  auto warned = [&](int line, const char* what) { return " WARNING: " + at(line, what); };
  const char* algae = "ch_algae_settling, the algae settling rate (m/day)";
  const char* benthic_p = "ch_benthic_p_source, the benthic source rate of dissolved P (mg/m2/day)";
  const char* benthic_n = "ch_benthic_nh4_source, the benthic source rate of NH4-N (mg/m2/day)";
  const char* orgn_settling = "ch_orgn_settling, the organic N settling rate (1/day)";
  const char* orgp_settling = "ch_orgp_settling, the organic P settling rate (1/day)";
  const char* decay = "ch_cbod_deox_rate, the CBOD deoxygenation rate (1/day)";
  const char* reaeration = "ch_reaeration_rate, the reaeration rate (1/day)";
  const char* cbod_settling = "ch_cbod_settling, the CBOD settling rate (1/day)";
  const char* sod = "ch_sed_o2_demand, the sediment oxygen demand rate (mg/m2/day)";
  const char* nh4_oxid = "ch_nh4_oxid_rate, the NH4 to NO2 oxidation rate (1/day)";
  const char* no2_oxid = "ch_no2_oxid_rate, the NO2 to NO3 oxidation rate (1/day)";
  const char* hydrol = "ch_orgn_hydrol_rate, the organic N hydrolysis rate (1/day)";
  const char* mineral = "ch_orgp_mineral_rate, the organic P mineralisation rate (1/day)";
  const std::string in_streams = " measured in streams" + kept;
  const Case cases[] = {
      // Algae settling: 2 measured, 100000 m/day held.
      {3, "2", ""},
      {3, "2.0000002", "",
       warned(3, algae) + "2.0000002, above 2, beyond the algae settling rates" + in_streams},
      {3, "100000", "",
       warned(3, algae) + "1e+05, above 2, beyond the algae settling rates" + in_streams},
      {3, "100000.01", at(3, algae) + "100000.01, above 1e+05" + velocity_harm},
      // Benthic sources: 1000 measured, 1000000 mg/m2/day held.
      {4, "1000", ""},
      {4, "1000.0001", "",
       warned(4, benthic_p) + "1000.0001, above 1000, beyond the benthic sources" + in_streams},
      {4, "1000000", "",
       warned(4, benthic_p) + "1e+06, above 1000, beyond the benthic sources" + in_streams},
      {4, "1000000.1", at(4, benthic_p) + "1000000.1, above 1e+06" + bed_harm},
      {5, "1000", ""},
      {5, "1000000", "",
       warned(5, benthic_n) + "1e+06, above 1000, beyond the benthic sources" + in_streams},
      {5, "1e38", at(5, benthic_n) + "1e+38, above 1e+06" + bed_harm},
      // First-order rates: 1 (2 for nitrite, 3.4 for CBOD decay, 100 for reaeration) measured,
      // 10000 per day held.
      {6, "1", ""},
      {6, "1.0000001", "",
       warned(6, orgn_settling) + "1.0000001, above 1, beyond the rates" + in_streams},
      {6, "10000", "", warned(6, orgn_settling) + "10000, above 1, beyond the rates" + in_streams},
      {6, "10000.001", at(6, orgn_settling) + "10000.001, above 10000" + rate_harm},
      {7, "1", ""},
      {7, "3.4e38", at(7, orgp_settling) + "3.4e+38, above 10000" + rate_harm},
      {10, "3.4", ""},
      {10, "3.4000003", "",
       warned(10, decay) + "3.4000003, above 3.4, beyond the CBOD decay rates" + in_streams},
      {10, "10000.001", at(10, decay) + "10000.001, above 10000" + rate_harm},
      {11, "100", ""},
      {11, "100.00001", "",
       warned(11, reaeration) +
           "100.00001, above 100, beyond the reaeration rates of most "
           "streams" +
           kept},
      {11, "300", "",
       warned(11, reaeration) + "300, above 100, beyond the reaeration rates of most streams" +
           kept},
      {11, "10000", "",
       warned(11, reaeration) + "10000, above 100, beyond the reaeration rates of most streams" +
           kept},
      {11, "10000.001", at(11, reaeration) + "10000.001, above 10000" + rate_harm},
      {11, "3.4e38", at(11, reaeration) + "3.4e+38, above 10000" + rate_harm},
      // CBOD settling: 1 measured; a source of at most 1 per day; 10000 per day held. Where
      // the source outweighs the decay of line 10 the CBOD grows, which both lines are told of.
      {12, "1", ""},
      {12, "1.0000001", "",
       warned(12, cbod_settling) + "1.0000001, above 1, beyond the CBOD settling rates" +
           in_streams},
      {12, "10000.001", at(12, cbod_settling) + "10000.001, outside -1 to 10000" + rate_harm},
      {12, "-1", ""},  // against the fixture's decay of 1.5
      {12, "-1", "", "", "1"},
      {12, "-0.36", "", "", "0.5"},
      {12, "-0.2", "", "", "0.2"},
      {12, "-1", "", "", "0"},  // the default decay, 1.71
      {12, "-0.5", "",
       " WARNING: stream.swq lines 10 and 12: the CBOD settling rate -0.5 is a source of CBOD "
       "that outweighs its decay rate 0.2 (1/day), so the CBOD grows along the reach; they are "
       "used as given\n",
       "0.2"},
      {12, "-1.0000001",
       at(12, cbod_settling) + "-1.0000001, outside -1 to 10000" + cbod_source_harm},
      {12, "-3.4e38", at(12, cbod_settling) + "-3.4e+38, outside -1 to 10000" + cbod_source_harm},
      // Sediment oxygen demand: 10000 measured, 1000000 mg/m2/day held.
      {13, "10000", ""},
      {13, "10000.001", "",
       warned(13, sod) + "10000.001, above 10000, beyond the sediment oxygen demands" + in_streams},
      {13, "1000000", "",
       warned(13, sod) + "1e+06, above 10000, beyond the sediment oxygen demands" + in_streams},
      {13, "1000000.1", at(13, sod) + "1000000.1, above 1e+06" + bed_harm},
      {16, "1", ""},
      {16, "1.0000001", "",
       warned(16, nh4_oxid) + "1.0000001, above 1, beyond the rates" + in_streams},
      {16, "10000.001", at(16, nh4_oxid) + "10000.001, above 10000" + rate_harm},
      {17, "2", ""},
      {17, "2.0000002", "",
       warned(17, no2_oxid) + "2.0000002, above 2, beyond the nitrite oxidation rates" +
           in_streams},
      {17, "10000", "",
       warned(17, no2_oxid) + "10000, above 2, beyond the nitrite oxidation rates" + in_streams},
      {17, "10000.001", at(17, no2_oxid) + "10000.001, above 10000" + rate_harm},
      {18, "1", ""},
      {18, "1e10", at(18, hydrol) + "1e+10, above 10000" + rate_harm},
      {19, "1", ""},
      {19, "1.0000001", "",
       warned(19, mineral) + "1.0000001, above 1, beyond the rates" + in_streams},
      {19, "10000", "", warned(19, mineral) + "10000, above 1, beyond the rates" + in_streams},
      {21, "3.4e38",
       at(21, "ch_pst_react_rate, the pesticide reaction rate in the water (1/day)") +
           "3.4e+38, above 10000" + pesticide},
      {21, "10000", ""},
      {22, "1e38",
       at(22, "ch_pst_volat_coef, the pesticide volatilisation coefficient (m/day)") +
           "1e+38, above 1e+05" + pesticide},
      {23, "1001",
       at(23, "ch_pst_partition, the pesticide partition coefficient (m3/g)") + "1001, above 1000" +
           pesticide},
      {24, "100000", ""},
      {25, "1e10",
       at(25, "ch_pst_resusp_vel, the pesticide resuspension velocity (m/day)") +
           "1e+10, above 1e+05" + pesticide},
      {26, "3.4e38",
       at(26, "ch_pst_mix_vel, the pesticide mixing velocity (m/day)") + "3.4e+38, above 1e+05" +
           pesticide},
      {27, "1e38",
       at(27, "rch_pst_bed_conc, the pesticide concentration in the bed (mg/m3)") +
           "1e+38, above 1e+10" + pesticide},
      {28, "1e5",
       at(28, "ch_pst_bed_react_rate, the pesticide reaction rate in the bed (1/day)") +
           "1e+05, above 10000" + pesticide},
      {29, "3.4e38",
       at(29, "ch_pst_burial_vel, the pesticide burial velocity (m/day)") + "3.4e+38, above 1e+05" +
           pesticide},
      {30, "101",
       at(30, "ch_pst_bed_depth, the depth of the active bed layer (m)") + "101, above 100" +
           pesticide},
      {30, "100", ""},
  };
  auto value_at = [&](int line) -> real {
    switch (line) {
      case 3: return s->ch_algae_settling(2);
      case 4: return s->ch_benthic_p_source(2);
      case 5: return s->ch_benthic_nh4_source(2);
      case 6: return s->ch_orgn_settling(2);
      case 7: return s->ch_orgp_settling(2);
      case 10: return s->ch_cbod_deox_rate(2);
      case 11: return s->ch_reaeration_rate(2);
      case 12: return s->ch_cbod_settling(2);
      case 13: return s->ch_sed_o2_demand(2);
      case 16: return s->ch_nh4_oxid_rate(2);
      case 17: return s->ch_no2_oxid_rate(2);
      case 18: return s->ch_orgn_hydrol_rate(2);
      case 19: return s->ch_orgp_mineral_rate(2);
      case 21: return s->ch_pst_react_rate(2);
      case 24: return s->ch_pst_settle_vel(2);
      case 30: return s->ch_pst_bed_depth(2);
      default: ADD_FAILURE() << "no value for line " << line; return 0.0f;
    }
  };
  for (const Case& c : cases) {
    for (const integer route_option : {0, 3}) {
      SCOPED_TRACE(std::to_string(c.line) + ": " + c.text + (c.line10 ? ", line 10: " : "") +
                   (c.line10 ? c.line10 : "") + ", route option " + std::to_string(route_option));
      s = channel_state();
      testing::open_input_std(*s);
      std::vector<std::string> l = with_line(lines, c.line, c.text);
      if (c.line10 != nullptr) l = with_line(l, 10, c.line10);
      const std::string text = join_lines(l);
      if (!c.message.empty()) {
        EXPECT_EQ(fatal_message([&] { read(text, route_option); }), c.message);
      } else {
        read(text, route_option);
        const bool per_hour = route_option == 3 && c.line < 20;
        EXPECT_EQ(value_at(c.line), per_hour ? std::stof(c.text) / 24.0f : std::stof(c.text));
        EXPECT_EQ(input_std_text(*s), c.warning);
      }
    }
  }
}

// A line without a value is passed over and the value taken from the next line: a blank line
// after the two titles moves every value one line down, and a stop or a warning names the line
// the value stands on, both lines for the CBOD decay and settling.
TEST_F(StreamQualityFile, BlankLineMovesTheValuesDownAndMessagesNameTheLineOfTheValue) {
  struct Case {
    std::vector<std::pair<int, const char*>> values;  // layout line and text
    std::string message;                              // the stop's; empty: kept
    std::string warning = {};                         // on input.std where kept
  };
  const Case cases[] = {
      {{{3, "100000.01"}},
       "stream.swq line 4: ch_algae_settling, the algae settling rate (m/day) is 100000.01, "
       "above 1e+05: the kinetics hold a velocity at 100000 m per step, and would not take it "
       "as given"},
      {{{11, "300"}},
       "",
       " WARNING: stream.swq line 12: ch_reaeration_rate, the reaeration rate (1/day) is 300, "
       "above 100, beyond the reaeration rates of most streams; it is used as given\n"},
      {{{12, "-1.0000001"}},
       "stream.swq line 13: ch_cbod_settling, the CBOD settling rate (1/day) is -1.0000001, "
       "outside -1 to 10000: a source of CBOD of more than 1 per day would more than double "
       "the CBOD every day, without end"},
      {{{10, "0.2"}, {12, "-0.5"}},
       "",
       " WARNING: stream.swq lines 11 and 13: the CBOD settling rate -0.5 is a source of CBOD "
       "that outweighs its decay rate 0.2 (1/day), so the CBOD grows along the reach; they are "
       "used as given\n"},
      {{{21, "3.4e38"}},
       "stream.swq line 22: ch_pst_react_rate, the pesticide reaction rate in the water (1/day) "
       "is 3.4e+38, above 10000: the reach's pesticide balance would pass single precision"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.values.front().second) + " on layout line " +
                 std::to_string(c.values.front().first));
    s = channel_state();
    testing::open_input_std(*s);
    std::vector<std::string> l = lines;
    for (const auto& [line, text] : c.values) l = with_line(l, line, text);
    l.insert(l.begin() + 2, "");  // after the two titles
    const std::string text = join_lines(l);
    if (!c.message.empty()) {
      EXPECT_EQ(fatal_message([&] { read(text); }), c.message);
    } else {
      read(text);
      EXPECT_EQ(input_std_text(*s), c.warning);
    }
  }
}

TEST_F(StreamQualityFile, HourlyRoutingDividesDefaultsAsWellAsValuesRead) {
  // Line 11 absent: the file ends after line 10.
  read(join_lines(lines, 10), 3);
  EXPECT_NEAR(s->ch_reaeration_rate(2), 50.0 / 24.0, 1e-6);
  EXPECT_NEAR(s->ch_cbod_deox_rate(2), 1.5 / 24.0, 1e-7);
  EXPECT_NEAR(s->ch_pst_react_rate(2), 0.007, 1e-9);  // pesticide rates stay per day
}

TEST_F(StreamQualityFile, UnreadableValueIsSkippedReportedAndTakesItsDefault) {
  std::vector<std::string> l = with_line(lines, 11, "  fast  | reaeration rate (1/day)");
  l = with_line(l, 22, "0.0120.5");
  testing::open_input_std(*s);
  read(join_lines(l));
  EXPECT_FLOAT_EQ(s->ch_reaeration_rate(2), 50.0f);
  EXPECT_FLOAT_EQ(s->ch_cbod_settling(2), 0.3f);  // line 12 still read
  EXPECT_FLOAT_EQ(s->ch_pst_volat_coef(2), 0.01f);
  EXPECT_FLOAT_EQ(s->ch_pst_partition(2), 0.00004f);  // line 23 still read
  EXPECT_EQ(input_std_text(*s),
            " WARNING: stream.swq line 11: expected a number for ch_reaeration_rate, the "
            "reaeration rate (1/day), found \"fast\"; the value is skipped\n"
            " WARNING: stream.swq line 22: expected a number for ch_pst_volat_coef, the "
            "pesticide volatilisation coefficient (m/day), found \"0.0120.5\"; the value is "
            "skipped\n");
}

TEST_F(StreamQualityFile, MissingFileTakesTheDefaultsWithOneWarningNamingIt) {
  testing::open_input_std(*s);
  s->units.open_read(104, "nowhere.swq");
  s->sim_day = 2;
  readswq(*s);
  expect_reach(kDefaultRates, 1.0, kDefaultPesticide);
  const std::string warnings = input_std_text(*s);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
  EXPECT_EQ(warnings.rfind(" WARNING: nowhere.swq: cannot open the stream water-quality file", 0),
            0u)
      << warnings;
  EXPECT_FALSE(s->units.is_open(104));
}

TEST_F(StreamQualityFile, SameReachReadTwiceIsTakenPerHourOnce) {
  read(join_lines(lines), 3);
  // The second file of reach 2 gives lines 3 to 5 only.
  std::vector<std::string> second = {" second", " rates", "0.9", "0.06", "0.6"};
  read(join_lines(second), 3);
  Rates rates = kDefaultRates;
  rates.algae_settling = 0.9;
  rates.benthic_p = 0.06;
  rates.benthic_nh4 = 0.6;
  expect_reach(rates, 24.0, kDefaultPesticide);
}

TEST_F(StreamQualityFile, ReachNumberOutsideTheTablesStopsTheRunBeforeAnyWrite) {
  for (integer reach : {0, 5, -1}) {
    SCOPED_TRACE("reach " + std::to_string(reach));
    s = channel_state(4, 4);
    const std::string message = fatal_message([&] { read(join_lines(lines), 0, reach); });
    EXPECT_EQ(message.rfind(
                  "stream.swq: reach number " + std::to_string(reach) + " lies outside 1 to 4", 0),
              0u)
        << message;
    EXPECT_EQ(reach_table_sum(*s), 0.0);
  }
  // Beyond the subbasins though within the route commands.
  s = channel_state(3, 5);
  EXPECT_NE(fatal_message([&] { read(join_lines(lines), 0, 4); }).find("outside 1 to 3"),
            std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Manning flow and the travel-time table

TEST(Manning, FlowOfASectionWorkedByHand) {
  struct Case {
    real area, radius, manning_n, slope;
    double flow;
    const char* working;
  };
  for (const Case& c : std::vector<Case>{
           {8.0f, 0.7639f, 0.05f, 0.001f, 4.22817,
            "0.7639^0.6666 = 0.835665, sqrt 0.001 = 0.0316228: 8 x 0.835665 x 0.0316228 / 0.05"},
           {1.0f, 1.0f, 0.04f, 0.0016f, 1.0, "1 x 1 x 0.04 / 0.04"},
           {2.5f, 0.25f, 0.025f, 0.0004f, 0.793774,
            "0.25^0.6666 = 0.396887, sqrt 0.0004 = 0.02: 2.5 x 0.396887 x 0.02 / 0.025"},
           // The exponent is 0.6666, not 2/3: 1000^0.6666 = 10^1.9998 = 99.9540, not 100.
           {1.0f, 1000.0f, 1.0f, 1.0f, 99.9540, "10^(3 x 0.6666)"},
       }) {
    SCOPED_TRACE(c.working);
    const real flow = qman(c.area, c.radius, c.manning_n, c.slope);
    EXPECT_NEAR(flow, c.flow, 1e-5 * c.flow);
  }
}

class TravelTime : public ::testing::Test {
 protected:
  void set_reach(integer k, real width, real depth, real length_km, real manning_n, real slope) {
    s->ch_width(2, k) = width;
    s->ch_depth(k) = depth;
    s->ch_length(k) = length_km;
    s->ch_manning_n(2, k) = manning_n;
    s->ch_slope(2, k) = slope;
  }
  std::unique_ptr<ModelState> s = channel_state(4, 3);
};

TEST_F(TravelTime, TrapezoidalChannelWorkedByHand) {
  struct Case {
    const char* name;
    real width, depth, length_km, manning_n, slope;
    // side slope, bottom width, bankfull area, flow, velocity, celerity, travel time;
    // velocity, celerity and travel time at a tenth of bankfull depth
    double z, bottom, area, flow, velocity, celerity, hours, low_velocity, low_celerity, low_hours;
  };
  const std::vector<Case> cases = {
      // b = 10 - 2 x 1 x 2 = 6; P = 6 + 2 x 1 x sqrt 5 = 10.4721; A = 6 + 2 = 8;
      // R = 0.763932, R^0.6666 = 0.835688; v = 0.835688 x 0.0316228 / 0.05 = 0.528536;
      // Q = 8 v = 4.22829; c = 5/3 v = 0.880893; 5 / 0.880893 / 3.6 = 1.57668 h.
      // Tenth: d = 0.1; A = 0.6 + 0.02 = 0.62; P = 6 + 0.2 sqrt 5 = 6.44721; R = 0.0961656,
      // R^0.6666 = 0.209933; v = 0.132773; c = 0.221289; 5 / 0.221289 / 3.6 = 6.27636 h.
      {"10 m wide, 1 m deep", 10.0f, 1.0f, 5.0f, 0.05f, 0.001f, 2.0, 6.0, 8.0, 4.22829, 0.528536,
       0.880893, 1.57668, 0.132773, 0.221289, 6.27636},
      // 3 - 2 x 1 x 2 = -1: b = 1.5, z = (3 - 1.5) / 2 = 0.75, sqrt(1 + 0.5625) = 1.25;
      // P = 1.5 + 2.5 = 4; A = 1.5 + 0.75 = 2.25; R = 0.5625, R^0.6666 = 0.681446;
      // v = 0.681446 x 0.0447214 / 0.04 = 0.761880; Q = 2.25 v = 1.71423; c = 1.26980;
      // 2 / 1.26980 / 3.6 = 0.437514 h. Tenth: A = 0.15 + 0.0075 = 0.1575,
      // P = 1.5 + 0.25 = 1.75, R = 0.09, R^0.6666 = 0.200862; v = 0.224571; c = 0.374284;
      // 2 / 0.374284 / 3.6 = 1.48431 h.
      {"3 m wide, 1 m deep: too narrow for 2:1 sides", 3.0f, 1.0f, 2.0f, 0.04f, 0.002f, 0.75, 1.5,
       2.25, 1.71423, 0.761880, 1.26980, 0.437514, 0.224571, 0.374284, 1.48431},
      // 4 - 4 = 0 takes the narrow rule too: b = 2, z = 1; P = 2 + 2 sqrt 2 = 4.82843;
      // A = 3; R = 0.621320, R^0.6666 = 0.728155; v = 0.814103; Q = 2.44231;
      // c = 1.35684; 0.409449 h. Tenth: A = 0.21, P = 2.28284, R = 0.0919906,
      // R^0.6666 = 0.203813; v = 0.227870; c = 0.379783; 1.46283 h.
      {"4 m wide, 1 m deep: bottom width exactly 0", 4.0f, 1.0f, 2.0f, 0.04f, 0.002f, 1.0, 2.0, 3.0,
       2.44231, 0.814103, 1.35684, 0.409449, 0.227870, 0.379783, 1.46283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = channel_state(4, 3);
    set_reach(2, c.width, c.depth, c.length_km, c.manning_n, c.slope);
    for (integer slot = 1; slot <= 13; ++slot) s->ch_geom_table(slot, 2) = 99.0f;
    ttcoef(*s, 2);
    const auto near = [](double actual, double expected, const char* what) {
      EXPECT_NEAR(actual, expected, 2e-5 * std::max(1.0, std::abs(expected))) << what;
    };
    near(s->ch_side_slope(2), c.z, "ch_side_slope");
    near(s->ch_geom_table(1, 2), c.area, "slot 1, bankfull area");
    for (integer cleared : {2, 3, 4}) {
      EXPECT_EQ(s->ch_geom_table(cleared, 2), 0.0f) << "slot " << cleared;
    }
    near(s->ch_geom_table(5, 2), c.flow, "slot 5, bankfull flow");
    near(s->ch_geom_table(6, 2), c.bottom, "slot 6, bottom width");
    near(s->ch_geom_table(7, 2), c.depth, "slot 7, bankfull depth");
    near(s->ch_geom_table(8, 2), c.velocity, "slot 8, bankfull velocity");
    near(s->ch_geom_table(9, 2), c.celerity, "slot 9, bankfull celerity");
    near(s->ch_geom_table(10, 2), c.hours, "slot 10, bankfull travel time");
    near(s->ch_geom_table(11, 2), c.low_velocity, "slot 11, low-flow velocity");
    near(s->ch_geom_table(12, 2), c.low_celerity, "slot 12, low-flow celerity");
    near(s->ch_geom_table(13, 2), c.low_hours, "slot 13, low-flow travel time");
    // The other reaches' columns are not touched.
    for (integer k : {1, 3, 4}) {
      for (integer slot = 1; slot <= 13; ++slot) {
        EXPECT_EQ(s->ch_geom_table(slot, k), 0.0f) << "column " << k << " slot " << slot;
      }
    }
  }
}

TEST_F(TravelTime, EachCallStartsFromTwoToOneSidesAndFollowsTheChannel) {
  set_reach(1, 3.0f, 1.0f, 2.0f, 0.04f, 0.002f);
  ttcoef(*s, 1);
  ASSERT_FLOAT_EQ(s->ch_side_slope(1), 0.75f);
  // Degradation widened the channel: 10 - 2 x 1 x 2 = 6 m of bottom, sides 2:1 again.
  s->ch_width(2, 1) = 10.0f;
  ttcoef(*s, 1);
  EXPECT_FLOAT_EQ(s->ch_side_slope(1), 2.0f);
  EXPECT_FLOAT_EQ(s->ch_geom_table(6, 1), 6.0f);
  EXPECT_FLOAT_EQ(s->ch_geom_table(1, 1), 8.0f);
}

// The example basin's reach files, as readfig hands them over (the basin has 4 subbasin and
// 4 route commands, so tables of 5).
TEST(ExampleBasinReaches, ReadWithoutWarningAndGiveTravelTimes) {
  TempBasinDir dir;
  auto s = channel_state(5, 5);
  testing::open_input_std(*s);
  const auto example = [](const std::string& name) {
    return testing::file_text(testing::example_path(name));
  };
  for (integer k = 1; k <= 4; ++k) {
    SCOPED_TRACE("reach " + std::to_string(k));
    const std::string stem = "r000" + std::to_string(k);
    dir.write(stem + ".rte", example(stem + ".rte"));
    dir.write(stem + ".swq", example(stem + ".swq"));
    s->units.open_read(103, stem + ".rte");
    s->units.open_read(104, stem + ".swq");
    s->sim_day = k;
    readrte(*s);
    readswq(*s);
    ttcoef(*s, k);
    // The width/depth ratio of the file is the channel's own, and the bank storage drains.
    EXPECT_NEAR(s->ch_width_depth_ratio(k), s->ch_width(2, k) / s->ch_depth(k),
                0.002 * s->ch_width_depth_ratio(k));
    EXPECT_GT(s->ch_bank_alpha(k), 0.0f);
    EXPECT_EQ(s->ch_no_outflow(k), 0);
    // Every line of the water-quality file was there: the bed depth is the file's last.
    EXPECT_FLOAT_EQ(s->ch_pst_bed_depth(k), 0.03f);
    EXPECT_FLOAT_EQ(s->ch_pst_partition(k), 0.000002f);
    // A wave at a tenth of bankfull depth travels slower than at bankfull.
    EXPECT_TRUE(std::isfinite(s->ch_geom_table(13, k)));
    EXPECT_GT(s->ch_geom_table(13, k), s->ch_geom_table(10, k));
    EXPECT_GT(s->ch_geom_table(10, k), 0.0f);
  }
  // Reach 1 by hand: 7.404 m wide, 0.417 m deep, 7.2 km, n 0.04, slope 0.004:
  // b = 7.404 - 1.668 = 5.736; A = 5.736 x 0.417 + 2 x 0.417^2 = 2.73969;
  // P = 5.736 + 0.834 sqrt 5 = 7.60088; R = 0.360444; v = 0.800862; 1.49838 h bankfull,
  // 6.38428 h at a tenth of the depth.
  EXPECT_NEAR(s->ch_geom_table(1, 1), 2.73969, 2e-5);
  EXPECT_NEAR(s->ch_geom_table(8, 1), 0.800862, 2e-5);
  EXPECT_NEAR(s->ch_geom_table(10, 1), 1.49838, 5e-5);
  EXPECT_NEAR(s->ch_geom_table(13, 1), 6.38428, 2e-4);
  EXPECT_EQ(input_std_text(*s), "");
}

TEST_F(TravelTime, ChannelWithoutSectionRoughnessOrSlopeStopsTheRun) {
  struct Case {
    real width, depth, manning_n, slope;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 1.0f, 0.04f, 0.001f},
                                         {10.0f, 0.0f, 0.04f, 0.001f},
                                         {-1.0f, 1.0f, 0.04f, 0.001f},
                                         {10.0f, 1.0f, 0.0f, 0.001f},
                                         {10.0f, 1.0f, 0.04f, 0.0f}}) {
    s = channel_state(4, 3);
    set_reach(2, c.width, c.depth, 5.0f, c.manning_n, c.slope);
    const std::string message = fatal_message([&] { ttcoef(*s, 2); });
    EXPECT_EQ(message.rfind("reach 2: the channel travel time needs", 0), 0u) << message;
    EXPECT_EQ(s->ch_geom_table(10, 2), 0.0f);
  }
  // Reach 4 has a column by subbasin but no entry by route command; 0 has none.
  for (integer k : {4, 0, 5}) {
    s = channel_state(4, 3);
    const std::string message = fatal_message([&] { ttcoef(*s, k); });
    EXPECT_NE(message.find("reach number " + std::to_string(k) + " lies outside"),
              std::string::npos)
        << message;
  }
}

TEST_F(TravelTime, SectionBeyondSinglePrecisionStopsTheRunWithoutATrap) {
  struct Case {
    const char* name;
    real width, depth, length_km, manning_n, slope;
  };
  for (const Case& c :
       std::vector<Case>{{"a depth whose square overflows", 6.3f, 1e27f, 0.0025f, 3.3f, 20.35f},
                         {"a roughness that stops the wave", 10.0f, 1.0f, 5.0f, 1e35f, 0.001f},
                         {"a travel time beyond any float", 10.0f, 1.0f, 1e38f, 1e25f, 0.001f},
                         {"a depth too small to carry flow", 10.0f, 1e-38f, 5.0f, 0.04f, 0.001f}}) {
    SCOPED_TRACE(c.name);
    s = channel_state(4, 3);
    set_reach(2, c.width, c.depth, c.length_km, c.manning_n, c.slope);
    const testing::TrappedFlags flags;
    const std::string message = fatal_message([&] { ttcoef(*s, 2); });
    EXPECT_STREQ(flags.raised(), "");
    EXPECT_EQ(message.rfind("reach 2: the channel's flow and travel time lie beyond the range", 0),
              0u)
        << message;
  }
  // A wide, deep, rough river is well inside the range.
  set_reach(2, 2000.0f, 30.0f, 900.0f, 0.2f, 1e-5f);
  const testing::TrappedFlags flags;
  ttcoef(*s, 2);
  EXPECT_STREQ(flags.raised(), "");
  EXPECT_GT(s->ch_geom_table(13, 2), 0.0f);
}

}  // namespace
}  // namespace vorn
