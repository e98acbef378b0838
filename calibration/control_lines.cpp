// Lines of the calibration control files, read field by field and checked against the basin.
#include "calibration/control_lines.hpp"

#include <cfloat>
#include <cstdio>
#include <string>

#include "calibration/parameter_codes.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// A real field read as a double: the drivers sample the range and weigh in double precision.
double double_field(const InputFile& f, const FixedRecord& fr, int col, int width, int decimals,
                    std::string_view what) {
  double value = 0.0;
  const std::string_view field = fr.field(col, width);
  // The decimals passed in are the d of the Fortran format named in the message: 5 for F10.5, 3
  // for F8.3. A field that does not parse stops the run with its columns and text quoted.
  if (!parse_fixed_real(field, decimals, value))
    fatal(at_columns(f, f.line_number(), col, width) + ": expected " + std::string(what) +
          ", found \"" + std::string(field) + "\"");
  return value;
}

// How a unit of each kind is called, and what holds the valid numbers.
struct UnitWords {
  // The noun fills "expected ... of 1 to N" in the stop of read_unit_list and the holder the
  // parentheses after it, so each must read on from those words.
  const char* noun;
  const char* holder;
};

// The switch has no default, so ChangeUnit::none leaves it for the general wording at the end.
// read_unit_list asks only for kinds other than none.
UnitWords unit_words(ChangeUnit unit) {
  switch (unit) {
    case ChangeUnit::hru:
    case ChangeUnit::soil_layer: return {"an HRU number", "the HRUs of the basin"};
    case ChangeUnit::reach:
      return {"a reach number", "the reach numbers the channel tables hold"};
    case ChangeUnit::subbasin: return {"a subbasin number", "the subbasins of the basin"};
    case ChangeUnit::crop: return {"a plant database number", "the entries of the plant database"};
    case ChangeUnit::pesticide:
      return {"a pesticide database number", "the entries of the pesticide database"};
    case ChangeUnit::none: break;
  }
  return {"a unit number", "the units of the code"};
}

// The observation points that the autocal commands (code 16) of the command table record,
// in table order, for a message.
std::string recorded_points(const ModelState& s) {
  std::string list;
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    // The first code 0 ends the commands in use; the entries after it are not looked at.
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) == 16)
      list += (list.empty() ? "" : ", ") + std::to_string(s.cmd_tab_arg1(c));
  }
  return list.empty() ? std::string("none does") : list;
}

// Walks the table as recorded_points does, to the same end and for the same code 16. The two must
// stay alike, or a stop could list a point as recorded and refuse it at once.
bool point_recorded(const ModelState& s, integer point) {
  for (integer c = 1; c <= s.cmd_tab_code.extent(); ++c) {
    if (s.cmd_tab_code(c) == 0) break;
    if (s.cmd_tab_code(c) == 16 && s.cmd_tab_arg1(c) == point) return true;
  }
  return false;
}

// Why parameter entry e changes no model value ("" when it changes one): its code has no
// row in the table of its unit count, or its change method changes nothing.
std::string why_inert(const ParameterEntry& e) {
  const std::string code = std::to_string(e.code);
  // The unit count decides which table the code is looked up in: 0 the basin-wide one, above 0 the
  // one per unit. A negative count passes all the tests below and gives the empty text, so it
  // draws no warning.
  if (e.unit_count == 0 && !basin_code(e.code)) {
    const ChangeUnit unit = change_unit(e.code);
    if (unit != ChangeUnit::none)
      return "code " + code + " changes a value per " + change_unit_name(unit) +
             ", but its unit count is 0 (a basin-wide value); expected the units to change (a "
             "unit count of 1 to 2000 with its list, or above 2000 for all)";
    return "code " + code + " names no basin-wide value (the basin codes are " +
           basin_codes_text() + ")";
  }
  if (e.unit_count > 0 && change_unit(e.code) == ChangeUnit::none) {
    if (basin_code(e.code))
      return "code " + code + " changes a basin-wide value, but its unit count is " +
             std::to_string(e.unit_count) + "; expected 0";
    return "code " + code + " names no value per unit";
  }
  // Reached only by a code that fits its unit count, so an entry gets one reason at most. chngp
  // leaves the value alone for such a method but still applies the bounds: with method 4 and an
  // upper bound of 100, a value of 80 stays and 120 becomes 100.
  if (e.unit_count >= 0 && (e.method < 1 || e.method > 3))
    return "change method " + std::to_string(e.method) +
           " is none of 1 (replace), 2 (add) and 3 (percent change): the values are only kept "
           "within the bounds of code " + code;
  return {};
}

// A warning of a method's input: on the error stream, and as a line of the method's report.
void method_warning(OutputFile& report, const std::string& text) {
  // Muting the console silences only the error stream; the report gets its line either way.
  if (!console_muted()) std::fprintf(stderr, "vorn2003: warning: %s\n", text.c_str());
  write_free_line(report, "WARNING: " + text);
}

}  // namespace

// Needs the line and unit count that parse_parameter_line sets. The 50 is written out here while
// read_unit_list steps by kUnitsPerListLine, so the two have to change together.
std::string unit_list_text(const ParameterEntry& e) {
  return "the unit list of the parameter on line " + std::to_string(e.line) + " (" +
         std::to_string(e.unit_count) + " numbers, 50 to a line)";
}

// Only splits the record into fields: the order of the bounds, the layer and the units are checked
// by read_parameter_entry, and the unit list stays empty until read_unit_list fills it.
ParameterEntry parse_parameter_line(const InputFile& f, const FixedRecord& fr, bool with_name) {
  ParameterEntry e;
  e.file = file_label(f);
  // Kept now because reading the unit list moves the file's own line number on, and later messages
  // still have to name the parameter line.
  e.line = f.line_number();
  e.lower = double_field(f, fr, 1, 10, 5, "the lower bound (F10.5)");
  e.upper = double_field(f, fr, 11, 10, 5, "the upper bound (F10.5)");
  e.code = fr.int_field(21, 5, "the parameter code (I5)");
  e.method = fr.int_field(26, 5, "the change method (I5)");
  e.unit_count = fr.int_field(31, 5, "the unit count (I5)");
  if (with_name) fr.text(36, e.name);
  return e;
}

// Leaves the file after the entry's last line, ready for the next parameter. False means a list
// line could not be read, and the list then holds only the numbers before it. With a null check
// the numbers are taken without a range test.
bool read_unit_list(const ModelState* check, InputFile& f, ParameterEntry& e) {
  e.units.clear();
  if (e.unit_count < 0) {
    // The line after such a parameter belongs to no unit list.
    (void)skip_record_status(f);
    // The status of the skip is dropped, so a file that ends right after such a parameter is no
    // error here.
    return true;
  }
  // A count of 2000 is the last one with a list; from 2001 on the next line is already another
  // parameter.
  if (e.unit_count == 0 || e.unit_count > kMaxUnitList) return true;
  const ChangeUnit unit = change_unit(e.code);
  const integer limit = check != nullptr ? change_unit_limit(*check, unit) : 0;
  e.units.reserve(static_cast<std::size_t>(e.unit_count));
  // With 50 numbers to a line, 120 units take three records, starting at 0, 50 and 100, and the
  // last gives 20 numbers. The column restarts at 1 on each record: number 50 of a line stands in
  // column 246.
  for (integer first = 0; first < e.unit_count; first += kUnitsPerListLine) {
    std::string_view rec;
    if (read_record_status(f, rec) != ReadStatus::ok) return false;
    const FixedRecord fr(f, rec);
    for (integer k = first; k < e.unit_count && k < first + kUnitsPerListLine; ++k) {
      const int col = 1 + 5 * (k - first);
      const integer u = fr.int_field(col, 5, "a unit number (I5) of " + unit_list_text(e));
      // A code that changes nothing indexes nothing.
      if (check != nullptr && unit != ChangeUnit::none && (u < 1 || u > limit)) {
        const UnitWords words = unit_words(unit);
        fatal(at_columns(f, f.line_number(), col, 5) + ": expected " + words.noun + " of 1 to " +
              std::to_string(limit) + " (" + words.holder + ") for parameter code " +
              std::to_string(e.code) + " of line " + std::to_string(e.line) + ", found \"" +
              std::to_string(u) + "\"");
      }
      // Order and duplicates are kept: for_each_changed_unit visits a unit listed twice two times.
      e.units.push_back(u);
    }
  }
  return true;
}

// Tests against the size of the layer arrays, not an HRU's own profile. If the arrays hold 10
// layers, code 1102 means layer 11 and stops the run, while layer 8 passes even where an HRU has
// only 5. Entries that change no unit are let through, as they index no layer.
void check_parameter_layer(const ModelState& s, const ParameterEntry& e) {
  if (e.unit_count <= 0 || change_unit(e.code) != ChangeUnit::soil_layer) return;
  const integer layer = change_layer(e.code);
  const integer layers = s.sol_depth.extent(1);
  if (layer <= layers) return;
  fatal(e.file + " line " + std::to_string(e.line) +
        ", columns 21-25: expected a parameter code whose layer (code / 100) is 1 to " +
        std::to_string(layers) + ", the soil layers the layer arrays hold, found \"" +
        std::to_string(e.code) + "\" (layer " + std::to_string(layer) + ")");
}

// False means only that no further parameter line could be read, the normal end of the set. A unit
// list that breaks off is a stop instead, since the entry would be incomplete.
bool read_parameter_entry(const ModelState& s, InputFile& f, bool with_name, ParameterEntry& e) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  e = parse_parameter_line(f, FixedRecord(f, rec), with_name);
  // Every method draws or checks a change value between the bounds; none can lie between
  // bounds in the wrong order (a NaN is refused too).
  if (!(e.lower <= e.upper))
    fatal(at_columns(f, e.line, 1, 20) +
          ": expected a lower bound at most the upper bound, "
          "found " +
          real_text(e.lower) + " and " + real_text(e.upper));
  check_parameter_layer(s, e);
  if (!read_unit_list(&s, f, e)) fatal(end_of_file_message(f, unit_list_text(e)));
  return true;
}

// Objective and response lines share this layout; only the meaning of the last field differs, a
// weight or a threshold, and value_name serves just to name it in a message.
MetricLine parse_metric_line(const InputFile& f, const FixedRecord& fr,
                             std::string_view value_name) {
  MetricLine m;
  m.line = f.line_number();
  m.variable = fr.int_field(1, 3, "the variable code (I3)");
  m.function_type = fr.int_field(4, 3, "the function type (I3)");
  m.load_flag = fr.int_field(7, 3, "the load flag (I3)");
  m.point = fr.int_field(10, 3, "the observation point number (I3)");
  m.value = double_field(f, fr, 13, 8, 3, std::string(value_name) + " (F8.3)");
  return m;
}

// Tests only the upper end of the variable code, because read_metric_entry has already ended the
// set on a code below 1.
void check_metric_line(const ModelState& s, const InputFile& f, const MetricLine& m) {
  if (m.variable > kPointVariables)
    fatal(at_columns(f, m.line, 1, 3) + ": expected a variable code of 1 to " +
          std::to_string(kPointVariables) + " (the columns of a point file), found \"" +
          std::to_string(m.variable) + "\"");
  if (!point_recorded(s, m.point))
    fatal(at_columns(f, m.line, 10, 3) +
          ": expected the number of an observation point that an autocal command (code 16) "
          "of the watershed configuration records (" +
          recorded_points(s) + "), found \"" + std::to_string(m.point) + "\"");
}

bool read_metric_entry(const ModelState& s, InputFile& f, std::string_view value_name,
                       MetricLine& m) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return false;
  m = parse_metric_line(f, FixedRecord(f, rec), value_name);
  // A blank line reads as variable 0 and so ends the set like the end of the file. This has to
  // come before check_metric_line, which would otherwise stop the run over the blank line's point
  // 0.
  if (m.variable < 1) return false;
  check_metric_line(s, f, m);
  return true;
}

std::vector<ObjectiveEntry> read_objective_entries(const ModelState& s, InputFile& f,
                                                   integer limit) {
  std::vector<ObjectiveEntry> entries;
  MetricLine m;
  // The limit is tested first, so once it is reached no further line is taken from the file.
  while (static_cast<integer>(entries.size()) < limit && read_metric_entry(s, f, "the weight", m)) {
    if (m.function_type < 1 || m.function_type > kObjectiveTypes)
      fatal(at_columns(f, m.line, 4, 3) + ": expected an objective function type of 1 to " +
            std::to_string(kObjectiveTypes) + ", found \"" + std::to_string(m.function_type) +
            "\": a function of another type would score 0, a perfect fit, in every run");
    // A weight not given weighs the function as one.
    entries.push_back({m, m.value <= 0.0 ? 1.0 : m.value});
  }
  return entries;
}

// Unlike an objective function, a response of an unknown type is accepted here;
// warn_inert_responses reports it later.
std::vector<ResponseEntry> read_response_entries(const ModelState& s, InputFile& f, integer limit) {
  std::vector<ResponseEntry> entries;
  MetricLine m;
  while (static_cast<integer>(entries.size()) < limit &&
         read_metric_entry(s, f, "the threshold", m)) {
    // A threshold below 0.000001 counts as 0, however far below; records are counted below
    // any other in single precision, which it must round to (a NaN fails too).
    float single = 0.0f;
    // A threshold of -5 skips the conversion and 0.5 passes it, but 1.0E39 is beyond single
    // precision, about 3.4E38 at most, and stops the run.
    if (!(m.value < 0.000001) && !to_real(m.value, single))
      fatal(at_columns(f, m.line, 13, 8) + ": expected a threshold of at most " +
            real_text(FLT_MAX) + " (the largest single-precision number), found " +
            real_text(m.value));
    // The entry keeps the double as read; the single-precision copy served only the test.
    entries.push_back({m, m.value});
  }
  return entries;
}

// Only warns: the entries stay in the set, so their positions still match the change values, which
// changepar pairs with them by index.
void warn_inert_parameters(OutputFile& report, std::span<const ParameterEntry> entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string why = why_inert(entries[i]);
    if (!why.empty())
      method_warning(report, parameter_place(entries[i], i) + ": " + parameter_text(entries[i]) +
                                 " changes nothing: " + why);
  }
}

void warn_inert_responses(OutputFile& report, std::span<const ResponseEntry> entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ResponseEntry& e = entries[i];
    if (e.function_type == 1 || e.function_type == 2) continue;
    const std::string place = e.line > 0 ? "responsmet.dat line " + std::to_string(e.line)
                                         : "response function " + std::to_string(i + 1) +
                                               " (responsmet.dat)";
    method_warning(report, place + ": response type " + std::to_string(e.function_type) +
                               " is neither 1 (mean) nor 2 (share below the threshold): the "
                               "response reports 0 in every run");
  }
}

}  // namespace vorn
