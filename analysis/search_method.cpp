// The pieces the drivers of the search methods share.
#include "analysis/search_method.hpp"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Objective minima start above any value a run can score.
constexpr double kNoMinimum = 1e10;

}  // namespace

void open_method_controls(ModelState& s, const char* name) {
  s.cal_input_unit = static_cast<integer>(kSearchControlUnit);
  const InputFile& f = s.units.open_read(kSearchControlUnit, name);
  if (f.missing()) fatal(end_of_file_message(f, ""));
}

void create_if_missing(ModelState& s, UnitId unit, const char* name) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return;
  s.units.open_write(unit, name);
  s.units.close(unit);
}

MethodInputs read_definitions(ModelState& s, integer param_count, integer objective_count,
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
  return in;
}

void read_controls(ModelState& s, MethodInputs& in) {
  const std::size_t objectives = in.metrics.objectives.size();
  in.errors = parasolin(s, count_of(in.parameters.size()), count_of(objectives), in.controls);
  in.counts.assign(objectives, 0);
  in.means.assign(objectives, 0.0);
  in.variances.assign(objectives, 0.0);
  countobs(s, in.metrics.objectives, in.counts, in.means, in.variances);
}

void write_success_lines(OutputFile& report) {
  write_free_line(report);
  write_free_line(report, "*** AUTOCALIBRATION SUCCESSFULLY ENDED ***");
  write_free_line(report);
}

std::string errors_text(integer errors) {
  return std::to_string(errors) + (errors == 1 ? " input error" : " input errors");
}

UncertaintyInputs analysis_inputs(const MethodInputs& in, integer run_count) {
  UncertaintyInputs u;
  u.objective_count = count_of(in.metrics.objectives.size());
  u.criterion_count = in.controls.cal_goc_objective_count;
  u.parameter_count = count_of(in.parameters.size());
  u.run_count = run_count;
  u.method = in.controls.cal_unc_method;
  u.level = in.controls.cal_unc_level;
  u.lower = in.lower;
  u.upper = in.upper;
  u.observation_counts = in.counts;
  u.intervals = in.controls.cal_bayes_intervals;
  u.response_count = count_of(in.metrics.responses.size());
  return u;
}

void run_search(ModelState& s, MethodInputs& in, integer mode, UncertaintyKept& kept,
                std::vector<double>& best_values, integer& trials) {
  const SearchEvaluation evaluate = [&](std::span<const double> set, integer run,
                                        std::span<double> values) {
    if (run == 0) {
      objfunctn(s, values, in.metrics.objectives, 0, mode);
      return;
    }
    functn(s, set, in.parameters, run, in.metrics.objectives, in.metrics.responses, values,
           mode);
  };
  SearchInputs search;
  search.parameters = in.parameters;
  search.objectives = in.metrics.objectives;
  search.observation_counts = in.counts;
  search.variances = in.variances;
  search.response_count = count_of(in.metrics.responses.size());
  best_values.assign(in.metrics.objectives.size(), 0.0);
  trials = 0;
  parasolopt(s, in.controls, search, evaluate, kept, best_values, trials);
}

std::vector<double> stored_minima(ModelState& s, const MethodInputs& in, integer& runs,
                                  std::string_view source) {
  std::vector<double> minima(in.metrics.objectives.size(), kNoMinimum);
  InputFile& objf = s.units.in(kObjectiveRecordUnit);
  objf.rewind();
  if (skip_record_status(objf) != ReadStatus::ok)
    fatal(end_of_file_message(objf, "the record of run 0 (I5,100E12.5)") + ": " +
          std::string(source));
  std::vector<double> values(minima.size());
  runs = 0;
  integer label = 0;
  while (read_set_record(objf, label, values)) {
    for (std::size_t i = 0; i < values.size(); ++i) minima[i] = std::min(minima[i], values[i]);
    ++runs;
  }
  return minima;
}

}  // namespace vorn
