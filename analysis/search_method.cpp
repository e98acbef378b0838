// The pieces the drivers of the search methods share.
#include "analysis/search_method.hpp"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "analysis/extremes.hpp"
#include "calibration/calibration.hpp"
#include "input/method_files.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// What the values of a stored run record are, for the messages of a record that holds too few.
struct StoredValues {
  SetRecordValues names;
  const char* plural;
  const char* one_per;  // what each value stands for in the control files
};
constexpr StoredValues kStoredObjectives{kObjectiveValues, "objective values",
                                         "objective function of objmet.dat"};
constexpr StoredValues kStoredParameters{{}, "change values", "parameter line of changepar.dat"};
constexpr StoredValues kStoredResponses{kResponseValues, "response values",
                                        "response function of responsmet.dat"};
constexpr StoredValues kStoredBiases{kBiasValues, "percent biases",
                                     "objective function of objmet.dat"};

// A copy of the file a unit holds for reading, read from its start: the unit stays where it is.
InputFile stored_copy(ModelState& s, UnitId unit) {
  const InputFile& open = s.units.in(unit);
  return InputFile(open.name(), open.image());
}

// The values.size() E12.5 fields after the I5 of a stored record, the record last read from
// f. Each must hold a number: a field cut off or blank means the record was written for other
// control files, where reading it as 0 would make up a value.
void read_whole_record(const InputFile& f, std::string_view rec, std::span<double> values,
                       const StoredValues& kind, std::string_view source) {
  const FixedRecord fields(f, rec);
  for (std::size_t j = 0; j < values.size(); ++j) {
    const int col = 6 + 12 * static_cast<int>(j);
    const std::string_view field = fields.field(col, 12);
    if (field.find_first_not_of(" \t\r") == std::string_view::npos)
      fatal(at_line(f, f.line_number()) + ": expected " + std::to_string(values.size()) + " " +
            kind.plural + " after the run number (E12.5 each, from column 6), one per " +
            kind.one_per + ", found " + std::to_string(j) + ": " + std::string(source));
    if (!parse_fixed_real(field, 5, values[j]))
      fatal(at_columns(f, f.line_number(), col, 12) + ": expected " +
            std::string(kind.names.value) + " " + std::to_string(j + 1) + " of " +
            std::string(kind.names.record) + " (E12.5), found \"" + std::string(field) + "\"");
  }
}

// A value as an E12.5 field of the run records holds it, to five significant digits.
double as_recorded(double v) {
  static const Layout kField("(E12.5)");
  std::string text;
  const LayoutItem item(v);
  kField.format(text, std::span<const LayoutItem>(&item, 1));
  double recorded = v;
  if (!parse_fixed_real(std::string_view(text).substr(0, 12), 5, recorded)) return v;
  return recorded;
}

}  // namespace

void open_method_controls(ModelState& s, const char* name) {
  s.cal_input_unit = static_cast<integer>(kSearchControlUnit);
  const InputFile& f = s.units.open_read(kSearchControlUnit, name);
  if (f.missing()) fatal(end_of_file_message(f, ""));
}

void create_if_missing(ModelState& s, FileGroup group, const char* name) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return;
  open_method_write(s, group, name);
  close_method_file(s, group, name);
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

void require_parameters(integer param_count, std::string_view method) {
  if (param_count > 0) return;
  fatal("changepar.dat: no parameter line (the file holds its title line alone, or nothing: it "
        "is made empty when missing), expected 1 or more: " +
        std::string(method) + " works on the parameters it lists");
}

StoredRuns check_stored_runs(ModelState& s, const MethodInputs& in, bool biases,
                             std::string_view source) {
  const std::size_t objectives = in.metrics.objectives.size();
  const std::size_t params = in.parameters.size();
  const std::size_t responses = in.metrics.responses.size();
  const auto criterion_count =
      static_cast<std::size_t>(std::max(in.controls.cal_goc_objective_count, 0));
  StoredRuns stored;
  std::string_view rec;

  // The objective values: run 0, then one record per run.
  InputFile objf = stored_copy(s, kObjectiveRecordUnit);
  if (read_record_status(objf, rec) != ReadStatus::ok)
    fatal(end_of_file_message(objf, "the record of run 0 (I5,100E12.5)") + ": " +
          std::string(source));
  Extremes range(objectives);
  std::vector<double> values(objectives);
  std::vector<double> criterion_values;  // the first K objective values of every run
  while (read_record_status(objf, rec) == ReadStatus::ok) {
    read_whole_record(objf, rec, values, kStoredObjectives, source);
    range.take(values);
    criterion_values.insert(criterion_values.end(), values.begin(),
                            values.begin() + std::ptrdiff_t(std::min(criterion_count, objectives)));
    ++stored.runs;
  }
  if (stored.runs == 0)
    fatal(objf.name() + ": no run after the record of run 0, expected one record per run: " +
          std::string(source));
  stored.minima = range.smallest;

  // Every run must have the criterion the analysis forms from them.
  const std::vector<double> scales =
      criterion_scales(stored.minima, in.counts, in.controls.cal_goc_objective_count, objf.name());
  for (std::size_t r = 0; r < static_cast<std::size_t>(stored.runs); ++r) {
    float criterion = 0.0f;
    if (!global_criterion(std::span<const double>(criterion_values).subspan(r * scales.size()),
                          scales, criterion))
      fatal_beyond_single_precision(at_line(objf, static_cast<std::int64_t>(r) + 2) +
                                    ": the global optimisation criterion of run position " +
                                    std::to_string(r + 1));
  }

  // One parameter set per run, each value within its bounds as the records round them.
  InputFile par = stored_copy(s, kParameterRecordUnit);
  std::vector<double> low(params), high(params), set(params);
  for (std::size_t j = 0; j < params; ++j) {
    low[j] = as_recorded(in.parameters[j].lower);
    high[j] = as_recorded(in.parameters[j].upper);
  }
  for (integer position = 1; position <= stored.runs; ++position) {
    if (read_record_status(par, rec) != ReadStatus::ok)
      fatal(end_of_file_message(par, "the parameter values of run position " +
                                         std::to_string(position) +
                                         " (I5,100E12.5), one record per run of " + objf.name()) +
            ": " + std::string(source));
    read_whole_record(par, rec, set, kStoredParameters, source);
    for (std::size_t j = 0; j < params; ++j) {
      if (set[j] >= low[j] && set[j] <= high[j]) continue;
      const ParameterEntry& e = in.parameters[j];
      fatal(at_columns(par, par.line_number(), 6 + 12 * static_cast<int>(j), 12) +
            ": change value " + std::to_string(j + 1) + " is " + number_text(set[j]) +
            ", outside the bounds " + number_text(e.lower) + " to " + number_text(e.upper) +
            " of " + parameter_place(e, j) + ": the runs were made with other control files; " +
            std::string(source));
    }
  }

  // The response records may end early, but each one there holds every response value.
  if (responses > 0) {
    InputFile resp = stored_copy(s, kResponseRecordUnit);
    std::vector<double> response(responses);
    for (integer position = 1;
         position <= stored.runs && read_record_status(resp, rec) == ReadStatus::ok; ++position)
      read_whole_record(resp, rec, response, kStoredResponses, source);
  }

  // The biases of run 0, then one record per run.
  if (biases) {
    InputFile bias = stored_copy(s, kBiasRecordUnit);
    if (read_record_status(bias, rec) != ReadStatus::ok)
      fatal(end_of_file_message(bias, "the record of run 0 (I5,100E12.5)") + ": " +
            std::string(source));
    for (integer position = 1; position <= stored.runs; ++position) {
      if (read_record_status(bias, rec) != ReadStatus::ok)
        fatal(end_of_file_message(bias, "the percent biases of run position " +
                                            std::to_string(position) +
                                            " (I5,100E12.5), one record per run of " +
                                            objf.name()) +
              ": " + std::string(source));
      read_whole_record(bias, rec, values, kStoredBiases, source);
    }
  }
  return stored;
}

void reopen_report(ModelState& s, const char* name) {
  std::string held;
  if (!read_whole_file(name, held)) held.clear();
  s.units.open_write(kMethodReportUnit, name).write(held);
  s.cal_report_unit = static_cast<integer>(kMethodReportUnit);
}

void after_success_line(ModelState& s, const char* report, std::string_view method,
                        const std::function<void()>& steps) {
  try {
    steps();
  } catch (const FatalError& e) {
    try {
      // The report unit may hold another file by then (method 3's reruns).
      if (s.units.is_open(kMethodReportUnit) && s.units.out(kMethodReportUnit).name() != report)
        s.units.close(kMethodReportUnit);
      if (!s.units.is_open(kMethodReportUnit)) reopen_report(s, report);
      write_free_line(s.units.out(kMethodReportUnit),
                      "*** NOT SUCCESSFULLY ENDED: " + std::string(method) +
                          " stopped on an error: " + e.what() + " ***");
    } catch (const FatalError&) {
      // The first stop is the one to report.
    }
    throw;
  }
}

}  // namespace vorn
