// rechour: the location cmd_hyd_out filled each day from the next 24 records of hourly
// record file cmd_arg1 (unit 200 + n): hour h of the location holds the h-th record, the daily
// record their sum. The first call of a pass reads forward to the first record of the first
// simulated day; the hour fields are never compared.
#include "input/readfig_support.hpp"
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

void rechour(ModelState& s) {
  const integer n = s.cmd_arg1;
  const integer out = s.cmd_hyd_out;
  InputFile& f = s.units.in(rechour_unit(n));
  record_loads::clear_location(s, out);
  for (integer h = 1; h <= 24; ++h) {
    record_loads::Record r;
    if (h == 1 && s.rechour_first(n) != 0) {
      s.rechour_first(n) = 0;
      const record_loads::Wanted first{s.year_first_day, s.calendar_year, 1, true};
      do {
        r = record_loads::read_record(f, first);
      } while (!record_loads::ends_search(s, r));
    } else {
      r = record_loads::read_record(f, {s.day_of_year, s.calendar_year, h, false});
      record_loads::check_record_date(s, f, r, s.rechour_date_warned(n));
    }
    // Hourly amounts: the hour as read, the day their sum (bacteria counted alike). The
    // reader holds every hour to 1e30, so 24 of them stay far inside a real.
    for (std::size_t v = 0; v < record_loads::kCount; ++v) {
      const integer slot = record_loads::kSlots[v];
      s.hyd_hour(slot, out, h) = r.loads[v];
      s.hyd_day(slot, out) += r.loads[v];
    }
  }
}

}  // namespace vorn
