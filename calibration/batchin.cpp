// batchin: the control files of the batch methods, with the batch limits.
#include <string>

#include "calibration/batch.hpp"
#include "calibration/control_lines.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

const Layout kHeader("(10X,'BATCH RUNS ',/,10X,46('='))");
const Layout kEntryEcho("(4I3,F8.3)");

void echo(OutputFile& report, const PointFunction& p, double value) {
  write_fmt(report, kEntryEcho, p.variable, p.function_type, p.load_flag, p.point, value);
}

}  // namespace

// Opens and rewinds nothing: the caller must have the three control units and the report unit open
// and at their starts, as read_batch_inputs does before this call.
BatchControls batchin(ModelState& s) {
  console_write("  ENTER THE BATCH RUN SUBROUTINE --- \n");
  OutputFile& report = s.units.out(kBatchReportUnit);
  write_fmt(report, kHeader);
  console_write("  READING CHANGEPAR.DAT \n");

  BatchControls c;
  c.metrics.responses = read_response_entries(s, s.units.in(kResponsmetUnit), kBatchMaxResponses);
  write_free_line(report, " output codes are : ");
  for (const ResponseEntry& r : c.metrics.responses) echo(report, r, r.threshold);
  warn_inert_responses(report, c.metrics.responses);

  c.metrics.objectives = read_objective_entries(s, s.units.in(kObjmetUnit), kBatchMaxObjectives);
  write_free_line(report, " objective codes are : ");
  for (const ObjectiveEntry& o : c.metrics.objectives) echo(report, o, o.weight);

  InputFile& changepar = s.units.in(kChangeparUnit);
  // An empty changepar.dat fails here, and the parameter list stays empty.
  if (skip_record_status(changepar) == ReadStatus::ok) {  // the title line
    ParameterEntry e;
    // The count is tested before the read, so with 200 entries held no further line is consumed.
    // read_batch_inputs then stops on more than 100, the values one set record holds.
    while (static_cast<integer>(c.parameters.size()) < kBatchMaxParameters &&
           read_parameter_entry(s, changepar, false, e))
      c.parameters.push_back(std::move(e));
  }
  warn_inert_parameters(report, c.parameters);
  return c;
}

}  // namespace vorn
