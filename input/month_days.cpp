// The first and last day of year of a month of the current year.
#include "input/calendar.hpp"

namespace vorn {

// month_cum_days holds the days of a leap year before each month; in a common year every day
// after February has a day of year one lower.
integer month_first_day(const ModelState& s, integer month) {
  return s.month_cum_days(month) + 1 - (month >= 3 ? s.not_leap_year : 0);
}

integer month_last_day(const ModelState& s, integer month) {
  return s.month_cum_days(month + 1) - (month >= 2 ? s.not_leap_year : 0);
}

}  // namespace vorn
