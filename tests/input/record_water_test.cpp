// The water of a point-source record, of every kind, lies within what a river carries:
// 1e6 m3/s, 8.64e10 m3 over a day (constant, monthly, yearly and daily records give daily
// amounts) and 3.6e9 m3 over an hour (hourly records). A water of 1e30 m3 overflows the
// hourly routing (the hour's sediment outflow, outflow x sediment / volume, is a product of
// two amounts that grow with the water), and 8.64e12 m3 a day is 500 times the largest river's
// mean flow; the run stops where the record is read, naming the file, the line, the value and
// the range.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "input/readers.hpp"
#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"
#include "tests/support/fp_flags.hpp"

namespace vorn {
namespace {

using Kind = testing::RecordKind;

// Loads `first` to 18 of a record: 1.5 k for load k.
std::string other_loads(int first = 2) {
  std::string text;
  for (int k = first; k <= 18; ++k) text += " " + std::to_string(1.5 * k);
  return text;
}

class RecordWater : public testing::RecordCommandTest {
 protected:
  // A file of `kind` whose record on line 8 carries `water`; the record before it, on line
  // 7, carries 100 m3. The constant file's one record starts on line 8. Read as its reader
  // or its command reads it: the daily and hourly files over two simulated days (2003), the
  // second of which starts on line 8 (daily) or line 31 (hourly; all 24 hours of day 2 carry
  // the water).
  void read(Kind kind, const std::string& water) {
    const std::string good = " 100" + other_loads();
    const std::string other = " " + water + other_loads();
    read_two_records(kind, good, other, "\n" + other + "\n");
  }

  // The water the second record gave: the table entry, or the location's hour 24 (the
  // hourly file) or day (the daily file).
  real water_read(Kind kind) {
    switch (kind) {
      case Kind::constant: return s->reccnst_flow(1);
      case Kind::monthly: return s->recmon_flow(1, 1, 2);
      case Kind::yearly: return s->recyear_flow(1, 2);
      case Kind::daily: return s->hyd_day(2, 2);
      case Kind::hourly: return s->hyd_hour(2, 3, 24);
    }
    return -1.0f;
  }
};

TEST_F(RecordWater, WaterBeyondWhatAReachCarriesStopsTheRunWhereTheRecordIsRead) {
  const std::string per_day = "between 0 and 8.64e10 m3 (1e6 m3/s over the day)";
  const std::string per_hour = "between 0 and 3.6e9 m3 (1e6 m3/s over the hour)";
  struct Where {
    Kind kind;
    const char* about;
    const char* at;      // the file and the line of the water
    std::string name;    // of the water in the messages of this kind
    int value;           // the water's place in the record
    std::string range;   // of the water in the messages
    const char* most;    // the largest water kept
    const char* beyond;  // the next real above it, refused
    const char* inside;  // 0.999 of the bound, kept
  };
  const Where wheres[] = {
      {Kind::constant, "constant", "dairy.cst line 8", "the water, m3 per day", 1, per_day,
       "8.64e10", "8.640001e10", "8.63136e10"},
      {Kind::monthly, "monthly", "town.mon line 8", "the water, m3 per day", 3, per_day, "8.64e10",
       "8.640001e10", "8.63136e10"},
      {Kind::yearly, "yearly", "creek.yr line 8", "the water, m3 per day", 2, per_day, "8.64e10",
       "8.640001e10", "8.63136e10"},
      {Kind::daily, "daily", "day1.rec line 8", "the water, m3", 3, per_day, "8.64e10",
       "8.640001e10", "8.63136e10"},
      {Kind::hourly, "hourly", "hour1.rec line 31", "the water, m3", 4, per_hour, "3.6e9",
       "3.6000002e9", "3.5964e9"},
  };
  for (const Where& w : wheres) {
    // Refused: the water of 1e30 that overflows the hourly routing, 1e8 m3/s (500 times the
    // largest river's mean flow), the next real above the bound, an hourly record's water of a
    // whole day at the bound, and a negative water.
    std::vector<std::string> refused = {"1e30", "8.64e12", w.beyond, "-1"};
    if (w.kind == Kind::hourly) refused.push_back("8.64e10");
    for (const std::string& water : refused) {
      SCOPED_TRACE(std::string(w.about) + " record, water " + water);
      fresh_state();
      testing::open_input_std(*s);
      const testing::TrappedFlags flags;
      EXPECT_EQ(testing::fatal_message([&] { read(w.kind, water); }),
                std::string(w.at) + ": expected a value " + w.range + " for " + w.name +
                    " (value " + std::to_string(w.value) + " of the record), found \"" + water +
                    "\"");
      EXPECT_STREQ(flags.raised(), "");
    }
    // Kept: the bound itself, 0.999 of it, the least positive real and no water at all.
    for (const char* water : {w.most, w.inside, "1e-45", "0"}) {
      SCOPED_TRACE(std::string(w.about) + " record, water " + water);
      fresh_state();
      testing::open_input_std(*s);
      read(w.kind, water);
      EXPECT_EQ(water_read(w.kind), std::strtof(water, nullptr));
    }
  }
}

// The bacteria of a record are concentrations, counts per m3 of its water, which the
// hydrograph addition and the reaches multiply by the water: at 1e30 a m3 with a water of
// 1.5e12 m3 a day the products pass the range of a real. They lie within what a m3 packed
// solid with bacteria holds, 1e18.
TEST_F(RecordWater, BacteriaBeyondWhatAM3HoldsStopTheRunWhereTheRecordIsRead) {
  struct Where {
    Kind kind;
    const char* at;  // the file and the line of the second record
    int value;       // the persistent bacteria's place in the record
  };
  const Where wheres[] = {{Kind::constant, "dairy.cst line 8", 14},
                          {Kind::monthly, "town.mon line 8", 16},
                          {Kind::yearly, "creek.yr line 8", 15},
                          {Kind::daily, "day1.rec line 8", 16},
                          {Kind::hourly, "hour1.rec line 31", 17}};
  for (const Where& w : wheres) {
    for (const char* bacteria : {"1e19", "1.0000001e18", "1e18", "0"}) {
      SCOPED_TRACE(std::string(w.at) + ", persistent bacteria " + bacteria);
      fresh_state();
      testing::open_input_std(*s);
      std::string loads = " 100";
      for (int k = 2; k <= 13; ++k) loads += " " + std::to_string(1.5 * k);
      loads += std::string(" ") + bacteria + other_loads(15);
      const testing::TrappedFlags flags;
      if (std::stod(bacteria) > 1e18) {
        const std::string message = testing::fatal_message(
            [&] { read_two_records(w.kind, " 100" + other_loads(), loads, "\n" + loads + "\n"); });
        EXPECT_EQ(message.find(std::string(w.at) +
                               ": expected a value between 0 and 1e18 per m3 (a m3 packed solid "
                               "with bacteria) for the persistent bacteria"),
                  0u)
            << message;
        EXPECT_NE(message.find("(value " + std::to_string(w.value) + " of the record), found \"" +
                               bacteria + "\""),
                  std::string::npos)
            << message;
      } else {
        read_two_records(w.kind, " 100" + other_loads(), loads, "\n" + loads + "\n");
      }
      EXPECT_STREQ(flags.raised(), "");
    }
  }
}

// The other loads keep their range of 1e30: only the water is routed as a volume.
TEST_F(RecordWater, OtherLoadsKeepTheirRange) {
  fresh_state();
  testing::open_input_std(*s);
  dir.write("dairy.cst", testing::kSixTitles + " 100 1e30" + other_loads(3) + "\n");
  s->units.open_read(109, "dairy.cst");
  s->sim_day = 1;
  readcnst(*s);
  EXPECT_EQ(s->reccnst_flow(1), 100.0f);
  EXPECT_EQ(s->reccnst_sed(1), 1.0e30f);
}

}  // namespace
}  // namespace vorn
