// rerunfile (method 4): the parameter sets a search stored as its best, each rerun with its
// full end-of-run output and scored.
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

BatchControls read_best_file_inputs(ModelState& s) {
  s.cal_input_unit = static_cast<integer>(kChangeparUnit);
  s.cal_report_unit = static_cast<integer>(kBatchReportUnit);
  open_method_read(s, FileGroup::best_file_reruns, "changepar.dat");
  InputFile& sets = open_method_read(s, FileGroup::best_file_reruns, "bestpar.out");
  if (sets.missing()) fatal(cannot_open_message(sets, method_input_text(4, "bestpar.out")));

  BatchControls c = batchin(s);
  require_parameter_limit(static_cast<integer>(c.parameters.size()), kSetRecordValues,
                          "method 4 (rerun of the best parameter file)");
  check_scoring_entries(s, c.metrics.objectives, c.metrics.responses);
  check_set_records(sets, c.parameters.size(), "changepar.dat",
                    parameter_sets_source(4, "bestpar.out"));
  return c;
}

void rerunfile(ModelState& s, integer& param_count, integer& objective_count,
               integer& response_count) {
  // The report and the result files reach the disk only once every input has passed:
  // respons.out may be a finished Sunglasses search's, which a stop on a mistyped control line
  // or set record must leave whole.
  s.units.hold_outputs();
  BatchControls c = read_best_file_inputs(s);
  s.units.release_outputs();
  param_count = static_cast<integer>(c.parameters.size());
  objective_count = static_cast<integer>(c.metrics.objectives.size());
  response_count = static_cast<integer>(c.metrics.responses.size());
  open_method_write(s, FileGroup::best_file_reruns, "objf.out");
  open_method_write(s, FileGroup::best_file_reruns, "respons.out");

  // Each run under its set's number, with the full end-of-run output.
  (void)rerun_sets(s, s.units.in(kParameterSetUnit), c.parameters, c.metrics,
                   {.objective_mode = kObjectivesOnly, .end_of_run = 1, .numbered_by_sets = true});

  close_method_files(s, FileGroup::best_file_reruns);
}

}  // namespace vorn
