#pragma once
// The calendar: the leap years of the simulated years, the days of the year a month of the
// current year spans, and days of the year from a month and a day on the 365-day calendar of
// management schedules.
#include "state/model_state.hpp"

namespace vorn {

// Gregorian leap years: every fourth year, except the century years that 400 does not
// divide (1900 and 2100 have 365 days, 2000 has 366).
constexpr bool leap_year(integer year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day of year of `day` in `month`, given the 13 cumulative day counts of a leap year
// (month_cum_days: 0, 31, 60, ..., 366). Month 0 gives 0: the operation falls due by heat
// units, not by date. From March on a day is taken off, so the year has no 29 February:
// 1 March and 29 February are both day 60, 31 December is 365. The day is not compared with
// the month's length (31 April is 1 May, 121); month 13 reads the table's last entry.
// A month outside 0..13, or a table too short for it, gives -1: no day of year.
integer jdt(const Array1<integer>& table, integer day, integer month);

// True when day is a day of month (1-12) in some year: 29 February counts, 31 April does not.
bool is_calendar_date(integer day, integer month);

// Day of year on which month `month` (1-12) of the current year begins and ends
// (not_leap_year: every day after February one lower in a common year).
integer month_first_day(const ModelState& s, integer month);
integer month_last_day(const ModelState& s, integer month);

}  // namespace vorn
