#pragma once
// One line of a calibration control file at a time: a parameter line of "changepar.dat" with
// its unit list, an objective or response line of "objmet.dat" or "responsmet.dat". The
// counting of the files reads the fields alone; the readers of the methods also check them
// against the basin, so that no entry can index past the model's arrays.
#include <span>
#include <string_view>
#include <vector>

#include "calibration/control.hpp"
#include "platform/read.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Lines of a unit list hold this many unit numbers (50I5).
inline constexpr integer kUnitsPerListLine = 50;

// The fields of the parameter line fr read from f, "(2F10.5,3I5,A10)" (the name only when
// with_name), with its file and line. A field that is not a number stops the run.
ParameterEntry parse_parameter_line(const InputFile& f, const FixedRecord& fr, bool with_name);

// What follows parameter line e in f: its unit list when the unit count is 1 to
// kMaxUnitList (unit_count numbers, 50 to a line), one ignored line when the count is below
// 0, nothing else. False when the file ends inside the list. With check, a listed number
// that is no unit of the code's kind the state holds stops the run naming the file, line,
// columns and the valid range. Without a list the units stay empty.
bool read_unit_list(const ModelState* check, InputFile& f, ParameterEntry& e);

// How messages name the unit list of parameter line e: "the unit list of the parameter on
// line <n> (<count> numbers, 50 to a line)".
std::string unit_list_text(const ParameterEntry& e);

// A layer code (100 and above) whose layer (code / 100) lies beyond the soil arrays stops
// the run naming its parameter line, when the entry changes units (a unit count above 0).
void check_parameter_layer(const ModelState& s, const ParameterEntry& e);

// The next parameter line of f with what follows it, checked against the basin: false at
// the end of the file; a lower bound above the upper one, or a unit list that the end of the
// file cuts off, stops the run naming the line.
bool read_parameter_entry(const ModelState& s, InputFile& f, bool with_name, ParameterEntry& e);

// One line of "objmet.dat" or "responsmet.dat", "(4I3,F8.3)": the four integers and the
// weight or threshold.
struct MetricLine : PointFunction {
  double value = 0.0;
};

// The fields of metric line fr read from f; a field that is not a number stops the run.
// value_name names the last field in messages ("the weight", "the threshold").
MetricLine parse_metric_line(const InputFile& f, const FixedRecord& fr,
                             std::string_view value_name);

// A metric line that ends no list (variable code 1 or more) must name a column of the point
// file (1 to kPointVariables) and a point that an autocal command (code 16) of the command
// table records: otherwise the run stops naming the file, line and columns.
void check_metric_line(const ModelState& s, const InputFile& f, const MetricLine& m);

// The next entry of a metric file: false at its end or at a line whose variable code is
// below 1 (a blank line reads as 0), which is no entry. The entry is checked as above.
bool read_metric_entry(const ModelState& s, InputFile& f, std::string_view value_name,
                       MetricLine& m);

// Objective function types; an objective line of another type stops the run naming it.
inline constexpr integer kObjectiveTypes = 9;

// Objective lines read from f where it stands: at most `limit`, to the end of the file or a
// line whose variable code is below 1, each checked as above and for its function type. A
// weight of 0 or less becomes 1.0.
std::vector<ObjectiveEntry> read_objective_entries(const ModelState& s, InputFile& f,
                                                   integer limit);

// The same for response lines; the threshold is kept as read. A threshold beyond single
// precision (above the largest real, or not a number) stops the run naming its line.
std::vector<ResponseEntry> read_response_entries(const ModelState& s, InputFile& f, integer limit);

// Warnings, each on the error stream and as a line of the method's report: a parameter entry
// that changes no model value (a code without a row in the table of its unit count, or a
// change method outside 1 to 3), and a response entry of a type other than 1 and 2, which
// reports 0. The readers of the methods give them once per method, after reading the file.
void warn_inert_parameters(OutputFile& report, std::span<const ParameterEntry> entries);
void warn_inert_responses(OutputFile& report, std::span<const ResponseEntry> entries);

}  // namespace vorn
