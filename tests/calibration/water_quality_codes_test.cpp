// The codes of the watershed water-quality file (1 to 17, basin-wide) and of the stream
// water-quality file (31 to 46, per reach): each code's bounds are the values its file's reader
// keeps, so that a changed value acts as the same value written into the file and no change
// sets a value the file would refuse.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/parameter_codes.hpp"
#include "input/readers.hpp"
#include "input/water_quality_bounds.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "routing/kinetics_support.hpp"
#include "tests/support/basin_fixture.hpp"
#include "tests/support/input_std.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

// What the kinetics hold per step is what the stream file's reader stops beyond.
static_assert(wq_bounds::kMostRate == kinetics::kMostStepRate);
static_assert(wq_bounds::kMostVelocity == kinetics::kMostStepVelocity);
static_assert(wq_bounds::kMostBedFlux == kinetics::kMostStepBedFlux);

struct CodeLine {
  integer code;
  int line;
};
// Codes 1 to 17 stand on lines 4 to 20 of the watershed file; the stream file's codes skip
// lines 8 and 9, which no process reads, and code 42.
const CodeLine kWatershedCodes[] = {{1, 4},   {2, 5},   {3, 6},   {4, 7},   {5, 8},   {6, 9},
                                    {7, 10},  {8, 11},  {9, 12},  {10, 13}, {11, 14}, {12, 15},
                                    {13, 16}, {14, 17}, {15, 18}, {16, 19}, {17, 20}};
const CodeLine kStreamCodes[] = {{31, 3},  {32, 4},  {33, 5},  {34, 6},  {35, 7},
                                 {36, 10}, {37, 11}, {38, 12}, {39, 13}, {40, 14},
                                 {41, 15}, {43, 16}, {44, 17}, {45, 18}, {46, 19}};

std::unique_ptr<ModelState> quality_state() {
  return testing::sized_state([](Dimensions& d) {
    d.max_subbasins = d.max_reaches = 4;
    d.max_hrus = 3;
    d.max_hyd_storage = d.max_command_lines = 8;
  });
}

std::vector<std::string> with_line(std::vector<std::string> lines, int line,
                                   const std::string& text) {
  lines.at(static_cast<std::size_t>(line - 1)) = text;
  return lines;
}

// Reads the watershed (or stream, for reach 2) file of these lines with the given routing;
// the stop's message, or empty where the file is read.
std::string read_message(bool watershed, const std::vector<std::string>& lines,
                         integer route_option) {
  testing::TempBasinDir dir;
  std::unique_ptr<ModelState> s = quality_state();
  testing::open_input_std(*s);
  const std::string name = watershed ? "water.wwq" : "stream.swq";
  dir.write(name, testing::join_lines(lines));
  s->units.open_read(watershed ? 101 : 104, name);
  s->sim_day = 2;
  s->rain_runoff_route_opt = route_option;
  try {
    watershed ? readwwq(*s) : readswq(*s);
  } catch (const FatalError& e) {
    return e.what();
  }
  return {};
}

TEST(WaterQualityCodes, BoundsAreTheReadersTable) {
  for (const CodeLine& c : kWatershedCodes) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    const ParameterCode* row = basin_parameter(c.code);
    ASSERT_NE(row, nullptr);
    const wq_bounds::Bounds& b = wq_bounds::kWatershed[static_cast<std::size_t>(c.line)];
    EXPECT_EQ(row->bounds.lower, b.least);
    EXPECT_EQ(row->bounds.upper, b.most);
  }
  for (const CodeLine& c : kStreamCodes) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    const ParameterCode* row = unit_parameter(c.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->unit, ChangeUnit::reach);
    const wq_bounds::Bounds& b = wq_bounds::kStream[static_cast<std::size_t>(c.line)];
    EXPECT_EQ(row->bounds.lower, b.least);
    EXPECT_EQ(row->bounds.upper, b.most);
  }
}

// Each code's bounds written into its line of the fixture file: the bound is read, on daily
// and hourly routing (code 9's upper bound, 1 per hour, only where the algae are routed by the
// hour; by the day at most 1 per day). The float just beyond stops the run naming the file and
// the line, except below a least of "above 0", where the file's 0 or less takes the default,
// and beyond the largest float, which no file holds.
TEST(WaterQualityCodes, EachCodesBoundIsReadAndTheValueJustBeyondStops) {
  const std::vector<std::string> watershed =
      testing::file_lines(testing::fixture_path("basinwide", "water.wwq"));
  const std::vector<std::string> stream =
      testing::file_lines(testing::fixture_path("channel", "stream.swq"));
  const auto check = [](bool is_watershed, const std::vector<std::string>& lines, const CodeLine& c,
                        const ChangeBounds& bounds, integer route_option) {
    const std::string file = is_watershed ? "water.wwq" : "stream.swq";
    for (const bool lower : {true, false}) {
      const float bound = static_cast<float>(lower ? bounds.lower : bounds.upper);
      const std::string at = real_text(bound);
      SCOPED_TRACE("code " + std::to_string(c.code) + ", line " + std::to_string(c.line) +
                   (lower ? ", least " : ", most ") + at + ", route option " +
                   std::to_string(route_option));
      EXPECT_EQ(read_message(is_watershed, with_line(lines, c.line, at), route_option), "");
      if (bound == (lower ? -FLT_MAX : FLT_MAX)) continue;
      if (lower && bound == FLT_MIN) {
        EXPECT_EQ(read_message(is_watershed, with_line(lines, c.line, "0"), route_option), "");
        continue;
      }
      const std::string beyond = real_text(std::nextafter(bound, lower ? -HUGE_VALF : HUGE_VALF));
      const std::string message =
          read_message(is_watershed, with_line(lines, c.line, beyond), route_option);
      EXPECT_EQ(message.rfind(file + " line " + std::to_string(c.line) + ": ", 0), 0u)
          << beyond << ": " << message;
    }
  };
  for (const CodeLine& c : kWatershedCodes) {
    const ChangeBounds bounds = basin_parameter(c.code)->bounds;
    if (c.code == 9) {
      check(true, watershed, c, bounds, 3);
      check(true, watershed, c, {bounds.lower, wq_bounds::kMostDailyRespiration}, 0);
      continue;
    }
    for (const integer route_option : {0, 3}) check(true, watershed, c, bounds, route_option);
  }
  for (const CodeLine& c : kStreamCodes)
    for (const integer route_option : {0, 3})
      check(false, stream, c, unit_parameter(c.code)->bounds, route_option);
}

}  // namespace
}  // namespace vorn
