// Every value of a point-source record, of every kind (constant, monthly, yearly, daily,
// hourly), is a load between 0 and 1e30: one outside stops the run where the record is read
// (at start-up, or during the run for the daily and hourly files), naming the file, the line,
// the value and the range; 0 and 1e30 themselves are loads. And a whole run whose daily record
// holds such a value stops as an input error (exit 1), not in a trap later on.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "input/readers.hpp"
#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"
#include "tests/support/example_basin.hpp"
#include "tests/support/fp_flags.hpp"
#include "tests/support/run_program.hpp"

namespace vorn {
namespace {

using Kind = testing::RecordKind;

// The loads 6 to 18 of a record: 1.25 k for load k.
std::string later_loads() {
  std::string text;
  for (int k = 6; k <= 18; ++k) text += " " + std::to_string(1.25 * k);
  return text;
}
// The 18 loads of a record, load k 1.25 k but the nitrate (load 5) `nitrate`.
std::string loads(const std::string& nitrate) {
  return " 1.25 2.5 3.75 5 " + nitrate + later_loads();
}

class RecordValues : public testing::RecordCommandTest {
 protected:
  // A file of `kind` whose record on line 8 carries `nitrate` as its nitrate load; the record
  // before it, on line 7, is a good one. The constant file's one record starts on line 7 and
  // runs on to line 8 from its nitrate on. Reads it as its reader or command does: the daily
  // and hourly files over two simulated days (2003), the second of which starts on line 8
  // (daily) or line 31 (hourly; all 24 hours of day 2 carry the value).
  void read(Kind kind, const std::string& nitrate) {
    const std::string good = loads("6.25");
    const std::string other = loads(nitrate);
    read_two_records(kind, good, other, " 1.25 2.5 3.75 5\n " + nitrate + later_loads() + "\n");
  }

  // The nitrate the second record gave: the table entry or the location's daily record.
  real nitrate_read(Kind kind) {
    switch (kind) {
      case Kind::constant: return s->reccnst_no3(1);
      case Kind::monthly: return s->recmon_no3(1, 1, 2);
      case Kind::yearly: return s->recyear_no3(1, 2);
      case Kind::daily: return s->hyd_day(6, 2);
      case Kind::hourly: return s->hyd_day(6, 3);
    }
    return -1.0f;
  }

};

TEST_F(RecordValues, ALoadOutsideZeroTo1e30StopsTheRunWhereTheRecordIsRead) {
  struct Where {
    Kind kind;
    const char* about;
    const char* at;    // the file and the line of the value
    const char* name;  // of the nitrate load in the messages of this kind
    int value;         // the nitrate's place in the record
  };
  const Where wheres[] = {
      {Kind::constant, "constant", "dairy.cst line 8", "the nitrate nitrogen, kg N per day", 5},
      {Kind::monthly, "monthly", "town.mon line 8", "the nitrate nitrogen, kg N per day", 7},
      {Kind::yearly, "yearly", "creek.yr line 8", "the nitrate nitrogen, kg N per day", 6},
      {Kind::daily, "daily", "day1.rec line 8", "the nitrate nitrogen, kg N", 7},
      {Kind::hourly, "hourly", "hour1.rec line 31", "the nitrate nitrogen, kg N", 8},
  };
  struct Value {
    const char* text;
    bool refused;
    real stored;  // per record when accepted (an hourly day sums 24 of them)
  };
  const Value values[] = {
      {"-100000", true, 0.0f},    {"-1e-30", true, 0.0f},   {"1e38", true, 0.0f},
      {"1.00001e30", true, 0.0f}, {"1e30", false, 1.0e30f}, {"0", false, 0.0f},
  };
  for (const Where& w : wheres) {
    for (const Value& v : values) {
      SCOPED_TRACE(std::string(w.about) + " record, nitrate " + v.text);
      fresh_state();
      testing::open_input_std(*s);
      const testing::TrappedFlags flags;
      if (v.refused) {
        EXPECT_EQ(testing::fatal_message([&] { read(w.kind, v.text); }),
                  std::string(w.at) + ": expected a value between 0 and 1e30 for " + w.name +
                      " (value " + std::to_string(w.value) + " of the record), found \"" + v.text +
                      "\"");
      } else {
        read(w.kind, v.text);
        if (w.kind == Kind::hourly) {
          // The day is the sum of its 24 hours, 2.4e31 at the most: far inside a real.
          EXPECT_NEAR(nitrate_read(w.kind), 24.0 * v.stored, 1e-6 * 24.0 * v.stored);
          EXPECT_EQ(s->hyd_hour(6, 3, 24), v.stored);
        } else {
          EXPECT_EQ(nitrate_read(w.kind), v.stored);
        }
      }
      EXPECT_STREQ(flags.raised(), "");
    }
  }
}

// ---- Whole runs of the program ----------------------------------------------------------

// The example basin over 2001 with the town's wastewater (location 12, joining reach 3) given
// by a daily or hourly record file, town3.rec, in place of its monthly one: 1400 m3 a day
// carrying 12 kg of nitrate, 1/24 of that each hour; on day 3 the nitrate of the record on
// `line` is `nitrate`.
void write_town_records(bool hourly, int line, const std::string& nitrate) {
  std::ifstream in("basin.fig");
  std::string fig;
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("recmon", 0) == 0)
      text = hourly ? "rechour        6    12     1                              0.0"
                    : "recday        10    12     1                              0.0";
    if (text == "          town3.mon") text = "          town3.rec";
    fig += text + "\n";
  }
  in.close();
  std::ofstream("basin.fig", std::ios::binary) << fig;
  std::string records = testing::kSixTitles;
  const int per_day = hourly ? 24 : 1;
  const double share = 1.0 / per_day;
  for (int day = 1; day <= 365; ++day) {
    for (int h = 0; h < per_day; ++h) {
      const int at = 7 + (day - 1) * per_day + h;
      records += " " + std::to_string(day) + " 2001" + (hourly ? " " + std::to_string(h) : "") +
                 " " + std::to_string(1400 * share) + " " + std::to_string(0.02 * share) + " " +
                 std::to_string(2.7 * share) + " " + std::to_string(0.7 * share) + " " +
                 (at == line ? nitrate : std::to_string(12 * share)) + " " +
                 std::to_string(5 * share) + " 0 " + std::to_string(3.4 * share) +
                 " 0 0 0 0 0 0 0 0 0 0\n";
    }
  }
  std::ofstream("town3.rec", std::ios::binary) << records;
}

// A record load that would overflow days later (the nitrate of 1e38 traps the run with exit
// 3) or enter the reaches as negative mass (exit 0) stops the run as an input error on the
// day its record is read, naming the record file and its line; a load of
// 1e30 runs to the end with finite output.
TEST(RecordValuesRun, ALoadOutsideTheRangeStopsTheRunAsAnInputError) {
  struct Case {
    const char* about;
    bool hourly;
    int line;  // of the record carrying the nitrate
    const char* nitrate;
    int status;
    std::string err;
  };
  const std::string refused = "vorn2003: town3.rec line ";
  const std::string named =
      ", named on basin.fig line 20: expected a value between 0 and 1e30 "
      "for the nitrate nitrogen, kg N (value ";
  const Case cases[] = {
      {"daily 1e38", false, 9, "1e38", 1,
       refused + "9" + named + "7 of the record), found \"1e38\"\n"},
      {"daily -100000", false, 9, "-100000", 1,
       refused + "9" + named + "7 of the record), found \"-100000\"\n"},
      // Hour 5 of day 3: line 6 + 2 x 24 + 5.
      {"hourly 1e38", true, 59, "1e38", 1,
       refused + "59" + named + "8 of the record), found \"1e38\"\n"},
      {"daily 1e30", false, 9, "1e30", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir dir;
    testing::copy_example_basin(dir);
    testing::set_cio_line(8, 1);  // 2001 alone
    write_town_records(c.hourly, c.line, c.nitrate);
    const testing::RunResult r = testing::run_program();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (c.status != 0) continue;
    // A NaN or infinity as the writers print them, or a field too narrow for its value.
    const std::regex nonfinite(R"((^|[^A-Za-z0-9_])[-+]?(nan|inf|infinity)($|[^A-Za-z0-9_]))",
                               std::regex::icase);
    for (const char* name : {"output.rch", "output.rsv", "output.sub", "output.std"}) {
      const std::string text = testing::file_text(name);
      ASSERT_FALSE(text.empty()) << name;
      EXPECT_FALSE(std::regex_search(text, nonfinite)) << name;
      EXPECT_EQ(text.find("***"), std::string::npos) << name;
    }
  }
}

}  // namespace
}  // namespace vorn
