// sunglasses (method 8): the shuffled complex evolution search with the percent bias of
// every objective function recorded per run, its ParaSol analysis, then the Sunglasses
// selection. sunglasrerun (method 9): both analyses again over the run files method 8 left.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/sunglasses.hpp"
#include "calibration/batch.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

constexpr UnitId kReportUnit = 18011;

// Objective minima start above any value a run can score.
constexpr double kNoMinimum = 1e10;

integer count_of(std::size_t n) { return static_cast<integer>(n); }

// What both methods read before their runs or their analysis.
struct MethodInputs {
  std::vector<ParameterEntry> parameters;
  MetricEntries metrics;
  SearchControls controls;
  integer errors = 0;  // input errors parasolin found
  std::vector<integer> counts;
  std::vector<double> means, variances;
  std::vector<double> lower, upper;
};

// Creates name empty when it does not exist; an existing file is left as it is.
void create_if_missing(ModelState& s, UnitId unit, const char* name) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return;
  s.units.open_write(unit, name);
  s.units.close(unit);
}

// The control file comes first and must exist: a missing one stops the method before the
// files of an earlier run are emptied.
void open_controls(ModelState& s) {
  s.cal_input_unit = static_cast<integer>(kSearchControlUnit);
  const InputFile& f = s.units.open_read(kSearchControlUnit, "sunglasses.in");
  if (f.missing()) fatal(end_of_file_message(f, ""));
}

// The bias limits: read from the start, created empty when missing.
void open_limits(ModelState& s) {
  create_if_missing(s, kSunglasmetUnit, "sunglasmet.in");
  s.units.open_read(kSunglasmetUnit, "sunglasmet.in");
}

// The parameter table and the objective and response functions echoed to the report, the
// search controls, and the observations each objective scores against, tabled in the report.
MethodInputs read_inputs(ModelState& s, integer param_count, integer objective_count,
                         integer response_count, std::string_view method) {
  MethodInputs in;
  in.parameters = readchangepar(s, param_count);
  in.metrics = readmetfiles(s, objective_count, response_count);
  require_open_bounds(in.parameters, method);
  check_scoring_entries(s, in.metrics.objectives, in.metrics.responses);
  for (const ParameterEntry& e : in.parameters) {
    in.lower.push_back(e.lower);
    in.upper.push_back(e.upper);
  }
  const std::size_t objectives = in.metrics.objectives.size();
  in.errors = parasolin(s, count_of(in.parameters.size()), count_of(objectives), in.controls);
  in.counts.assign(objectives, 0);
  in.means.assign(objectives, 0.0);
  in.variances.assign(objectives, 0.0);
  countobs(s, in.metrics.objectives, in.counts, in.means, in.variances);
  OutputFile& report = s.units.out(kReportUnit);
  write_free_line(report, "# observations |average   |variance    ");
  for (std::size_t i = 0; i < objectives; ++i)
    write_free_line(report, count_of(i + 1), in.counts[i], in.means[i], in.variances[i]);
  return in;
}

std::string errors_text(integer errors) {
  return std::to_string(errors) + (errors == 1 ? " input error" : " input errors");
}

void success_lines(ModelState& s) {
  OutputFile& report = s.units.out(kReportUnit);
  write_free_line(report);
  write_free_line(report, "*** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  write_free_line(report);
}

// The ParaSol sets stay in pargoodpar.out; the Sunglasses sets go to SGgoodpar.out on the
// same unit, after which the selection runs over the N runs.
void select_sets(ModelState& s, const MethodInputs& in, integer runs) {
  s.units.close(kGoodparUnit);
  s.units.open_write(kGoodparUnit, "SGgoodpar.out");
  SunglassesInputs sg;
  sg.objective_count = count_of(in.metrics.objectives.size());
  sg.parameter_count = count_of(in.parameters.size());
  sg.run_count = runs;
  sg.response_count = count_of(in.metrics.responses.size());
  sg.lower = in.lower;
  sg.upper = in.upper;
  sg.observation_counts = in.counts;
  sunglasunc(s, sg);
  for (UnitId unit : {18011, 18012, 18013, 18014, 18016, 18017, 18018, 18019, 18020, 19012,
                      19013, 19014, 19022, 19023})
    s.units.close(unit);
}

// The result files of the analyses (the search's scegoc.out apart), bound to the Sunglasses names.
struct NamedUnit {
  UnitId unit;
  const char* name;
};
constexpr NamedUnit kResultFiles[] = {{kSceparobjUnit, "sceparobj.dat"},
                                      {kBestparUnit, "bestpar.out"},
                                      {kUncresponseUnit, "paruncbias.out"},
                                      {kGoodparUnit, "pargoodpar.out"},
                                      {kUncobjfUnit, "paruncobjf.out"}};
// The run files a search writes and method 9 reads.
constexpr NamedUnit kRunFiles[] = {{kObjectiveRecordUnit, "sceobjf.out"},
                                   {kResponseRecordUnit, "respons.out"},
                                   {kParameterRecordUnit, "scepar.out"},
                                   {kBiasRecordUnit, "sunglasbias.out"}};
constexpr NamedUnit kEmptyFiles[] = {{kSunglasuncbiasUnit, "sunglasuncbias.out"},
                                     {kSunglasuncobjfUnit, "sunglasuncobjf.out"}};

}  // namespace

void sunglasses(ModelState& s, integer param_count, integer objective_count,
                integer response_count) {
  constexpr std::string_view method = "method 8 (Sunglasses)";

  open_controls(s);
  s.units.open_write(kReportUnit, "sunglasses.out");
  for (const NamedUnit& f : kRunFiles) s.units.open_write(f.unit, f.name);
  s.units.open_write(kScegocUnit, "scegoc.out");
  for (const NamedUnit& f : kResultFiles) s.units.open_write(f.unit, f.name);
  for (const NamedUnit& f : kEmptyFiles) s.units.open_write(f.unit, f.name);
  open_limits(s);
  s.cal_report_unit = static_cast<integer>(kReportUnit);

  MethodInputs in = read_inputs(s, param_count, objective_count, response_count, method);
  SearchControls& c = in.controls;
  // The search and both selections need valid controls: the method ends here, with the
  // report of what to correct.
  if (in.errors > 0)
    fatal("sunglasses.in: " + errors_text(in.errors) +
          " in the search controls (the **ERROR** lines of sunglasses.out); " +
          std::string(method) + " ends without its search and selection");
  require_observations(in.metrics.objectives, in.counts, c.cal_goc_objective_count, method);

  // Every evaluation, run 0 included, also records the runs' percent biases.
  const SearchEvaluation evaluate = [&](std::span<const double> set, integer run,
                                        std::span<double> values) {
    if (run == 0) {
      objfunctn(s, values, in.metrics.objectives, 0, kObjectivesAndBias);
      return;
    }
    functn(s, set, in.parameters, run, in.metrics.objectives, in.metrics.responses, values,
           kObjectivesAndBias);
  };
  success_lines(s);

  SearchInputs search;
  search.parameters = in.parameters;
  search.objectives = in.metrics.objectives;
  search.observation_counts = in.counts;
  search.variances = in.variances;
  search.response_count = count_of(in.metrics.responses.size());
  std::vector<double> best_values(in.metrics.objectives.size(), 0.0);
  integer trials = 0;
  UncertaintyKept kept;
  parasolopt(s, c, search, evaluate, kept, best_values, trials);

  select_sets(s, in, trials);
}

void sunglasrerun(ModelState& s, integer param_count, integer objective_count,
                  integer response_count) {
  constexpr std::string_view method =
      "method 9 (rerun of the Sunglasses uncertainty analysis)";

  // The run files of the earlier search are read (created empty when missing); the analyses
  // write the others anew once they start, so a rerun stopped by its inputs leaves the
  // earlier selections as they were.
  open_controls(s);
  s.units.open_write(kReportUnit, "sunglasses.out");
  for (const NamedUnit& f : kRunFiles) {
    create_if_missing(s, f.unit, f.name);
    s.units.open_read(f.unit, f.name);
  }
  create_if_missing(s, kScegocUnit, "scegoc.out");
  for (const NamedUnit& f : kResultFiles) create_if_missing(s, f.unit, f.name);
  for (const NamedUnit& f : kEmptyFiles) s.units.open_write(f.unit, f.name);
  open_limits(s);
  s.cal_report_unit = static_cast<integer>(kReportUnit);

  MethodInputs in = read_inputs(s, param_count, objective_count, response_count, method);
  const SearchControls& c = in.controls;
  const integer objectives = count_of(in.metrics.objectives.size());
  // The search's own controls (trials, complexes, seed) do not matter here.
  const integer errors = analysis_control_errors(c, count_of(in.parameters.size()), objectives);
  if (errors > 0)
    fatal("sunglasses.in: " + errors_text(errors) +
          " in the controls of the uncertainty analysis (the **ERROR** lines of "
          "sunglasses.out); " +
          std::string(method) + " ends without its analysis and selection");
  require_observations(in.metrics.objectives, in.counts, c.cal_goc_objective_count, method);
  success_lines(s);

  // The minima and the number of the stored runs, run 0 (the model before the search) left
  // out.
  std::vector<double> minima(in.metrics.objectives.size(), kNoMinimum);
  InputFile& objf = s.units.in(kObjectiveRecordUnit);
  objf.rewind();
  const std::string source = std::string(method) +
                             " selects from the runs an earlier Sunglasses search (method 8) "
                             "left in sceobjf.out, scepar.out, respons.out and sunglasbias.out";
  if (skip_record_status(objf) != ReadStatus::ok)
    fatal(end_of_file_message(objf, "the record of run 0 (I5,100E12.5)") + ": " + source);
  std::vector<double> values(minima.size());
  integer runs = 0;
  integer label = 0;
  while (read_set_record(objf, label, values)) {
    for (std::size_t i = 0; i < values.size(); ++i) minima[i] = std::min(minima[i], values[i]);
    ++runs;
  }
  if (runs == 0)
    fatal("sceobjf.out: no run after the record of run 0, expected one record per run: " +
          source);

  for (const NamedUnit& f : kResultFiles) s.units.open_write(f.unit, f.name);
  UncertaintyKept kept;
  UncertaintyInputs u;
  u.objective_count = objectives;
  u.criterion_count = c.cal_goc_objective_count;
  u.parameter_count = count_of(in.parameters.size());
  u.run_count = runs;
  u.method = c.cal_unc_method;
  u.level = c.cal_unc_level;
  u.lower = in.lower;
  u.upper = in.upper;
  u.observation_counts = in.counts;
  u.intervals = c.cal_bayes_intervals;
  u.response_count = count_of(in.metrics.responses.size());
  parasolunc(s, kept, u, minima);

  select_sets(s, in, runs);
}

}  // namespace vorn
