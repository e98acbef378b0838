// readmetfiles: the objective functions of "objmet.dat" and the response functions of
// "responsmet.dat", echoed to the method's report.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/control_lines.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// Names of the function types in the echo; a type beyond the table has a blank name.
constexpr std::array<std::string_view, 8> kObjectiveNames = {"SSQ",  "SSQ-log", "SSQ-sqrt", "",
                                                             "SSQR", "",        "",         "BIAS"};
constexpr std::array<std::string_view, 5> kResponseNames = {"aver.", "", "", "", ""};

// The columns of a point-file record: name, unit of the load, unit of the concentration.
struct PointVariable {
  std::string_view name;
  std::string_view load_unit;
  std::string_view conc_unit;
};
constexpr std::array<PointVariable, kPointVariables> kVariables = {{
    {"flow", "m3/s", "m3/s"},        {"sediment", "T/d", "mg/L"},
    {"organic N", "T/d", "mg/L"},    {"organic P", "T/d", "mg/L"},
    {"nitrate", "T/d", "mg/L"},      {"ammonia", "T/d", "mg/L"},
    {"nitrite", "T/d", "mg/L"},      {"mineral P", "T/d", "mg/L"},
    {"CBOD", "T/d", "mg/L"},         {"oxygen", "T/d", "mg/L"},
    {"chl-a", "kg/d", "ug/L"},       {"sol pest", "T/d", "mg/L"},
    {"sor pest", "T/d", "mg/L"},     {"perc bact", "Gct/d", "ct/L"},
    {"see manual", "*****", "****"}, {"see manual", "*****", "****"},
    {"metal#2", "T/d", "mg/L"},      {"metal#3", "T/d", "mg/L"},
    {"temperat", "heat", "degC"},    {"kjel N", "T/d", "mg/L"},
    {"total N", "T/d", "mg/L"},      {"total P", "T/d", "mg/L"},
}};

const Layout kFlowLine("(A5,' for ',A10,'       (m^3/s)',' at location',I3)");
const Layout kLoadLine("(A5,' for ',A10,' load ',' (',A5,')',' at location',I3)");
const Layout kConcLine("(A5,' for ',A10,' conc.',' (',A5,')',' at location',I3)");
const Layout kObjectiveLine("('OBJECTIVE FUNCTION',I3,' =')");
const Layout kResponseLine("('OUTPUT ',I3,' =')");

// The description line of an entry, the function named by the first five characters of its
// type's name.
void write_description(OutputFile& out, std::string_view function_name, const PointFunction& m) {
  const FixedText<10> function(function_name);
  const PointVariable& v = kVariables[static_cast<std::size_t>(m.variable - 1)];
  const FixedText<10> name(v.name);
  if (m.variable == 1)
    write_fmt(out, kFlowLine, function, name, m.point);
  else if (m.load_flag != 0)
    write_fmt(out, kLoadLine, function, name, FixedText<5>(v.load_unit), m.point);
  else
    write_fmt(out, kConcLine, function, name, FixedText<5>(v.conc_unit), m.point);
}

template <std::size_t N>
std::string_view type_name(const std::array<std::string_view, N>& names, integer type) {
  if (type < 1 || type > static_cast<integer>(N)) return {};
  return names[static_cast<std::size_t>(type - 1)];
}

}  // namespace

MetricEntries readmetfiles(ModelState& s, integer objective_count, integer response_count) {
  OutputFile& report = s.units.out(s.cal_report_unit);
  MetricEntries entries;

  entries.objectives = read_objective_entries(s, s.units.in(kObjmetUnit), objective_count);
  write_free_line(report, "Objective functions are (objmet.dat): ");
  for (std::size_t i = 0; i < entries.objectives.size(); ++i) {
    const ObjectiveEntry& m = entries.objectives[i];
    write_fmt(report, kObjectiveLine, static_cast<integer>(i + 1));
    write_description(report, type_name(kObjectiveNames, m.function_type), m);
  }

  // A free-format line's blank before a text that begins with one, as the other lines of
  // the dispatch.
  console_write("  READING RESPONSE CONTROL PARAMETERS\n");
  entries.responses = read_response_entries(s, s.units.in(kResponsmetUnit), response_count);
  write_free_line(report, "Response functions are (responsmet.dat): ");
  for (std::size_t i = 0; i < entries.responses.size(); ++i) {
    const ResponseEntry& m = entries.responses[i];
    write_fmt(report, kResponseLine, static_cast<integer>(i + 1));
    write_description(report, type_name(kResponseNames, m.function_type), m);
  }
  warn_inert_responses(report, entries.responses);
  return entries;
}

}  // namespace vorn
