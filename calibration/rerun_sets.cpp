// rerun_sets: the loop of every method that reruns a stored list of parameter sets.
#include <string>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"

namespace vorn {

// Takes the stored sets one at a time, runs the model with each and scores that run before reading
// the next, then returns the number of runs.
integer rerun_sets(ModelState& s, InputFile& sets, std::span<const ParameterEntry> parameters,
                   MetricEntries& metrics, const SetRuns& how) {
  std::vector<double> set(parameters.size());
  std::vector<double> values(metrics.objectives.size());
  integer runs = 0;
  integer label = 0;
  const std::string source = parameter_sets_source(s.cal_method, sets.name());
  while (read_parameter_set(sets, label, set, how.parameter_file, source, how.last_field)) {
    ++runs;
    // Sets labelled 7 and 12 run as 7 and 12 with numbered_by_sets, otherwise as 1 and 2.
    const integer run = how.numbered_by_sets ? label : runs;
    if (how.before_run) how.before_run(run);
    // A supplied model_run replaces rerun and is not passed end_of_run.
    if (how.model_run)
      how.model_run(s, set, parameters, run);
    else
      rerun(s, set, parameters, run, how.end_of_run);
    objfunctn(s, values, metrics.objectives, run, how.objective_mode);
    // With no response functions, responses_always still yields a record, holding the run number
    // alone.
    if (how.responses_always || !metrics.responses.empty()) response(s, metrics.responses, run);
    if (how.after_run) how.after_run(run);
  }
  return runs;
}

}  // namespace vorn
