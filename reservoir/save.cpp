// save: the loads of location cmd_hyd_out written to save file cmd_arg1 (unit 40 + n) every
// day, as stored: one daily line, or with hourly routing and cmd_arg2 = 1 the 24 hourly
// lines. With cmd_arg3 = 0 the lines are dated records that a daily or hourly record command
// reads back; otherwise comma-separated values without a date.
#include <span>

#include "input/readfig_support.hpp"
#include "platform/layout.hpp"
#include "reservoir/record_support.hpp"
#include "reservoir/reservoir.hpp"

namespace vorn {

namespace {

// The 18 loads in record order; the temperature (slot 1) follows them on the line.
template <class Slot>
record_loads::Loads loads_of(Slot&& slot) {
  record_loads::Loads loads;
  for (std::size_t v = 0; v < record_loads::kCount; ++v) loads[v] = slot(record_loads::kSlots[v]);
  return loads;
}

std::span<const real> span_of(const record_loads::Loads& loads) {
  return std::span<const real>(loads.data(), loads.size());
}

}  // namespace

void save(ModelState& s) {
  const integer n = s.cmd_arg1;
  if (n < 1 || n > kMaxSaveFiles) return;
  // The blanks of a daily line stand where an hourly line has its hour, so both read alike.
  static const Layout kHourly("(1X,I3,1X,I4,1X,I2,1X,18(E11.5,1X),F11.1)");
  static const Layout kDaily("(1X,I3,1X,I4,4X,18(E11.5,1X),F11.1)");
  static const Layout kCommas("(18(E11.5,','),F11.1)");
  OutputFile& out = s.units.out(save_unit(n));
  const integer at = s.cmd_hyd_out;
  const bool dated = s.cmd_arg3 == 0;

  if (s.rain_runoff_route_opt == 3 && s.cmd_arg2 == 1) {
    for (integer h = 1; h <= 24; ++h) {
      const record_loads::Loads loads = loads_of([&](integer k) { return s.hyd_hour(k, at, h); });
      const real temp = s.hyd_hour(1, at, h);
      if (dated)
        write_fmt(out, kHourly, s.day_of_year, s.calendar_year, h - 1, span_of(loads), temp);
      else
        write_fmt(out, kCommas, span_of(loads), temp);
    }
    return;
  }
  const record_loads::Loads loads = loads_of([&](integer k) { return s.hyd_day(k, at); });
  const real temp = s.hyd_day(1, at);
  if (dated)
    write_fmt(out, kDaily, s.day_of_year, s.calendar_year, span_of(loads), temp);
  else
    write_fmt(out, kCommas, span_of(loads), temp);
}

}  // namespace vorn
