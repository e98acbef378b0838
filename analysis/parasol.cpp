// parasol (methods 2 and 3): the shuffled complex evolution search over the changeable
// parameters, the uncertainty analysis of its runs, in method 3 the reruns of the good sets
// with the extremes they span, and the rerun of the best set with the full output.
// rerunps (method 6): the uncertainty analysis again over the runs an earlier search left.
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
#include "calibration/series.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

const Layout kStatisticsLine("(I5,I5,2E11.3)");
// One line per date of the extremes of the good sets' runs.
const Layout kExtremesLine("(1X,I4,2X,I3,1X,I2,100E10.3)");

// The observations each objective function scores against, as a table in the report.
void write_observation_table(ModelState& s, const MethodInputs& in) {
  OutputFile& report = s.units.out(kMethodReportUnit);
  write_free_line(report, "OF   # obs| average |variance    ");
  for (std::size_t i = 0; i < in.metrics.objectives.size(); ++i)
    write_fmt(report, kStatisticsLine, count_of(i + 1), in.counts[i], in.means[i], in.variances[i]);
}

// Method 3 reruns the good sets after the search and merges their extremes series; what it
// needs for that is refused at the start, before the search's runs.
void require_rerun_inputs(ModelState& s, const MethodInputs& in, std::string_view method) {
  const auto& objectives = in.metrics.objectives;
  if (objectives.size() > kMaxExtremeObjectives) {
    const std::size_t first = kMaxExtremeObjectives;
    fatal(entry_place(objectives[first], "objmet.dat", first, "objective function") +
          ": expected at most 40 objective functions, found " + std::to_string(objectives.size()) +
          ": " + std::string(method) +
          " merges the extremes series of 40 at most (mn01 to mn40, mx01 to mx40)");
  }
  const InputFile& batchin = open_method_read(s, FileGroup::search, "batchin.dat");
  if (batchin.missing())
    fatal(end_of_file_message(batchin, "") + ": " + std::string(method) +
          " opens it for the reruns of the good parameter sets after the search");
  close_method_file(s, FileGroup::search, "batchin.dat");
}

// Method 3 after the analysis: each good set of goodpar.out rerun and scored, then per date
// the smallest and largest simulated value each objective saw over them.
void rerun_good_sets(ModelState& s, MethodInputs& in) {
  console_line("start rerunning goodpar.out parameter sets....");
  constexpr FileGroup kGroup = FileGroup::good_set_reruns;
  open_method_read(s, kGroup, "batchin.dat");
  open_method_write(s, kGroup, "batchout.dat");
  // The run position the analysis gave each set is not used: the runs count from 1.
  open_method_read(s, kGroup, "goodpar.out");
  // The sets the analysis has just written, in whole fields.
  (void)rerun_batch(s, in.parameters, in.metrics, kExtremesLine, LastField::whole);
  close_method_files(s, kGroup);
}

// The best set the search left as the first record of bestpar.out, rerun with the full
// end-of-run output: the program's output files then describe it.
void rerun_best_set(ModelState& s, const MethodInputs& in) {
  console_line("ParaSol is rerunning the best parameter set");
  InputFile& best = open_method_read(s, FileGroup::search, "bestpar.out");
  std::vector<double> set(in.parameters.size());
  integer run = 0;
  if (!read_parameter_set(best, run, set, "changepar.dat",
                          parameter_sets_source(s.cal_method, "bestpar.out"), LastField::whole))
    fatal(end_of_file_message(best, "the best parameter set of the search (I5,100E12.5)"));
  rerun(s, set, in.parameters, run, 1);
  close_method_file(s, FileGroup::search, "bestpar.out");
}

std::string_view parasol_method(integer cal_method) {
  return cal_method == 3 ? "method 3 (ParaSol with reruns of the good parameter sets)"
                         : "method 2 (ParaSol)";
}

// What the analysis writes. A rerun of the analysis empties them only when its analysis
// starts: a rerun stopped by its inputs leaves the earlier selection as it was.
constexpr const char* kAnalysisFiles[] = {"sceparobj.dat", "uncresponse.out", "goodpar.out",
                                          "uncobjf.out", "bestpar.out"};
// The run files of the search that the rerun of its analysis reads.
constexpr const char* kRerunRunFiles[] = {"sceobjf.out", "sceresponse.out", "scepar.out"};

}  // namespace

void open_parasol_run_files(ModelState& s) {
  for (std::string_view name :
       {"sceobjf.out", "sceresponse.out", "scepar.out", "sceparobj.dat", "scegoc.out",
        "uncresponse.out", "goodpar.out", "uncobjf.out", "bestpar.out", "test.out"})
    open_method_write(s, FileGroup::search, name);
}

MethodInputs read_parasol_inputs(ModelState& s, integer param_count, integer objective_count,
                                 integer response_count) {
  const std::string_view method = parasol_method(s.cal_method);
  require_parameters(param_count, method);
  open_method_controls(s, "parasolin.dat");
  open_method_write(s, FileGroup::search, "parasolout.out");
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);

  MethodInputs in = read_definitions(s, param_count, objective_count, response_count, method);
  if (s.cal_method == 3) require_rerun_inputs(s, in, method);
  std::vector<ControlError> errors;
  in.errors = parasolin(s, count_of(in.parameters.size()), count_of(in.metrics.objectives.size()),
                        in.controls, &errors);
  // The search, its analysis and the reruns all need valid controls: the method ends here,
  // naming what to correct.
  if (in.errors > 0) fatal(control_errors_message(errors, method, "without its search"));
  return in;
}

void parasol(ModelState& s, integer param_count, integer objective_count, integer response_count) {
  const bool good_set_reruns = s.cal_method == 3;
  const std::string_view method = parasol_method(s.cal_method);

  // Everything the method needs is read and checked while its files are held: a method that
  // stops on its input leaves the files of an earlier run, its report among them, as they
  // were.
  s.units.hold_outputs();
  MethodInputs in = read_parasol_inputs(s, param_count, objective_count, response_count);
  count_observations(s, in);
  write_observation_table(s, in);
  const SearchControls& c = in.controls;
  require_observations(in.metrics.objectives, in.counts, c.cal_goc_objective_count, method);
  s.units.release_outputs();

  open_parasol_run_files(s);

  std::vector<double> best_values;
  integer trials = 0;
  UncertaintyKept kept;
  run_search(s, in, kObjectivesOnly, kept, best_values, trials);

  write_success_lines(s.units.out(kMethodReportUnit));

  after_success_line(s, "parasolout.out", method, [&] {
    parasolunc(s, kept, analysis_inputs(in, trials), best_values);

    close_method_files(s, FileGroup::search);

    if (good_set_reruns) rerun_good_sets(s, in);
    // The notes of the best set's rerun (values set to the nearer bound) go to the report.
    reopen_report(s, "parasolout.out");
    rerun_best_set(s, in);
    close_method_file(s, FileGroup::search, "parasolout.out");
  });
}

void rerunps(ModelState& s, integer param_count, integer objective_count, integer response_count) {
  constexpr std::string_view method = "method 6 (rerun of the ParaSol uncertainty analysis)";

  // The run files of the earlier search are read and checked whole, with their run numbers,
  // before the analysis opens any of its files for writing: a rerun stopped by its inputs
  // leaves the earlier selection as it was. The search's report parasolout.out stays as it is.
  require_parameters(param_count, method);
  // Its report too is held until the input has passed: a stop leaves the earlier one whole.
  s.units.hold_outputs();
  open_method_controls(s, "parasolin.dat");
  constexpr FileGroup kGroup = FileGroup::analysis_rerun;
  open_method_write(s, kGroup, "parasolout2.out");
  for (const char* run_file : kRerunRunFiles) open_method_read(s, kGroup, run_file);
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);

  MethodInputs in = read_definitions(s, param_count, objective_count, response_count, method);
  std::vector<ControlError> errors;
  read_controls(s, in, &errors);
  write_observation_table(s, in);
  const SearchControls& c = in.controls;
  // The search's own controls (trials, complexes, seed) do not matter here.
  require_analysis_controls(std::move(errors), method, "without its analysis");
  require_observations(in.metrics.objectives, in.counts, c.cal_goc_objective_count, method);
  StoredRuns stored = analysable_runs(s, in);
  s.units.release_outputs();

  create_missing_run_files(s, kGroup, kRerunRunFiles);
  create_if_missing(s, kGroup, "scegoc.out");
  for (const char* written : kAnalysisFiles) open_method_write(s, kGroup, written);
  UncertaintyKept kept;
  parasolunc(s, kept, analysis_inputs(in, stored.runs), stored.minima);

  close_method_files(s, kGroup);
}

}  // namespace vorn
