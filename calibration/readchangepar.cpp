// readchangepar: the parameter lines of "changepar.dat" and their unit lists, echoed to the
// method's report; and the reading of one parameter line that every reader of the file uses.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/control_read.hpp"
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

constexpr int kUnitsPerLine = 50;

// An F10.5 field read as a double, as the drivers sample the range in double precision.
double bound_field(const InputFile& f, const FixedRecord& fr, int col, std::string_view what) {
  double value = 0.0;
  const std::string_view field = fr.field(col, 10);
  if (!parse_fixed_real(field, 5, value))
    fatal(at_columns(f, f.line_number(), col, 10) + ": expected " + std::string(what) +
          " (F10.5), found \"" + std::string(field) + "\"");
  return value;
}

const char* unit_noun(ChangeUnit unit) {
  switch (unit) {
    case ChangeUnit::hru:
    case ChangeUnit::soil_layer: return "an HRU number";
    case ChangeUnit::reach: return "a reach number";
    case ChangeUnit::subbasin: return "a subbasin number";
    case ChangeUnit::crop: return "a plant database number";
    case ChangeUnit::pesticide: return "a pesticide database number";
    case ChangeUnit::none: break;
  }
  return "a unit number";
}

const char* unit_bound(ChangeUnit unit) {
  switch (unit) {
    case ChangeUnit::hru:
    case ChangeUnit::soil_layer: return "the HRUs of the basin";
    case ChangeUnit::reach: return "the reach numbers the channel tables hold";
    case ChangeUnit::subbasin: return "the subbasins of the basin";
    case ChangeUnit::crop: return "the entries of the plant database";
    case ChangeUnit::pesticide: return "the entries of the pesticide database";
    case ChangeUnit::none: break;
  }
  return "";
}

// A layer code names a layer of the soil arrays: one beyond them is no layer of any HRU.
void check_layer(const ModelState& s, const InputFile& f, const ParameterEntry& e) {
  if (change_unit(e.code) != ChangeUnit::soil_layer) return;
  const integer layer = change_layer(e.code);
  const integer layers = s.sol_depth.extent(1);
  if (layer <= layers) return;
  fatal(at_columns(f, e.line, 21, 5) +
        ": expected a parameter code whose layer (code / 100) is 1 to " + std::to_string(layers) +
        ", the soil layers the layer arrays hold, found \"" + std::to_string(e.code) +
        "\" (layer " + std::to_string(layer) + ")");
}

// The unit list after parameter line e: unit_count numbers, 50 to a line (50I5).
void read_unit_list(const ModelState& s, InputFile& f, ParameterEntry& e) {
  const ChangeUnit unit = change_unit(e.code);
  const integer limit = change_unit_limit(s, unit);
  e.units.assign(static_cast<std::size_t>(e.unit_count), 0);
  const std::string what = "the unit list of the parameter on line " + std::to_string(e.line) +
                           " (" + std::to_string(e.unit_count) + " numbers, 50 to a line)";
  for (integer first = 0; first < e.unit_count; first += kUnitsPerLine) {
    const FixedRecord fr(f, read_record(f, what));
    for (integer k = first; k < e.unit_count && k < first + kUnitsPerLine; ++k) {
      const int col = 1 + 5 * (k - first);
      const integer u = fr.int_field(col, 5, "a unit number (I5) of " + what);
      // A code that changes nothing indexes nothing; every other unit must be one the
      // state holds values for.
      if (unit != ChangeUnit::none && (u < 1 || u > limit))
        fatal(at_columns(f, f.line_number(), col, 5) + ": expected " + unit_noun(unit) +
              " of 1 to " + std::to_string(limit) + " (" + unit_bound(unit) +
              ") for parameter code " + std::to_string(e.code) + " of line " +
              std::to_string(e.line) + ", found \"" + std::to_string(u) + "\"");
      e.units[static_cast<std::size_t>(k)] = u;
    }
  }
}

}  // namespace

bool read_parameter_entry(const ModelState& s, InputFile& f, bool with_name, ParameterEntry& e) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  const FixedRecord fr(f, rec);
  e = ParameterEntry{};
  e.file = file_label(f);
  e.line = f.line_number();
  e.lower = bound_field(f, fr, 1, "the lower bound");
  e.upper = bound_field(f, fr, 11, "the upper bound");
  e.code = fr.int_field(21, 5, "the parameter code (I5)");
  e.method = fr.int_field(26, 5, "the change method (I5)");
  e.unit_count = fr.int_field(31, 5, "the unit count (I5)");
  if (with_name) fr.text(36, e.name);
  if (e.unit_count > 0) check_layer(s, f, e);
  if (e.unit_count >= 1 && e.unit_count <= kMaxUnitList) {
    read_unit_list(s, f, e);
  } else if (e.unit_count < 0) {
    (void)skip_record_status(f);  // a line that belongs to no unit list
  }
  return true;
}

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
  return entries;
}

}  // namespace vorn
