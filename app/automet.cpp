// automet: the control files counted, and the method that file.cio selects started.
#include <filesystem>
#include <string>
#include <string_view>

#include "analysis/analysis.hpp"
#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/control_lines.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// Entries that the counting of a metric file reads at most.
constexpr integer kMaxCountedEntries = 100;

// Opens a control file for reading; one that does not exist is created empty first, so that
// the drivers find it and count nothing in it.
void open_control(ModelState& s, UnitId unit, const char* name) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(name, ec));
  if (!exists) {
    s.units.open_write(unit, name);
    s.units.close(unit);
  }
  InputFile& f = s.units.open_read(unit, name);
  // A file that exists and cannot be read is no empty control file.
  if (f.missing()) fatal(end_of_file_message(f, "a calibration control file"));
}

integer count_metric_lines(InputFile& f) {
  integer count = 0;
  std::string_view rec;
  while (count < kMaxCountedEntries && read_record_status(f, rec) == ReadStatus::ok) {
    const MetricLine m = parse_metric_line(f, FixedRecord(f, rec), "the weight or threshold");
    if (m.variable < 1) break;
    ++count;
  }
  return count;
}

}  // namespace

void say_plain_simulation(integer method) {
  console_line("the method code " + std::to_string(method) +
               " of file.cio selects no calibration or analysis method (1 to 6, 8 or 9): "
               "the run was a plain simulation");
}

integer telpar(ModelState& s) {
  InputFile& f = s.units.in(kChangeparUnit);
  integer count = 0;
  if (skip_record_status(f) != ReadStatus::ok) return 0;  // no title line, no parameter
  std::string_view rec;
  while (read_record_status(f, rec) == ReadStatus::ok) {
    ParameterEntry e = parse_parameter_line(f, FixedRecord(f, rec), false);
    // A list cut off by the end of the file is no parameter a method could use: every method
    // stops on it, rather than some drop it without a word.
    if (!read_unit_list(nullptr, f, e)) fatal(end_of_file_message(f, unit_list_text(e)));
    ++count;
  }
  return count;
}

void telobjresp(ModelState& s, integer& objective_count, integer& response_count) {
  objective_count = count_metric_lines(s.units.in(kObjmetUnit));
  response_count = count_metric_lines(s.units.in(kResponsmetUnit));
}

void open_method_controls_counted(ModelState& s) {
  open_control(s, kChangeparUnit, "changepar.dat");
  s.cal_param_count = telpar(s);
  s.units.rewind(kChangeparUnit);

  open_control(s, kObjmetUnit, "objmet.dat");
  open_control(s, kResponsmetUnit, "responsmet.dat");
  telobjresp(s, s.cal_objective_count, s.cal_response_count);
  s.units.rewind(kObjmetUnit);
  s.units.rewind(kResponsmetUnit);
}

bool method_has_driver(integer method) { return method >= 1 && method <= 9 && method != 7; }

void automet(ModelState& s) {
  open_method_controls_counted(s);
  if (!method_has_driver(s.cal_method)) {
    say_plain_simulation(s.cal_method);
    return;
  }

  // Every run of a method reads the same input files again: from the third on they come
  // from memory (the model's own outputs read back excepted).
  const KeptInputImages kept(s.units);
  switch (s.cal_method) {
    case 1:
      console_line("starting sensitivity analysis...");
      sensmain(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      console_line("sensitivity analysis completed!");
      return;
    case 2:
    case 3:
      console_line(" starting PARASOL method...");
      parasol(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      console_line("PARASOL method completed!");
      return;
    case 4:
      console_line("RERUN best parameter file...");
      rerunfile(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      return;
    case 5:
      console_line("rerun good parameter sets...");
      batchmain(s, s.cal_param_count);
      console_line("Batchruns completed!");
      return;
    case 6:
      console_line("rerun uncertainty analysis");
      rerunps(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      return;
    case 8:
      console_line("start sunglasses method");
      sunglasses(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      return;
    case 9:
      console_line("rerun uncertainty analysis");
      sunglasrerun(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count);
      return;
    default: return;
  }
}

}  // namespace vorn
