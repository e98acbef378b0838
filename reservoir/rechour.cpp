// rechour: the location cmd_hyd_out filled each day from the next 24 records of hourly
// record file cmd_arg1 (unit 200 + n): hour h of the location holds the h-th record, the daily
// record their sum. The first call of a pass reads forward to the first record of the first
// simulated day; the hour fields are never compared.
#include <string>

#include "input/readfig_support.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

// The day's sum of load v has left the range of a real at hour `hour`, read from record r.
[[noreturn]] void overflowing_day(const ModelState& s, const InputFile& f,
                                  const record_loads::Record& r, integer hour, std::size_t v) {
  fatal(at_line(f, r.line) + ": hourly record " + std::to_string(hour) + " of day " +
        std::to_string(s.day_of_year) + " of " + std::to_string(s.calendar_year) +
        " takes the day's sum of " + record_loads::load_name(v) +
        " beyond the largest real (3.4E+38)");
}

}  // namespace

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
    }
    // Hourly amounts: the hour as read, the day their sum (bacteria counted alike). Every
    // hour fits a real, but their sum may not: that stops the run at the hour that overflows.
    for (std::size_t v = 0; v < record_loads::kCount; ++v) {
      const integer slot = record_loads::kSlots[v];
      s.hyd_hour(slot, out, h) = r.loads[v];
      const double sum = static_cast<double>(s.hyd_day(slot, out)) + r.loads[v];
      if (!to_real(sum, s.hyd_day(slot, out))) overflowing_day(s, f, r, h, v);
    }
  }
}

}  // namespace vorn
