// check_method_start: the method that file.cio selects reads all of its input before the
// normal run writes anything, so that a stop on that input leaves the folder as it was.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/method_inputs.hpp"
#include "analysis/search_method.hpp"
#include "analysis/sunglasses.hpp"
#include "app/run.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// Why a method that scores every run needs observations of every objective function.
constexpr std::string_view kEveryRunScores =
    "expected observations on dates of the simulated period, as a function without pairs would "
    "score 0, a perfect fit";

// Methods 6 and 9 make no run of their own: their controls as their drivers read them (the
// definitions, the controls the uncertainty analysis uses, for 9 the bias limits). Their
// criterion's objective functions need observations of the normal run's dates: the analysis
// divides by their counts.
void check_analysis_rerun_inputs(ModelState& s) {
  const bool sunglasses = s.cal_method == 9;
  const std::string method = method_title(s.cal_method);
  require_parameters(s.cal_param_count, method);
  open_method_controls(s, sunglasses ? "sunglasses.in" : "parasolin.dat");
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);
  MethodInputs in =
      read_definitions(s, s.cal_param_count, s.cal_objective_count, s.cal_response_count, method);
  std::vector<ControlError> errors;
  (void)parasolin(s, count_of(in.parameters.size()), count_of(in.metrics.objectives.size()),
                  in.controls, &errors);
  require_analysis_controls(
      std::move(errors), method,
      sunglasses ? "without its analysis and selection" : "without its analysis");
  if (sunglasses) {
    const InputFile& limits = open_method_read(s, FileGroup::sunglasses, "sunglasmet.in");
    // A missing file of bias limits is made empty by the method, and read as such.
    if (!limits.missing()) check_bias_limits(s, count_of(in.metrics.objectives.size()));
  }
  // The stored runs against these definitions too: values outside their bounds are runs of
  // other control files.
  check_stored_runs(s, count_of(in.parameters.size()), count_of(in.metrics.objectives.size()),
                    count_of(in.metrics.responses.size()), in.parameters);
  check_observed_files(s);
  const integer criterion = in.controls.cal_goc_objective_count;
  // The analysis counts the pairs in the normal run's point files, which hold the records of
  // each of its passes: a second output pass, or the forecast passes.
  const integer passes = s.second_output_flag == 1  ? 2
                         : s.forecast_run_count > 1 ? s.forecast_run_count
                                                    : 1;
  check_objective_observations(s, in.metrics.objectives,
                               static_cast<std::size_t>(std::max<integer>(criterion, 0)), passes,
                               "expected 1 or more: the criterion of " + method +
                                   " divides by the observation count of each of its first " +
                                   std::to_string(criterion) + " objective functions");
}

// Methods 4 and 5 apply the stored change values themselves: each set's values are checked as
// ranges of one value, so that a set that would leave a soil layer out of place stops the run
// here, naming its record, and not at its rerun.
void check_set_values(ModelState& s, InputFile& sets, std::span<const ParameterEntry> parameters) {
  sets.rewind();
  std::vector<double> set(parameters.size());
  std::vector<ParameterEntry> entries(parameters.begin(), parameters.end());
  integer label = 0;
  const std::string source = parameter_sets_source(s.cal_method, sets.name());
  while (read_parameter_set(sets, label, set, "changepar.dat", source)) {
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].lower = entries[i].upper = set[i];
    try {
      check_parameter_ranges(s, entries);
    } catch (const FatalError& e) {
      fatal(at_line(sets, sets.line_number()) + ": the change values of parameter set " +
            std::to_string(label) + " cannot be applied: " + e.what());
    }
  }
  sets.rewind();
}

// The units of every method's files closed again, a report of the reading dropped unwritten:
// the method opens and reads them anew after the normal run.
void close_method_units(ModelState& s) {
  for (const MethodUnit& row : method_units()) s.units.discard(row.unit);
}

}  // namespace

void check_method_start(ModelState& s) {
  if (s.cal_method <= 0) return;
  open_method_controls_counted(s);
  if (!method_has_driver(s.cal_method)) return;
  {
    // The method prints this reading's lines again when it reads the files after the run.
    const ConsoleMuted quiet;
    std::vector<ParameterEntry> ranges;  // the entries whose ranges the runs draw from
    std::vector<ObjectiveEntry> scored;  // the objective functions every run scores
    const auto take = [&](auto&& in) {
      ranges = std::move(in.parameters);
      scored = std::move(in.metrics.objectives);
    };
    switch (s.cal_method) {
      case 1:
        take(read_sensitivity_inputs(s, s.cal_param_count, s.cal_objective_count,
                                     s.cal_response_count));
        break;
      case 2:
      case 3:
        take(read_parasol_inputs(s, s.cal_param_count, s.cal_objective_count,
                                 s.cal_response_count));
        break;
      case 4:
      case 5: {
        // The reading of the method itself, its set file's records among them.
        const BatchControls c = s.cal_method == 4 ? read_best_file_inputs(s) : read_batch_inputs(s);
        scored = c.metrics.objectives;
        check_set_values(s, s.units.in(kParameterSetUnit), c.parameters);
        break;
      }
      case 8:
        take(read_sunglasses_inputs(s, s.cal_param_count, s.cal_objective_count,
                                    s.cal_response_count));
        break;
      default: check_analysis_rerun_inputs(s); break;
    }
    if (s.cal_method != 6 && s.cal_method != 9) {
      check_observed_files(s);
      // The method scores each of its own runs, every one a single pass.
      check_objective_observations(s, scored, scored.size(), 1, kEveryRunScores);
    }
    check_parameter_ranges(s, ranges);
    for (UnitId unit : {kChangeparUnit, kObjmetUnit, kResponsmetUnit}) s.units.rewind(unit);
  }
  close_method_units(s);
}

}  // namespace vorn
