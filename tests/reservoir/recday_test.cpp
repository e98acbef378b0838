// The daily and hourly record commands: the search for the first simulated day on the first
// call of a pass, one record (or 24) a day after it, records read line by line, the hourly
// spreading of daily loads, the files that end too early or hold a bad value, the rewind
// between passes, and a save file read back. The range of the loads: record_values_test.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"
#include "tests/reservoir/record_fixture.hpp"
#include "tests/support/fatal_message.hpp"

namespace vorn {
namespace {

using testing::kRecordSlots;

// A daily record: its date, the water w and load k (2 to 18) k x 1.25.
std::string day_record(integer day, integer year, real water) {
  std::string line =
      " " + std::to_string(day) + " " + std::to_string(year) + " " + std::to_string(water);
  for (int k = 2; k <= 18; ++k) line += " " + std::to_string(1.25 * k);
  return line + "\n";
}

// An hourly record: its date, its hour field, the water w and load k (2 to 18) k x 1.25.
std::string hour_record(integer day, integer year, integer hour, real water) {
  const std::string daily = day_record(day, year, water);
  const std::string date = " " + std::to_string(day) + " " + std::to_string(year);
  return date + " " + std::to_string(hour) + daily.substr(date.size());
}

// Water of the record of a day in the generated files: (year - 2000) x 1000 + day.
real water_of(integer day, integer year) { return static_cast<real>((year - 2000) * 1000 + day); }

// Daily records of every day from (day, year) through `last` days later.
std::string daily_records(integer day, integer year, integer count) {
  std::string text;
  for (integer k = 0; k < count; ++k) {
    const integer days_in_year = year % 4 == 0 ? 366 : 365;
    text += day_record(day, year, water_of(day, year));
    if (++day > days_in_year) {
      day = 1;
      ++year;
    }
  }
  return text;
}

class RecordDaily : public testing::RecordCommandTest {
 protected:
  void open_daily(const std::string& text, integer n = 1) {
    open_record_file(recday_unit(n), "day" + std::to_string(n) + ".rec",
                     testing::kSixTitles + text);
  }
  void open_hourly(const std::string& text, integer n = 1) {
    open_record_file(rechour_unit(n), "hour" + std::to_string(n) + ".rec",
                     testing::kSixTitles + text);
  }
  // One day of the daily record command n into location 2.
  void run_day(integer day, integer n = 1) {
    s->day_of_year = day;
    set_command(10, 2, n);
    recday(*s);
  }
  void run_hour_day(integer day, integer n = 1) {
    s->day_of_year = day;
    set_command(6, 3, n);
    rechour(*s);
  }
};

// The first call reads forward to the first simulated day; later calls take the next record,
// whatever its date says.
TEST_F(RecordDaily, FirstCallSearchesTheFirstDayThenOneRecordADay) {
  struct Case {
    const char* about;
    integer first_day;    // year_first_day of 2003
    std::string records;  // from line 7 on
    real first, second;   // water of the first and second simulated day
  };
  const Case cases[] = {
      {"records from two years before", 1, daily_records(1, 2001, 800), 3001.0f, 3002.0f},
      {"a run that begins on day 120", 120, daily_records(1, 2003, 200), 3120.0f, 3121.0f},
      {"undated records", 1, day_record(0, 0, 5.0f) + day_record(0, 0, 6.0f), 5.0f, 6.0f},
      {"day + year of 0 or less stops the search", 1,
       day_record(300, 2002, 1.0f) + day_record(-9, 5, 2.0f) + day_record(1, 2003, 3.0f), 2.0f,
       3.0f},
      // Day + year summed without overflow: 2147483647 + 5 is a date (of no simulated day),
      // -2147483648 - 1 is below 0 (an undated record).
      {"a day + year beyond the integers", 1,
       day_record(2147483647, 5, 1.0f) + daily_records(1, 2003, 2), 3001.0f, 3002.0f},
      {"a day + year below the integers", 1,
       day_record(std::numeric_limits<integer>::min(), -1, 2.0f) + day_record(1, 2003, 3.0f), 2.0f,
       3.0f},
      {"no date check after the first day", 1,
       day_record(1, 2003, 10.0f) + day_record(17, 1999, 11.0f), 10.0f, 11.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    s->units.close(recday_unit(1));
    s->recday_first(1) = 1;
    s->year_first_day = c.first_day;
    open_daily(c.records);
    run_day(c.first_day);
    EXPECT_EQ(s->recday_first(1), 0);
    EXPECT_EQ(s->hyd_day(2, 2), c.first);
    for (std::size_t v = 1; v < 18; ++v)
      EXPECT_EQ(s->hyd_day(kRecordSlots[v], 2), static_cast<real>(1.25 * (v + 1))) << v;
    run_day(c.first_day + 1);
    EXPECT_EQ(s->hyd_day(2, 2), c.second);
  }
}

// After the first day records are still taken in file order, but a record dated for another
// day than the one it is read for (one missing, repeated or out of order before it) is said
// once per file on input.std, naming its line and both dates; undated records are not.
TEST_F(RecordDaily, ARecordDatedForAnotherDayIsReportedOnceAndStillTaken) {
  const std::string shifted =
      " WARNING: day1.rec line 9: the record is dated day 4 of 2003 but is read for day 3 of "
      "2003: records are taken in file order, and one missing, repeated or out of order before "
      "it shifts every later one (said once for the file)\n";
  struct Case {
    const char* about;
    std::string records;  // from line 7 on
    real fourth;          // water of the fourth simulated day
    std::string warning;
  };
  const Case cases[] = {
      {"day 3 deleted", daily_records(1, 2003, 2) + daily_records(4, 2003, 3), 3005.0f, shifted},
      {"every day", daily_records(1, 2003, 5), 3004.0f, ""},
      {"undated records",
       day_record(0, 0, 1.0f) + day_record(0, 0, 2.0f) + day_record(0, 0, 3.0f) +
           day_record(0, 0, 4.0f),
       4.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    fresh_state();
    testing::open_input_std(*s);
    open_daily(c.records);
    for (integer day = 1; day <= 4; ++day) run_day(day);
    EXPECT_EQ(s->hyd_day(2, 2), c.fourth);
    EXPECT_EQ(testing::input_std_text(*s), c.warning);
  }

  // An hourly file whose day 2 lacks an hour takes day 3's first record as day 2's hour 24:
  // line 6 + 24 + 23 + 1 = 54, said once though every later record is a day off.
  fresh_state();
  testing::open_input_std(*s);
  std::string hourly;
  for (integer d = 1; d <= 4; ++d)
    for (integer h = 0; h < (d == 2 ? 23 : 24); ++h) hourly += hour_record(d, 2003, h, 1.0f);
  open_hourly(hourly);
  for (integer day = 1; day <= 3; ++day) run_hour_day(day);
  EXPECT_EQ(testing::input_std_text(*s),
            " WARNING: hour1.rec line 54: the record is dated day 3 of 2003 but is read for day 2 "
            "of 2003: records are taken in file order, and one missing, repeated or out of order "
            "before it shifts every later one (said once for the file)\n");
}

// A record starts on a new line, may go on over the next lines, and the rest of its last line
// is dropped: the temperature column of a save file, or anything else.
TEST_F(RecordDaily, RecordsAreReadLineByLine) {
  open_daily(
      "   1 2003  1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0\n"
      "  10.0 11.0 12.0 13.0 14.0 15.0 16.0 17.0 18.0   99.9 words\n"
      "\n"
      "2,2003,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,   15.5\n"
      "   3 2003 .5E+01 2. 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  for (integer day = 1; day <= 3; ++day) {
    run_day(day);
    for (std::size_t v = 0; v < 18; ++v) {
      const real want = day == 1   ? static_cast<real>(v + 1)
                        : day == 2 ? static_cast<real>(v + 21)
                        : v == 0   ? 5.0f
                        : v == 1   ? 2.0f
                                   : 0.0f;
      EXPECT_EQ(s->hyd_day(kRecordSlots[v], 2), want) << "day " << day << ", value " << v + 1;
    }
  }
}

// The slots no record carries are 0 afterwards; with hourly routing each hour holds 1/24 of
// every load (the bacteria too) and the hours sum to the day; without it the hours are 0.
TEST_F(RecordDaily, DailyLoadsSpreadOverTheHoursOnlyWithHourlyRouting) {
  for (integer route_opt : {0, 2, 3}) {
    SCOPED_TRACE(route_opt);
    s->units.close(recday_unit(1));
    s->recday_first(1) = 1;
    open_daily(day_record(1, 2003, 2400.0f));
    s->rain_runoff_route_opt = route_opt;
    fill_location(2, 99.0f);
    run_day(1);
    for (integer k = 1; k <= 33; ++k) {
      if (testing::record_slot(k)) continue;
      EXPECT_EQ(s->hyd_day(k, 2), 0.0f) << k;
    }
    for (integer h = 1; h <= 24; ++h) {
      for (integer k = 1; k <= 33; ++k) {
        const real day_value = s->hyd_day(k, 2);
        const real want = route_opt >= 3 && testing::record_slot(k) ? day_value / 24.0f : 0.0f;
        ASSERT_EQ(s->hyd_hour(k, 2, h), want) << "slot " << k << ", hour " << h;
      }
    }
    if (route_opt < 3) continue;
    for (integer k : kRecordSlots) {
      real sum = 0.0f;
      for (integer h = 1; h <= 24; ++h) sum += s->hyd_hour(k, 2, h);
      EXPECT_NEAR(sum, s->hyd_day(k, 2), 3e-6 * s->hyd_day(k, 2)) << k;
    }
    EXPECT_EQ(s->hyd_hour(2, 2, 7), 100.0f);
  }
}

// Hourly records: the search finds the first record of the first simulated day, the records
// of a day fill hours 1 to 24 in file order whatever their hour field says, the day is their
// sum (bacteria included), and the hourly store is filled with daily routing too.
TEST_F(RecordDaily, HourlyRecordsFillTheHoursAndSumToTheDay) {
  std::string text;
  for (integer h = 0; h < 24; ++h) text += hour_record(365, 2002, h, 1.0f);
  // Water d x 100 + h; the hour field 77 is taken as it comes.
  for (integer d = 1; d <= 2; ++d)
    for (integer h = 1; h <= 24; ++h)
      text += hour_record(d, 2003, 77, static_cast<real>(d * 100 + h));
  open_hourly(text);
  fill_location(3, 99.0f);
  for (integer d = 1; d <= 2; ++d) {
    SCOPED_TRACE(d);
    run_hour_day(d);
    real water_sum = 0.0f;
    for (integer h = 1; h <= 24; ++h) {
      EXPECT_EQ(s->hyd_hour(2, 3, h), static_cast<real>(d * 100 + h)) << h;
      water_sum += static_cast<real>(d * 100 + h);
      for (std::size_t v = 1; v < 18; ++v)
        EXPECT_EQ(s->hyd_hour(kRecordSlots[v], 3, h), static_cast<real>(1.25 * (v + 1)));
      EXPECT_EQ(s->hyd_hour(1, 3, h), 0.0f);
      EXPECT_EQ(s->hyd_hour(9, 3, h), 0.0f);
    }
    EXPECT_EQ(s->hyd_day(2, 3), water_sum);  // 2400 d + 300, exact in single precision
    for (std::size_t v = 1; v < 18; ++v)
      EXPECT_EQ(s->hyd_day(kRecordSlots[v], 3), static_cast<real>(24 * 1.25 * (v + 1))) << v;
    for (integer k : {1, 8, 9, 10, 23, 33}) EXPECT_EQ(s->hyd_day(k, 3), 0.0f) << k;
  }
}

TEST_F(RecordDaily, FileThatEndsOrHoldsABadValueStopsTheRun) {
  struct Case {
    const char* about;
    bool hourly;
    std::string records;  // from line 7 on
    integer days;         // simulated days run
    std::string message;
  };
  std::string one_hourly_day;
  for (integer h = 0; h < 24; ++h) one_hourly_day += hour_record(1, 2003, h, 1.0f);
  const Case cases[] = {
      {"the first day is not in the file", false, daily_records(360, 2002, 3), 1,
       "day1.rec line 10: expected the record of day 1 of 2003, the first simulated day, found "
       "the end of the file"},
      {"fewer records than days", false, daily_records(1, 2003, 2), 3,
       "day1.rec line 9: expected the record of day 3 of 2003 (one record a simulated day), "
       "found the end of the file"},
      {"a value that is not a number", false,
       day_record(1, 2003, 1.0f) + " 2 2003 4.0 abc 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n", 2,
       "day1.rec line 8: expected a number for the sediment, t (value 4 of the record), found "
       "\"abc\""},
      {"a day that is not an integer", false,
       " 1.5 2003 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n", 1,
       "day1.rec line 7: expected an integer for the day of year (value 1 of the record), found "
       "\"1.5\""},
      {"a record cut short by the end of the file", false, " 1 2003 1 2 3\n", 1,
       "day1.rec line 8: expected a number for the organic phosphorus, kg P (value 6 of the "
       "record), found the end of the file"},
      {"an hourly file that ends inside a day", true,
       one_hourly_day + hour_record(2, 2003, 0, 1.0f), 2,
       "hour1.rec line 32: expected the hourly record 2 of day 2 of 2003 (24 records a simulated "
       "day), found the end of the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    s->units.close(recday_unit(1));
    s->units.close(rechour_unit(1));
    s->recday_first(1) = s->rechour_first(1) = 1;
    if (c.hourly)
      open_hourly(c.records);
    else
      open_daily(c.records);
    const std::string message = testing::fatal_message([&] {
      for (integer day = 1; day <= c.days; ++day) c.hourly ? run_hour_day(day) : run_day(day);
    });
    EXPECT_EQ(message, c.message);
  }
}

// Between passes the files go back to their first record and the flags to 1: the next pass
// searches the first simulated day again.
TEST_F(RecordDaily, RewindStartsEveryRecordFileAgain) {
  open_daily(daily_records(360, 2002, 20), 1);
  open_daily(day_record(0, 0, 7.0f) + day_record(0, 0, 8.0f), 2);
  std::string hourly;
  for (integer d = 1; d <= 3; ++d)
    for (integer h = 0; h < 24; ++h) hourly += hour_record(d, 2003, h, static_cast<real>(d));
  open_hourly(hourly, 2);
  for (integer pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    for (integer day = 1; day <= 3; ++day) {
      run_day(day, 1);
      EXPECT_EQ(s->hyd_day(2, 2), water_of(day, 2003));
      run_hour_day(day, 2);
      EXPECT_EQ(s->hyd_day(2, 3), static_cast<real>(24 * day));
    }
    run_day(4, 2);
    EXPECT_EQ(s->hyd_day(2, 2), 7.0f);
    rewind_record_files(*s);
    EXPECT_EQ(s->recday_first(1), 1);
    EXPECT_EQ(s->recday_first(2), 1);
    EXPECT_EQ(s->rechour_first(1), 1);
    EXPECT_EQ(s->rechour_first(2), 1);
  }
}

}  // namespace
}  // namespace vorn
