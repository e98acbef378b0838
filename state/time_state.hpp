#pragma once
// The current-unit and time variables that routines read instead of taking arguments.
#include "state/arrays.hpp"

namespace vorn {

struct TimeState {
  // Day counter of the year and day loop. During input it carries the element a reader
  // works on: the configuration reader puts a command's first argument (subbasin, reach,
  // reservoir or record-file number) here before it calls that command's readers, and
  // the input finishing sequence runs it over the HRU numbers.
  integer sim_day = 0;
  // Day of the year (1-366) and its month (1-12).
  integer day_of_year = 0;
  integer current_month = 0;
  // The HRU a routine works on: the subbasin reader sets it before it calls the HRU
  // readers, the pond and water-use readers while they copy subbasin values to the HRUs.
  integer current_hru = 0;

  // Number of the simulated year, 1 for the first; sim_years + 1 after a pass.
  integer year_index = 0;
  // 1 when calendar_year has 365 days, 0 when it has 366.
  integer not_leap_year = 0;
  // First and last day of year simulated in the current year.
  integer year_first_day = 0;
  integer year_last_day = 0;
  // Month of the day being simulated, taken at the day's reset: after the day's end
  // current_month has moved on to the next day's month, and the month-end output compares
  // the two.
  integer previous_day_month = 0;
};

}  // namespace vorn
