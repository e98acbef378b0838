// sunglasses (method 8): the shuffled complex evolution search with the percent bias of
// every objective function recorded per run, its ParaSol analysis, then the Sunglasses
// selection. sunglasrerun (method 9): both analyses again over the run files method 8 left.
#include "analysis/sunglasses.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/method_inputs.hpp"
#include "analysis/search_method.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

constexpr FileGroup kGroup = FileGroup::sunglasses;

// The observations each objective function scores against, as a table in the report.
void write_observation_table(ModelState& s, const MethodInputs& in) {
  OutputFile& report = s.units.out(kMethodReportUnit);
  write_free_line(report, "# observations |average   |variance    ");
  for (std::size_t i = 0; i < in.metrics.objectives.size(); ++i)
    write_free_line(report, count_of(i + 1), in.counts[i], in.means[i], in.variances[i]);
}

// The bias limits: read from the start, created empty when missing.
void open_limits(ModelState& s) {
  create_if_missing(s, kGroup, "sunglasmet.in");
  open_method_read(s, kGroup, "sunglasmet.in");
}

// The parameter table and the objective and response functions echoed to the report, the
// search controls, and the observations each objective scores against, tabled in the report.
MethodInputs read_inputs(ModelState& s, integer param_count, integer objective_count,
                         integer response_count, std::string_view method,
                         std::vector<ControlError>* errors) {
  MethodInputs in = read_definitions(s, param_count, objective_count, response_count, method);
  read_controls(s, in, errors);
  write_observation_table(s, in);
  return in;
}

// The ParaSol sets stay in pargoodpar.out; the Sunglasses sets go to SGgoodpar.out on the
// same unit, after which the selection runs over the N runs.
void select_sets(ModelState& s, const MethodInputs& in, integer runs) {
  close_method_file(s, kGroup, "pargoodpar.out");
  open_method_write(s, kGroup, "SGgoodpar.out");
  SunglassesInputs sg;
  sg.objective_count = count_of(in.metrics.objectives.size());
  sg.parameter_count = count_of(in.parameters.size());
  sg.run_count = runs;
  sg.response_count = count_of(in.metrics.responses.size());
  sg.lower = in.lower;
  sg.upper = in.upper;
  sg.observation_counts = in.counts;
  sunglasunc(s, sg);
  close_method_files(s, kGroup);
}

// The result files of the analyses (the search's scegoc.out apart), under the Sunglasses names.
constexpr const char* kResultFiles[] = {"sceparobj.dat", "bestpar.out", "paruncbias.out",
                                        "pargoodpar.out", "paruncobjf.out"};
// The run files a search writes and method 9 reads.
constexpr const char* kRunFiles[] = {"sceobjf.out", "respons.out", "scepar.out", "sunglasbias.out"};
constexpr const char* kEmptyFiles[] = {"sunglasuncbias.out", "sunglasuncobjf.out"};

}  // namespace

MethodInputs read_sunglasses_inputs(ModelState& s, integer param_count, integer objective_count,
                                    integer response_count) {
  constexpr std::string_view method = "method 8 (Sunglasses)";
  require_parameters(param_count, method);
  open_method_controls(s, "sunglasses.in");
  open_method_write(s, kGroup, "sunglasses.out");
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);

  MethodInputs in = read_definitions(s, param_count, objective_count, response_count, method);
  std::vector<ControlError> errors;
  in.errors = parasolin(s, count_of(in.parameters.size()), count_of(in.metrics.objectives.size()),
                        in.controls, &errors);
  // The search and both selections need valid controls: the method ends here, naming what to
  // correct.
  if (in.errors > 0)
    fatal(control_errors_message(errors, method, "without its search and selection"));
  open_limits(s);
  check_bias_limits(s, count_of(in.metrics.objectives.size()));
  return in;
}

void sunglasses(ModelState& s, integer param_count, integer objective_count,
                integer response_count) {
  constexpr std::string_view method = "method 8 (Sunglasses)";

  // Everything the method needs is read and checked while its files are held: one mistyped
  // control line must leave a finished search that method 9 would reuse, and its report,
  // whole.
  s.units.hold_outputs();
  MethodInputs in = read_sunglasses_inputs(s, param_count, objective_count, response_count);
  count_observations(s, in);
  write_observation_table(s, in);
  require_observations(in.metrics.objectives, in.counts, in.controls.cal_goc_objective_count,
                       method);
  s.units.release_outputs();

  for (const char* name : kRunFiles) open_method_write(s, kGroup, name);
  open_method_write(s, kGroup, "scegoc.out");
  for (const char* name : kResultFiles) open_method_write(s, kGroup, name);
  for (const char* name : kEmptyFiles) open_method_write(s, kGroup, name);

  write_success_lines(s.units.out(kMethodReportUnit));

  after_success_line(s, "sunglasses.out", method, [&] {
    // Every evaluation, run 0 included, also records the runs' percent biases.
    std::vector<double> best_values;
    integer trials = 0;
    UncertaintyKept kept;
    run_search(s, in, kObjectivesAndBias, kept, best_values, trials);

    select_sets(s, in, trials);
  });
}

void sunglasrerun(ModelState& s, integer param_count, integer objective_count,
                  integer response_count) {
  constexpr std::string_view method = "method 9 (rerun of the Sunglasses uncertainty analysis)";

  // The run files of the earlier search are read and checked whole, with their run numbers,
  // before the analyses open any of their files for writing, so a rerun stopped by its inputs
  // leaves the earlier selections as they were.
  require_parameters(param_count, method);
  // Its report too is held until the input has passed: a stop leaves the earlier one whole.
  s.units.hold_outputs();
  open_method_controls(s, "sunglasses.in");
  open_method_write(s, kGroup, "sunglasses.out");
  for (const char* name : kRunFiles) open_method_read(s, kGroup, name);
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);

  std::vector<ControlError> errors;
  MethodInputs in = read_inputs(s, param_count, objective_count, response_count, method, &errors);
  const SearchControls& c = in.controls;
  const integer objectives = count_of(in.metrics.objectives.size());
  // The search's own controls (trials, complexes, seed) do not matter here.
  require_analysis_controls(std::move(errors), method, "without its analysis and selection");
  require_observations(in.metrics.objectives, in.counts, c.cal_goc_objective_count, method);
  // Missing bias limits are made empty once everything has passed, and read as such.
  const bool limits = !open_method_read(s, kGroup, "sunglasmet.in").missing();
  if (limits) check_bias_limits(s, objectives);
  StoredRuns stored = analysable_runs(s, in);
  s.units.release_outputs();

  create_missing_run_files(s, kGroup, kRunFiles);
  if (!limits) open_limits(s);
  create_if_missing(s, kGroup, "scegoc.out");
  for (const char* name : kEmptyFiles) open_method_write(s, kGroup, name);
  write_success_lines(s.units.out(kMethodReportUnit));

  after_success_line(s, "sunglasses.out", method, [&] {
    for (const char* name : kResultFiles) open_method_write(s, kGroup, name);
    UncertaintyKept kept;
    parasolunc(s, kept, analysis_inputs(in, stored.runs), stored.minima);

    select_sets(s, in, stored.runs);
  });
}

}  // namespace vorn
