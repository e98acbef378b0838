// The series of the observation points as the scoring functions read them, and the check of
// the scoring entries at the start of a method.
#include "calibration/scoring.hpp"

#include <string>

#include "calibration/series.hpp"
#include "input/readfig_support.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Column k (1-22) of a series record: E11.3 from column 14 + 11 (k - 1), in double.
double value_field(const FixedRecord& fr, const InputFile& f, integer k) {
  const int col = 14 + 11 * (k - 1);
  double v = 0.0;
  if (!parse_fixed_real(fr.field(col, 11), 3, v))
    fatal(at_columns(f, f.line_number(), col, 11) + ": expected the value of column " +
          std::to_string(k) + " (a number in E11.3), found \"" + std::string(fr.field(col, 11)) +
          "\"");
  return v;
}

// The observed records of a point that writes monthly period records (print mode 3) carry the
// month in their day field; a day above 12 is a day of year, which would pair with a month.
// The file is scanned from its start and left there.
void require_months(InputFile& f, integer n) {
  f.rewind();
  std::string_view rec;
  while (f.next(rec)) {
    const FixedRecord fr(f, rec);
    const integer day = fr.int_field(8, 3, "the day of year (I3)");
    if (day <= 12) continue;
    fatal(at_columns(f, f.line_number(), 8, 3) + ": day " + std::to_string(day) +
          ", expected a month, 1 to 12: the autocal command of observation point " +
          std::to_string(n) +
          " writes monthly records (print mode 3), which pair with the observed records that "
          "carry their month in the day field; a daily series would pair its days 1 to 12 "
          "with the months");
  }
  f.rewind();
}

}  // namespace

bool next_series_record(InputFile& f, integer column, bool with_flow, SeriesRecord& r) {
  std::string_view rec;
  if (!f.next(rec)) return false;
  const FixedRecord fr(f, rec);
  r.year = fr.int_field(2, 4, "the year (I4)");
  r.marker = rec.size() >= 7 ? rec[6] : ' ';
  r.day = fr.int_field(8, 3, "the day of year (I3)");
  r.hour = fr.int_field(12, 2, "the hour (I2)");
  // The fields hold at most four, three and two digits: the key fits 32 bits.
  r.key = r.year * 100000 + r.day * 100 + r.hour;
  r.value = value_field(fr, f, column);
  r.flow = with_flow ? value_field(fr, f, 1) : 0.0;
  return true;
}

InputFile& point_file(ModelState& s, integer n, const std::string& place) {
  const UnitId unit = calibration_point_unit(n);
  if (!s.units.is_open(unit))
    fatal(place + ": observation point " + std::to_string(n) +
          " has no point file: no autocal command (code 16) of the watershed configuration "
          "records it");
  // The run that wrote the file is over: from now on it is read, from its start.
  InputFile& f = s.units.is_open_for_read(unit) ? s.units.in(unit)
                                                : s.units.open_read(unit, s.units.out(unit).name());
  f.rewind();
  return f;
}

InputFile& observed_file(ModelState& s, integer n, const std::string& place) {
  const UnitId unit = observed_series_unit(n);
  if (!s.units.is_open_for_read(unit))
    fatal(place + ": observation point " + std::to_string(n) +
          " has no observed file: no autocal command (code 16) of the watershed configuration "
          "records it");
  InputFile& f = s.units.in(unit);
  if (point_print_mode(s, n) == kPointPeriod) require_months(f, n);
  f.rewind();
  return f;
}

integer point_print_mode(const ModelState& s, integer n) {
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) == 16 && s.cmd_tab_arg1(c) == n) return s.cmd_tab_arg2(c);
  }
  return -1;
}

std::string entry_place(const PointFunction& e, std::string_view file, std::size_t index,
                        std::string_view kind) {
  if (e.line > 0) return std::string(file) + " line " + std::to_string(e.line);
  return std::string(kind) + " " + std::to_string(index + 1) + " (" + std::string(file) + ")";
}

integer entry_column(const ModelState& s, const PointFunction& e, const std::string& place) {
  if (e.variable < 1 || e.variable > kPointVariables)
    fatal(place + ": variable code " + std::to_string(e.variable) +
          " names no column of a point file; the codes are 1 to " +
          std::to_string(kPointVariables));
  if (point_print_mode(s, e.point) != kPointPeriod) return e.variable;
  if (e.variable >= 20) return e.variable - 6;
  if (e.variable >= 14)
    fatal(place + ": variable code " + std::to_string(e.variable) + " on observation point " +
          std::to_string(e.point) +
          ", whose autocal command writes monthly period records (print mode 3): these hold "
          "daily mean loads of the codes 1 to 13 and 20 to 22 (Kjeldahl N, total N, total P) "
          "only, not bacteria, metals or temperature (codes 14 to 19)");
  return e.variable;
}

void write_run_record(OutputFile& out, integer run, std::span<const double> values) {
  static const Layout kRecord("(I5,100E12.5)");
  write_fmt(out, kRecord, run, values);
}

void warn_empty_point_file(ModelState& s, integer n, const std::string& place,
                           std::string_view outcome) {
  input_warning(s, s.units.in(calibration_point_unit(n)).name() +
                       ": the point file holds no record (its autocal command " +
                       "wrote nothing in this run); " + place + " " + std::string(outcome));
}

void check_scoring_entries(const ModelState& s, std::span<const ObjectiveEntry> objectives,
                           std::span<const ResponseEntry> responses) {
  if (objectives.size() > kMaxRecordValues)
    fatal("objmet.dat: " + std::to_string(objectives.size()) +
          " objective functions; an objective record holds at most " +
          std::to_string(kMaxRecordValues));
  if (responses.size() > kMaxRecordValues)
    fatal("responsmet.dat: " + std::to_string(responses.size()) +
          " response functions; a response record holds at most " +
          std::to_string(kMaxRecordValues));
  for (std::size_t i = 0; i < objectives.size(); ++i)
    entry_column(s, objectives[i],
                 entry_place(objectives[i], "objmet.dat", i, "objective function"));
  for (std::size_t i = 0; i < responses.size(); ++i)
    entry_column(s, responses[i],
                 entry_place(responses[i], "responsmet.dat", i, "response function"));
}

}  // namespace vorn
