// batchmain (method 5): the good parameter sets of an uncertainty analysis rerun one by one,
// scored, and the range of the simulated values per date over all of them.
#include <string_view>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kExtremesLine("(1X,I4,2X,I3,1X,I2,40E11.3)");

}  // namespace

BatchControls read_batch_inputs(ModelState& s) {
  s.cal_input_unit = static_cast<integer>(kChangeparUnit);
  s.cal_report_unit = static_cast<integer>(kBatchReportUnit);
  InputFile& sets = open_method_read(s, FileGroup::batch, "goodpar.out");
  if (sets.missing()) fatal(cannot_open_message(sets, method_input_text(5, "goodpar.out")));
  open_method_read(s, FileGroup::batch, "objmet.dat");
  open_method_read(s, FileGroup::batch, "responsmet.dat");

  BatchControls c = batchin(s);
  require_parameter_limit(static_cast<integer>(c.parameters.size()), kSetRecordValues,
                          "method 5 (batch runs)");
  check_scoring_entries(s, c.metrics.objectives, c.metrics.responses);
  check_set_records(sets, c.parameters.size(), "changepar.dat",
                    parameter_sets_source(5, "goodpar.out"));
  return c;
}

void batchmain(ModelState& s, integer& param_count) {
  // The report and the result files reach the disk only once every input has passed, so that a
  // stop on one leaves an earlier batch's (or method 3's) files whole.
  s.units.hold_outputs();
  BatchControls c = read_batch_inputs(s);
  s.units.release_outputs();
  param_count = static_cast<integer>(c.parameters.size());
  (void)rerun_batch(s, c.parameters, c.metrics, kExtremesLine, LastField::padded);
  close_method_files(s, FileGroup::batch);
}

integer rerun_batch(ModelState& s, std::span<const ParameterEntry> parameters,
                    MetricEntries& metrics, const Layout& extremes_line, LastField last) {
  for (std::string_view name :
       {"batchobjf.out", "batchpar.out", "batchrespons.out", "minval.out", "maxval.out"})
    open_method_write(s, FileGroup::batch_reruns, name);
  const integer runs = rerun_sets(s, s.units.in(kParameterSetUnit), parameters, metrics,
                                  {.objective_mode = kObjectivesAndExtremes, .last_field = last});
  // Without a run the series on disk are an earlier batch's, or none: no merge, and
  // minval.out and maxval.out stay empty.
  if (runs > 0)
    merge_extremes(s, static_cast<integer>(metrics.objectives.size()), extremes_line,
                   kMinvalUnit, kMaxvalUnit);
  close_method_files(s, FileGroup::batch_reruns);
  return runs;
}

}  // namespace vorn
