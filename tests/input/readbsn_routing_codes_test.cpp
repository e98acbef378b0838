// The basin file's routing method and in-stream water-quality code: a value without a
// routine stops the run at its line, as do a Muskingum weighting factor above 1 and a
// phosphorus availability index above 1; code 2 with hourly routing is warned of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "tests/input/basinwide_support.hpp"

namespace vorn {
namespace {

using testing::TempBasinDir;

// A state as the master file leaves it: hourly rainfall steps, which the fixture's sub-daily
// option needs.
std::unique_ptr<ModelState> hourly_state() {
  auto s = testing::small_state();
  s->step_minutes = 60;
  s->steps_per_day = 24;
  return s;
}

// Line 18 of the fixture holds rain_runoff_route_opt, line 58 routing_method, line 61
// bsn_msk_x, line 63 instream_wq_code.
std::string basin_with(std::initializer_list<std::pair<int, const char*>> edits) {
  std::vector<std::string> lines = testing::fixture_lines("basin.bsn");
  for (const auto& [line, text] : edits) lines[static_cast<std::size_t>(line - 1)] = text;
  return testing::join_lines(lines);
}

TEST(BasinRoutingCodes, CodesWithoutARoutineStopTheRunAtTheirLine) {
  struct Case {
    const char* about;
    int line;
    const char* text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"routing method 2", 58, "               2    | routing method",
       "basin.bsn line 58: expected a routing method of 0 (variable storage) or 1 (Muskingum) "
       "for routing_method, found \"2\""},
      {"routing method -1", 58, "-1",
       "basin.bsn line 58: expected a routing method of 0 (variable storage) or 1 (Muskingum) "
       "for routing_method, found \"-1\""},
      {"water-quality code 3", 63, "               3    | in-stream water quality",
       "basin.bsn line 63: expected an in-stream water-quality code of 0 to 2 for "
       "instream_wq_code, found \"3\""},
      {"water-quality code -1", 63, "-1",
       "basin.bsn line 63: expected an in-stream water-quality code of 0 to 2 for "
       "instream_wq_code, found \"-1\""},
      // Line 61 holds the Muskingum weighting factor; the fixture routes by Muskingum.
      {"Muskingum X above 1", 61, "1.5",
       "basin.bsn line 61: expected a Muskingum weighting factor of 1 or less for bsn_msk_x, "
       "found \"1.5\""},
      // Line 33: more than all added soluble P staying in solution.
      {"P availability index above 1", 33, "           1.010    | P availability index",
       "basin.bsn line 33: expected a phosphorus availability index of 1 or less for "
       "bsn_p_avail_index, found \"1.01\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    TempBasinDir dir;
    auto s = hourly_state();
    dir.write("basin.bsn", basin_with({{c.line, c.text}}));
    s->units.open_read(103, "basin.bsn");
    EXPECT_EQ(testing::fatal_message([&] { readbsn(*s); }), c.message);
  }
}

// Variable-storage routing never uses the Muskingum factor.
TEST(BasinRoutingCodes, MuskingumFactorAboveOneIsKeptWhenNotRoutingByMuskingum) {
  TempBasinDir dir;
  auto s = hourly_state();
  dir.write("basin.bsn", basin_with({{58, "0"}, {61, "1.5"}}));
  s->units.open_read(103, "basin.bsn");
  readbsn(*s);
  EXPECT_EQ(s->bsn_msk_x, 1.5f);
}

TEST(BasinRoutingCodes, KineticsAtReachTemperatureWithHourlyRoutingIsWarnedOf) {
  for (const char* option : {"1", "3"}) {
    SCOPED_TRACE(option);
    TempBasinDir dir;
    auto s = hourly_state();
    testing::open_input_std(*s);
    dir.write("basin.bsn", basin_with({{18, option}, {63, "2"}}));
    s->units.open_read(103, "basin.bsn");
    readbsn(*s);
    EXPECT_EQ(s->instream_wq_code, 2);
    const std::string text = testing::input_std_text(*s);
    const std::string warning =
        "basin.bsn line 63: in-stream water-quality code 2 (kinetics at the reach water "
        "temperature) is for daily routing; hourly routing runs the hourly kinetics";
    if (std::string(option) == "3")
      EXPECT_NE(text.find(warning), std::string::npos) << text;
    else
      EXPECT_EQ(text.find("water-quality code 2"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vorn
