// xmon: the month of the current day of year.
#include "sim/simulate.hpp"

namespace vorn {

// month_cum_days holds the days of a leap year before each month; after February the month
// ends a day earlier in a common year.
void xmon(ModelState& s) {
  const integer day = s.day_of_year;
  integer month = 1;  // January, and a day past the year's last day
  if (day > s.month_cum_days(2)) {
    for (integer m = 2; m <= 12; ++m) {
      if (day <= s.month_cum_days(m + 1) - s.not_leap_year) {
        month = m;
        break;
      }
    }
  }
  s.current_month = month;
}

}  // namespace vorn
