// The monthly, yearly and constant record commands: the table entry each takes, the slots it
// fills and clears, the hourly spreading, and in a whole run over a leap year the loads of
// the right month and year on every day, as save files show them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "app/run.hpp"
#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"
#include "tests/support/example_basin.hpp"

namespace vorn {
namespace {

using testing::kRecordSlots;

class RecordTables : public testing::RecordCommandTest {
 protected:
  // Every entry of every table -1; the entry each command should take (file 2; year index 2,
  // month 3) holds base + v for value v (1-18) of the record order.
  RecordTables() {
    s->year_index = 2;
    s->current_month = 3;
    for (auto* table :
         {&s->recmon_flow, &s->recmon_sed, &s->recmon_orgn, &s->recmon_orgp, &s->recmon_no3,
          &s->recmon_nh4, &s->recmon_no2, &s->recmon_minp, &s->recmon_cbod, &s->recmon_do,
          &s->recmon_chla, &s->recmon_solpst, &s->recmon_sorpst, &s->recmon_bact_p,
          &s->recmon_bact_lp, &s->recmon_metal1, &s->recmon_metal2, &s->recmon_metal3})
      table->fill(-1.0f);
    for (auto* table :
         {&s->recyear_flow, &s->recyear_sed, &s->recyear_orgn, &s->recyear_orgp, &s->recyear_no3,
          &s->recyear_nh4, &s->recyear_no2, &s->recyear_minp, &s->recyear_cbod, &s->recyear_do,
          &s->recyear_chla, &s->recyear_solpst, &s->recyear_sorpst, &s->recyear_bact_p,
          &s->recyear_bact_lp, &s->recyear_metal1, &s->recyear_metal2, &s->recyear_metal3})
      table->fill(-1.0f);
    for (auto* table :
         {&s->reccnst_flow, &s->reccnst_sed, &s->reccnst_orgn, &s->reccnst_orgp, &s->reccnst_no3,
          &s->reccnst_nh4, &s->reccnst_no2, &s->reccnst_minp, &s->reccnst_cbod, &s->reccnst_do,
          &s->reccnst_chla, &s->reccnst_solpst, &s->reccnst_sorpst, &s->reccnst_bact_p,
          &s->reccnst_bact_lp, &s->reccnst_metal1, &s->reccnst_metal2, &s->reccnst_metal3})
      table->fill(-1.0f);
    // Written out table by table in the record order, so that a slot mix-up shows.
    real m = 100.0f;
    s->recmon_flow(2, 2, 3) = m + 1;
    s->recmon_sed(2, 2, 3) = m + 2;
    s->recmon_orgn(2, 2, 3) = m + 3;
    s->recmon_orgp(2, 2, 3) = m + 4;
    s->recmon_no3(2, 2, 3) = m + 5;
    s->recmon_nh4(2, 2, 3) = m + 6;
    s->recmon_no2(2, 2, 3) = m + 7;
    s->recmon_minp(2, 2, 3) = m + 8;
    s->recmon_cbod(2, 2, 3) = m + 9;
    s->recmon_do(2, 2, 3) = m + 10;
    s->recmon_chla(2, 2, 3) = m + 11;
    s->recmon_solpst(2, 2, 3) = m + 12;
    s->recmon_sorpst(2, 2, 3) = m + 13;
    s->recmon_bact_p(2, 2, 3) = m + 14;
    s->recmon_bact_lp(2, 2, 3) = m + 15;
    s->recmon_metal1(2, 2, 3) = m + 16;
    s->recmon_metal2(2, 2, 3) = m + 17;
    s->recmon_metal3(2, 2, 3) = m + 18;
    real y = 200.0f;
    s->recyear_flow(2, 2) = y + 1;
    s->recyear_sed(2, 2) = y + 2;
    s->recyear_orgn(2, 2) = y + 3;
    s->recyear_orgp(2, 2) = y + 4;
    s->recyear_no3(2, 2) = y + 5;
    s->recyear_nh4(2, 2) = y + 6;
    s->recyear_no2(2, 2) = y + 7;
    s->recyear_minp(2, 2) = y + 8;
    s->recyear_cbod(2, 2) = y + 9;
    s->recyear_do(2, 2) = y + 10;
    s->recyear_chla(2, 2) = y + 11;
    s->recyear_solpst(2, 2) = y + 12;
    s->recyear_sorpst(2, 2) = y + 13;
    s->recyear_bact_p(2, 2) = y + 14;
    s->recyear_bact_lp(2, 2) = y + 15;
    s->recyear_metal1(2, 2) = y + 16;
    s->recyear_metal2(2, 2) = y + 17;
    s->recyear_metal3(2, 2) = y + 18;
    real c = 300.0f;
    s->reccnst_flow(2) = c + 1;
    s->reccnst_sed(2) = c + 2;
    s->reccnst_orgn(2) = c + 3;
    s->reccnst_orgp(2) = c + 4;
    s->reccnst_no3(2) = c + 5;
    s->reccnst_nh4(2) = c + 6;
    s->reccnst_no2(2) = c + 7;
    s->reccnst_minp(2) = c + 8;
    s->reccnst_cbod(2) = c + 9;
    s->reccnst_do(2) = c + 10;
    s->reccnst_chla(2) = c + 11;
    s->reccnst_solpst(2) = c + 12;
    s->reccnst_sorpst(2) = c + 13;
    s->reccnst_bact_p(2) = c + 14;
    s->reccnst_bact_lp(2) = c + 15;
    s->reccnst_metal1(2) = c + 16;
    s->reccnst_metal2(2) = c + 17;
    s->reccnst_metal3(2) = c + 18;
  }

  struct Command {
    const char* name;
    integer code;
    void (*routine)(ModelState&);
    real base;
  };
  static constexpr Command kCommands[] = {{"recmon", 7, recmon, 100.0f},
                                          {"recyear", 8, recyear, 200.0f},
                                          {"reccnst", 11, reccnst, 300.0f}};
};

// Each command puts value v of its entry into the slot of the record order; every other slot,
// the temperature among them, is 0 whatever the location held; with hourly routing each hour
// holds 1/24 of every value (bacteria too), without it the hours are 0.
TEST_F(RecordTables, EachCommandFillsTheLocationFromItsEntry) {
  for (integer route_opt : {0, 3}) {
    for (const Command& c : kCommands) {
      SCOPED_TRACE(std::string(c.name) + ", route option " + std::to_string(route_opt));
      s->rain_runoff_route_opt = route_opt;
      fill_location(4, 99.0f);
      set_command(c.code, 4, 2);
      c.routine(*s);
      for (std::size_t v = 0; v < 18; ++v)
        EXPECT_EQ(s->hyd_day(kRecordSlots[v], 4), c.base + static_cast<real>(v + 1)) << v + 1;
      for (integer k = 1; k <= 33; ++k)
        if (!testing::record_slot(k)) EXPECT_EQ(s->hyd_day(k, 4), 0.0f) << k;
      for (integer h = 1; h <= 24; ++h) {
        for (integer k = 1; k <= 33; ++k) {
          const real want =
              route_opt == 3 && testing::record_slot(k) ? s->hyd_day(k, 4) / 24.0f : 0.0f;
          ASSERT_EQ(s->hyd_hour(k, 4, h), want) << "slot " << k << ", hour " << h;
        }
      }
      // The other locations are untouched.
      EXPECT_EQ(s->hyd_day(2, 3), 0.0f);
    }
  }
}

// A year or month the file did not reach gives zeros beside the loads it did give.
TEST_F(RecordTables, MissingEntriesGiveZeros) {
  s->year_index = 3;
  set_command(7, 4, 1);
  s->recmon_flow(1, 3, 3) = 0.0f;
  s->recmon_sed(1, 3, 3) = 4.0f;
  fill_location(4, 99.0f);
  recmon(*s);
  EXPECT_EQ(s->hyd_day(2, 4), 0.0f);
  EXPECT_EQ(s->hyd_day(3, 4), 4.0f);
}

// ---- A whole run over 2003 and the leap year 2004 -------------------------------------------

// The example's configuration with `extra` before its finish line.
void add_commands(const std::string& extra) {
  std::ifstream in("basin.fig");
  std::string text;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("finish", 0) == 0) text += extra;
    text += line + "\n";
  }
  in.close();
  std::ofstream("basin.fig", std::ios::binary) << text;
}

// A record line with water w and the other 17 loads 0.
std::string loads_line(const std::string& head, real water) {
  std::string line = head + " " + std::to_string(water);
  for (int k = 2; k <= 18; ++k) line += " 0";
  return line + "\n";
}

// Month of day of year `day`, counted from the month lengths of a year with or without 29
// February.
integer month_of(integer day, bool leap) {
  const integer lengths[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  integer month = 1;
  while (day > lengths[month - 1]) day -= lengths[month++ - 1];
  return month;
}

struct SavedDay {
  integer day, year;
  double water;
};

// The records of a save file in the record layout: day, year and the water of each line.
std::vector<SavedDay> saved_days(const std::string& name) {
  const std::vector<std::string> lines = testing::file_lines(name);
  std::vector<SavedDay> days;
  for (std::size_t k = 6; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    days.push_back({std::atoi(line.substr(1, 3).c_str()), std::atoi(line.substr(5, 4).c_str()),
                    std::strtod(line.substr(13, 11).c_str(), nullptr)});
  }
  return days;
}

// Records from January 2003 (a monthly file with a year of 2002 before it, which the reader
// skips): month m of year index y carries y x 100 + m m3 a day; the yearly file 5000 + y; the
// constant file 42. Save commands write the three locations every day of 2003 and 2004.
TEST(RecordCommandsRun, LoadsOfTheRightMonthAndYearOnEveryDayOfALeapYear) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(8, 2);     // two years
  testing::set_cio_line(9, 2003);  // from 2003
  testing::set_cio_line(11, 366);  // to 31 December 2004
  std::string monthly = testing::kSixTitles;
  for (integer m = 1; m <= 12; ++m) monthly += loads_line(std::to_string(m) + " 2002", 9999.0f);
  for (integer y = 1; y <= 2; ++y)
    for (integer m = 1; m <= 12; ++m)
      monthly += loads_line(std::to_string(m) + " " + std::to_string(2002 + y),
                            static_cast<real>(y * 100 + m));
  dir.write("leap.mon", monthly);
  dir.write("leap.yr",
            testing::kSixTitles + loads_line("2003", 5001.0f) + loads_line("2004", 5002.0f));
  dir.write("leap.cst", testing::kSixTitles + loads_line("", 42.0f));
  add_commands(
      "recmon         7    15     2                              0.0\n"
      "          leap.mon\n"
      "recyear        8    16     1                              0.0\n"
      "          leap.yr\n"
      "reccnst       11    17     1                              0.0\n"
      "          leap.cst\n"
      "save           9    15     1     0     0\n"
      "          mon.sav\n"
      "save           9    16     2     0     0\n"
      "          yr.sav\n"
      "save           9    17     3     0     0\n"
      "          cnst.sav\n");
  {
    ModelState s;
    ::testing::internal::CaptureStdout();
    std::string stop;
    try {
      vorn_main(s);
    } catch (const std::exception& e) {
      stop = e.what();
    }
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(stop, "");
  }
  const auto monthly_days = saved_days("mon.sav");
  const auto yearly_days = saved_days("yr.sav");
  const auto constant_days = saved_days("cnst.sav");
  ASSERT_EQ(monthly_days.size(), 365u + 366u);
  ASSERT_EQ(yearly_days.size(), monthly_days.size());
  ASSERT_EQ(constant_days.size(), monthly_days.size());
  for (std::size_t k = 0; k < monthly_days.size(); ++k) {
    const integer year = k < 365 ? 2003 : 2004;
    const integer day = k < 365 ? static_cast<integer>(k) + 1 : static_cast<integer>(k) - 364;
    const integer y = year - 2002;
    SCOPED_TRACE("day " + std::to_string(day) + " of " + std::to_string(year));
    EXPECT_EQ(monthly_days[k].day, day);
    EXPECT_EQ(monthly_days[k].year, year);
    EXPECT_EQ(monthly_days[k].water, y * 100 + month_of(day, year == 2004));
    EXPECT_EQ(yearly_days[k].water, 5000 + y);
    EXPECT_EQ(constant_days[k].water, 42.0);
  }
  // Day 60 is 1 March in 2003 and 29 February in 2004; the last day of 2004 is day 366.
  EXPECT_EQ(monthly_days[59].water, 103.0);
  EXPECT_EQ(monthly_days[365 + 58].water, 202.0);
  EXPECT_EQ(monthly_days[365 + 59].water, 202.0);
  EXPECT_EQ(monthly_days[365 + 60].water, 203.0);
  EXPECT_EQ(monthly_days.back().day, 366);
  EXPECT_EQ(monthly_days.back().water, 212.0);
}

// A run of 2004 from day 60 (29 February, a leap day) to day 92 (1 April): the monthly record
// of February on day 60, of March on days 61 to 91 and of April on day 92; the daily record
// command finds day 60 among records dated from day 55 and then takes one record a day.
TEST(RecordCommandsRun, RunThatBeginsOnTheLeapDay) {
  testing::TempBasinDir dir;
  testing::copy_example_basin(dir);
  testing::set_cio_line(8, 1);
  testing::set_cio_line(9, 2004);
  testing::set_cio_line(10, 60);
  testing::set_cio_line(11, 92);
  std::string monthly = testing::kSixTitles;
  for (integer m = 1; m <= 12; ++m)
    monthly += loads_line(std::to_string(m) + " 2004", static_cast<real>(100 + m));
  dir.write("leap.mon", monthly);
  std::string daily = testing::kSixTitles;
  for (integer day = 55; day <= 100; ++day)
    daily += loads_line(" " + std::to_string(day) + " 2004", static_cast<real>(1000 + day));
  dir.write("leap.rec", daily);
  add_commands(
      "recmon         7    15     2                              0.0\n"
      "          leap.mon\n"
      "recday        10    16     1                              0.0\n"
      "          leap.rec\n"
      "save           9    15     1     0     0\n"
      "          mon.sav\n"
      "save           9    16     2     0     0\n"
      "          day.sav\n");
  {
    ModelState s;
    ::testing::internal::CaptureStdout();
    std::string stop;
    try {
      vorn_main(s);
    } catch (const std::exception& e) {
      stop = e.what();
    }
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(stop, "");
  }
  const auto monthly_days = saved_days("mon.sav");
  const auto daily_days = saved_days("day.sav");
  ASSERT_EQ(monthly_days.size(), 33u);
  ASSERT_EQ(daily_days.size(), 33u);
  for (std::size_t k = 0; k < monthly_days.size(); ++k) {
    const integer day = 60 + static_cast<integer>(k);
    SCOPED_TRACE("day " + std::to_string(day));
    EXPECT_EQ(monthly_days[k].day, day);
    EXPECT_EQ(monthly_days[k].year, 2004);
    EXPECT_EQ(monthly_days[k].water, day == 60 ? 102.0 : day <= 91 ? 103.0 : 104.0);
    EXPECT_EQ(daily_days[k].water, 1000.0 + day);
  }
}

}  // namespace
}  // namespace vorn
