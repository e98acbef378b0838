// Day counts of the output periods: the days simulated in a year and the share of each year
// in the run's year count.
#include "input/calendar.hpp"
#include "output/output.hpp"

namespace vorn {

integer year_days_simulated(const ModelState& s) {
  const integer days = s.sim_day - s.year_first_day + 1;
  return days >= 1 ? days : 1;
}

real year_share(const ModelState& s, integer y, integer year_length, integer forecast_days) {
  if (y <= s.skip_years) return 0.0f;
  // A first year started on sim_start_day counts the days from it, the forecast days added;
  // a last year ended on sim_end_day the days up to it, the forecast days taken off.
  if (y == 1 && s.sim_start_day >= 1)
    return static_cast<real>(year_length - (s.sim_start_day - 1 - forecast_days)) /
           static_cast<real>(year_length);
  if (s.sim_end_day <= 0 || y != s.sim_years) return 1.0f;
  return static_cast<real>(s.sim_end_day - forecast_days) / static_cast<real>(year_length);
}

real count_years(const ModelState& s, integer forecast_days) {
  // Partial years are measured in days of the run's last year, the year just ended.
  const integer year_length = 366 - s.not_leap_year;
  real years = 0.0f;
  for (integer y = 1; y <= s.sim_years; ++y) years += year_share(s, y, year_length, forecast_days);
  return years;
}

real year_share_simulated(const ModelState& s) {
  const integer y = s.year_index;
  // The run's year count measures partial years in days of the run's last year.
  const integer last_not_leap =
      y == s.sim_years ? s.not_leap_year : (leap_year(s.calendar_year + (s.sim_years - y)) ? 0 : 1);
  return year_share(s, y, 366 - last_not_leap, 0);
}

}  // namespace vorn
