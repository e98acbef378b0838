// readchangepar: the parameter lines of "changepar.dat" and their unit lists, echoed to the
// method's report.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/control_lines.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kTitleLine("(10X,'Parameter list of changepar.dat')");
const Layout kHeading(
    "(/,/,8X,'INITIAL PARAMETER VALUES AND PARAMETER BOUNDS',/,8X,45('='),/,/,2X,'PARAMETER',5X,"
    "'INITIAL VALUE',5X,'LOWER BOUND',5X,'UPPER BOUND',/,2X,9('-'),5X,13('-'),5X,11('-'),5X,"
    "11('-'))");
const Layout kEcho("(I4,2F10.5,3I5,A10)");

}  // namespace

std::vector<ParameterEntry> readchangepar(ModelState& s, integer count) {
  InputFile& f = s.units.in(kChangeparUnit);
  OutputFile& report = s.units.out(s.cal_report_unit);
  std::vector<ParameterEntry> entries;
  entries.reserve(static_cast<std::size_t>(std::max(count, 0)));

  // A file created empty for a method that changes nothing has no title either.
  (void)skip_record_status(f);
  const std::string rule(49, '=');
  write_free_line(report, rule);
  write_fmt(report, kTitleLine);
  write_free_line(report, rule);
  write_fmt(report, kHeading);

  for (integer i = 1; i <= count; ++i) {
    ParameterEntry e;
    if (!read_parameter_entry(s, f, true, e))
      fatal(end_of_file_message(f, "parameter line " + std::to_string(i) + " of " +
                                       std::to_string(count) + " (2F10.5,3I5,A10)"));
    write_fmt(report, kEcho, i, e.lower, e.upper, e.code, e.method, e.unit_count, e.name);
    entries.push_back(std::move(e));
  }
  warn_inert_parameters(report, entries);
  return entries;
}

}  // namespace vorn
