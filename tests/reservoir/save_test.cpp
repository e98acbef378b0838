// The save command: the daily and hourly lines of the record layout, the comma-separated
// layout, the choice between daily and hourly lines, and the file numbers that write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"

namespace vorn {
namespace {

// Runs the save command on one location with known values and compares the written text lines
// character by character. The fixture's constructor opens unit 1 on loc.sav and fills location 2,
// each test sets a command line and calls save, and the lines are then read back from the file.
// The arguments after the location are the file number, the hourly switch and the comma switch.
// The expected fields are spelled out as text, so a change of width, rounding or order shows up.
class Save : public testing::RecordCommandTest {
 protected:
  Save() {
    s->units.open_write(save_unit(1), "loc.sav");
    s->day_of_year = 45;
    // Must come before the loads: it fills daily and hourly slots alike and would overwrite them.
    // A 99 in a line then betrays a slot that should not be there.
    fill_location(2, 99.0f);  // the slots no record carries
    // The loads of the daily record, in the order of a line.
    const real loads[18] = {86400.0f, 8.64f,     1.5f,  0.25f, -2.5f, 0.001f,
                            0.0f,     123456.0f, 10.0f, 0.0f,  0.0f,  2000.0f,
                            0.0f,     1.0e10f,   0.0f,  0.0f,  0.0f,  7.0f};
    for (std::size_t v = 0; v < 18; ++v) s->hyd_day(testing::kRecordSlots[v], 2) = loads[v];
    s->hyd_day(1, 2) = 12.34f;
  }

  // The 18 values of the daily record as E11.5 fields.
  static std::vector<std::string> daily_fields() {
    // Five digits are kept, so 123456 rounds to 0.12346E+06. A negative value gives up its leading
    // zero to stay within 11 characters.
    return {"0.86400E+05", "0.86400E+01", "0.15000E+01", "0.25000E+00", "-.25000E+01",
            "0.10000E-02", "0.00000E+00", "0.12346E+06", "0.10000E+02", "0.00000E+00",
            "0.00000E+00", "0.20000E+04", "0.00000E+00", "0.10000E+11", "0.00000E+00",
            "0.00000E+00", "0.00000E+00", "0.70000E+01"};
  }
};

TEST_F(Save, DailyLineOfTheRecordLayout) {
  set_command(9, 2, 1, 0, 0);
  save(*s);
  // The prefix is 13 characters wide; a daily line leaves the hour blank, so the loads start at
  // the same column as in an hourly line.
  std::string expected = "  45 2003    ";
  for (const std::string& f : daily_fields()) expected += f + " ";
  expected += "       12.3";
  const auto lines = written_lines("loc.sav");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
}

TEST_F(Save, CommaSeparatedLineHasNoDateAndEighteenCommas) {
  set_command(9, 2, 1, 0, 1);
  save(*s);
  std::string expected;
  for (const std::string& f : daily_fields()) expected += f + ",";
  expected += "       12.3";
  const auto lines = written_lines("loc.sav");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 18);
}

// Hour h holds h x 100 m3 at h degrees: the lines number the hours 0 to 23.
TEST_F(Save, HourlyLinesOnlyWithHourlyRoutingAndTheHourlySwitch) {
  struct Case {
    const char* about;
    integer route_opt, arg2, arg3;
    std::size_t lines;
  };
  // Only the first two cases meet both conditions for 24 lines; each of the others drops one of
  // them.
  const Case cases[] = {
      {"hourly routing, hourly lines", 3, 1, 0, 24},
      {"hourly routing, comma-separated hourly lines", 3, 1, 1, 24},
      {"hourly routing, daily line", 3, 0, 0, 1},
      {"daily routing, the hourly switch on", 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    testing::TempBasinDir sub;
    s->units.open_write(save_unit(2), "hours.sav");
    s->rain_runoff_route_opt = c.route_opt;
    // The hours are filled for the daily cases too: their waters sum to 30000, so a daily line
    // built from them could not show the stored 86400.
    for (integer h = 1; h <= 24; ++h) {
      s->hyd_hour(2, 2, h) = static_cast<real>(100 * h);
      s->hyd_hour(1, 2, h) = static_cast<real>(h);
    }
    set_command(9, 2, 2, c.arg2, c.arg3);
    save(*s);
    s->units.close(save_unit(2));
    const auto lines = testing::file_lines("hours.sav");
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 1) {
      // The daily record: 86400 m3 at 12.34 degrees.
      const std::string water = c.arg3 == 0 ? lines[0].substr(13, 11) : lines[0].substr(0, 11);
      EXPECT_EQ(water, "0.86400E+05");
      EXPECT_EQ(lines[0].substr(lines[0].size() - 11), "       12.3");
      continue;
    }
    for (integer h = 1; h <= 24; ++h) {
      const std::string& line = lines[static_cast<std::size_t>(h - 1)];
      const std::string hour = h - 1 < 10 ? " " + std::to_string(h - 1) : std::to_string(h - 1);
      // Hour 7 holds 700, written 0.70000E+03; hour 12 holds 1200, written 0.12000E+04. The
      // exponent steps up at h = 10.
      const std::string water =
          h < 10 ? "0." + std::to_string(h) + "0000E+03" : "0." + std::to_string(h) + "000E+04";
      char temp[16];
      std::snprintf(temp, sizeof temp, "%11.1f", static_cast<double>(h));
      if (c.arg3 == 0) {
        EXPECT_EQ(line.substr(0, 13), "  45 2003 " + hour + " ") << h;
        EXPECT_EQ(line.substr(13, 11), water) << h;
      } else {
        EXPECT_EQ(line.substr(0, 11), water) << h;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 18) << h;
      }
      EXPECT_EQ(line.substr(line.size() - 11), temp) << h;
    }
  }
}

TEST_F(Save, FileNumberOutsideOneToTenWritesNothing) {
  for (integer n : {0, 11, -1}) {
    set_command(9, 2, n, 0, 0);
    save(*s);
  }
  s->units.flush_all();
  EXPECT_TRUE(written_lines("loc.sav").empty());
  // A Fortran-style unit without an opened file would write to fort.N, so no file name may start
  // with that prefix.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("fort.", 0), std::string::npos)
        << entry.path();
}

// Lines follow each other day after day; the command changes nothing of the location.
TEST_F(Save, AppendsADayAfterTheOtherAndLeavesTheLocation) {
  set_command(9, 2, 1, 0, 0);
  for (integer day = 45; day <= 47; ++day) {
    s->day_of_year = day;
    save(*s);
  }
  const auto lines = written_lines("loc.sav");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].substr(0, 13), "  47 2003    ");
  // One slot the line carries, one it does not, and one hourly value must all survive the three
  // calls.
  EXPECT_EQ(s->hyd_day(2, 2), 86400.0f);
  EXPECT_EQ(s->hyd_day(8, 2), 99.0f);
  EXPECT_EQ(s->hyd_hour(2, 2, 5), 99.0f);
}

}  // namespace
}  // namespace vorn
