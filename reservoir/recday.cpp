// recday: the location cmd_hyd_out filled each day from the next record of daily record
// file cmd_arg1 (unit 555 + n). The first call of a pass reads forward to the record of the
// first simulated day; every later call takes the next record, whose date is only compared
// with the day for a warning once per file.
#include "input/readfig_support.hpp"
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

void recday(ModelState& s) {
  const integer n = s.cmd_arg1;
  InputFile& f = s.units.in(recday_unit(n));
  record_loads::Record r;
  if (s.recday_first(n) != 0) {
    s.recday_first(n) = 0;
    // Undated records (day + year of 0 or less) are used from the first one on.
    const record_loads::Wanted first{s.year_first_day, s.calendar_year, 0, true};
    do {
      r = record_loads::read_record(f, first);
    } while (!record_loads::ends_search(s, r));
  } else {
    r = record_loads::read_record(f, {s.day_of_year, s.calendar_year, 0, false});
    record_loads::check_record_date(s, f, r, s.recday_date_warned(n));
  }
  record_loads::fill_location(s, s.cmd_hyd_out, r.loads);
}

}  // namespace vorn
