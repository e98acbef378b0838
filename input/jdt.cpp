/*
 * Turns a month and day into a day of the year through a table of month offsets, and checks
 * calendar dates, admitting 29 February in any year.
 */
#include "input/calendar.hpp"

namespace vorn {

integer jdt(const Array1<integer>& table, integer day, integer month) {
  if (month == 0) return 0;
  if (month < 0 || month > 13 || month > table.extent()) return -1;
  if (month <= 2) return table(month) + day;
  return table(month) - 1 + day;
}

bool is_calendar_date(integer day, integer month) {
  static constexpr integer kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return false;
  return day >= 1 && day <= kDaysInMonth[month - 1];
}

}  // namespace vorn
