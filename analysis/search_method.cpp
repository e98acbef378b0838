// The pieces the drivers of the search methods share.
#include "analysis/search_method.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "analysis/extremes.hpp"
#include "calibration/calibration.hpp"
#include "calibration/scoring.hpp"
#include "input/method_files.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// What the values of a stored run record are, for the messages of a record that holds too few.
constexpr RecordValues kStoredObjectives{kObjectiveValues, "objective values",
                                         "objective function of objmet.dat"};
constexpr RecordValues kStoredParameters{{}, "change values", "parameter line of changepar.dat"};
constexpr RecordValues kStoredResponses{kResponseValues, "response values",
                                        "response function of responsmet.dat"};
constexpr RecordValues kStoredBiases{kBiasValues, "percent biases",
                                     "objective function of objmet.dat"};

// A run file as the method finds it: a copy of the file its unit holds for reading (the unit
// stays where it is), or else the file on disk, read once; a missing file reads as missing.
InputFile stored_file(ModelState& s, UnitId unit, const char* name) {
  if (s.units.is_open_for_read(unit)) {
    const InputFile& open = s.units.in(unit);
    if (open.name() == name && !open.missing()) return InputFile(open.name(), open.image());
  }
  std::string contents;
  errno = 0;
  const bool found = read_whole_file(name, contents);
  std::string reason = found ? std::string() : std::string(std::strerror(errno));
  return InputFile(name, std::move(contents), !found, std::move(reason));
}

// The values.size() E12.5 fields after the I5 of a stored record, the record last read from
// f, and nothing after them, each in its whole field: the run files are written by the
// program, so a field cut off or blank, or values beyond those the control files need, mean
// the record was cut or written for other control files, where reading it would make up a
// value.
void read_whole_record(const InputFile& f, std::string_view rec, std::span<double> values,
                       const RecordValues& kind, std::string_view source) {
  read_record_values(f, rec, values, kind, LastField::whole, source);
}

// The run number (I5) of the record last read from f.
integer run_number(const InputFile& f, std::string_view rec, std::string_view source) {
  const FixedRecord fields(f, rec);
  integer run = 0;
  if (!fields.try_int_field(1, 5, run))
    fatal(at_columns(f, f.line_number(), 1, 5) + ": expected the run number (I5), found \"" +
          std::string(fields.field(1, 5)) + "\": " + std::string(source));
  return run;
}

// The first record of a file that begins with run 0 (sceobjf.out, sunglasbias.out).
void read_run_zero(InputFile& f, std::string_view source) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok)
    fatal(end_of_file_message(f, "the record of run 0 (I5,100E12.5)") + ": " + std::string(source));
  const integer run = run_number(f, rec, source);
  if (run != 0)
    fatal(at_line(f, f.line_number()) + ": run " + std::to_string(run) +
          ", expected the record of run 0 (the model run before the search) first: " +
          std::string(source));
}

// The values of the record of run 0, checked whole after those of the runs: values of other
// control files are then named on the first run's line, and run 0's record is checked too.
void check_run_zero_values(InputFile& f, std::size_t count, const RecordValues& kind,
                           std::string_view source) {
  f.rewind();
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return;
  std::vector<double> values(count);
  read_whole_record(f, rec, values, kind, source);
}

// The record last read from f is that of run position `position`, whose run sceobjf.out
// holds on line position + 1: the run numbers must agree.
void require_same_run(const InputFile& f, std::string_view rec, const StoredRunRecords& stored,
                      std::size_t position, std::string_view source) {
  const integer run = run_number(f, rec, source);
  const integer expected = stored.runs[position - 1];
  if (run == expected) return;
  fatal(at_line(f, f.line_number()) + ": run " + std::to_string(run) + ", expected run " +
        std::to_string(expected) + " as on sceobjf.out line " + std::to_string(position + 1) +
        " (run position " + std::to_string(position) +
        "): the run files pair record by record, so a record deleted or repeated in one of them "
        "would pair every later run with another run's values: " +
        std::string(source));
}

// f, read up to the record of the last run, holds no record after it.
void require_no_more_runs(InputFile& f, const StoredRunRecords& stored, std::string_view source) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok) return;
  fatal(at_line(f, f.line_number()) + ": a record after that of run " +
        std::to_string(stored.runs.back()) + ", the last run of sceobjf.out (line " +
        std::to_string(stored.runs.size() + 1) +
        "): expected one record per run of sceobjf.out and no more: " + std::string(source));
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

void create_missing_run_files(ModelState& s, FileGroup group,
                              std::span<const char* const> names) {
  for (const char* name : names) {
    if (!s.units.in(method_unit(group, name)).missing()) continue;
    create_if_missing(s, group, name);
    open_method_read(s, group, name);
  }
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

void count_observations(ModelState& s, MethodInputs& in) {
  const std::size_t objectives = in.metrics.objectives.size();
  in.counts.assign(objectives, 0);
  in.means.assign(objectives, 0.0);
  in.variances.assign(objectives, 0.0);
  countobs(s, in.metrics.objectives, in.counts, in.means, in.variances);
}

void read_controls(ModelState& s, MethodInputs& in, std::vector<ControlError>* errors) {
  in.errors = parasolin(s, count_of(in.parameters.size()),
                        count_of(in.metrics.objectives.size()), in.controls, errors);
  count_observations(s, in);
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
    functn(s, set, in.parameters, run, in.metrics.objectives, in.metrics.responses, values, mode);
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
  fatal(
      "changepar.dat: no parameter line (the file holds its title line alone, or nothing: it "
      "is made empty when missing), expected 1 or more: " +
      std::string(method) + " works on the parameters it lists");
}

std::string stored_runs_source(integer method) {
  if (method == 9)
    return method_title(method) +
           " selects from the runs an earlier Sunglasses search (method 8) left in sceobjf.out, "
           "scepar.out, respons.out and sunglasbias.out";
  return method_title(method) +
         " analyses the runs an earlier ParaSol search (method 2 or 3) left in sceobjf.out, "
         "scepar.out and sceresponse.out";
}

StoredRunRecords read_stored_runs(ModelState& s, integer param_count, integer objective_count,
                                  integer response_count, std::span<const ParameterEntry> bounds) {
  const bool biases = s.cal_method == 9;
  const std::string source = stored_runs_source(s.cal_method);
  const auto objectives = static_cast<std::size_t>(std::max(objective_count, 0));
  const auto params = static_cast<std::size_t>(std::max(param_count, 0));
  const auto responses = static_cast<std::size_t>(std::max(response_count, 0));
  StoredRunRecords stored;
  std::string_view rec;

  // The objective values: run 0, then one record per run, in run order.
  InputFile objf = stored_file(s, kObjectiveRecordUnit, "sceobjf.out");
  read_run_zero(objf, source);
  std::vector<double> values(objectives);
  int previous_line = objf.line_number();
  integer previous = 0;
  while (read_record_status(objf, rec) == ReadStatus::ok) {
    read_whole_record(objf, rec, values, kStoredObjectives, source);
    const integer run = run_number(objf, rec, source);
    if (run <= previous)
      fatal(at_line(objf, objf.line_number()) + ": run " + std::to_string(run) + " after run " +
            std::to_string(previous) + " on line " + std::to_string(previous_line) +
            ", expected a higher run number (one record per run, in run order): a record "
            "repeated or out of place would pair every later run with another run's values: " +
            source);
    previous = run;
    previous_line = objf.line_number();
    stored.runs.push_back(run);
    stored.objectives.insert(stored.objectives.end(), values.begin(), values.end());
  }
  if (stored.runs.empty())
    fatal(objf.name() +
          ": no run after the record of run 0, expected one record per run: " + source);
  check_run_zero_values(objf, objectives, kStoredObjectives, source);
  const std::size_t runs = stored.runs.size();

  // One parameter set per run, each value within its bounds as the records round them.
  InputFile par = stored_file(s, kParameterRecordUnit, "scepar.out");
  std::vector<double> low(bounds.size()), high(bounds.size()), set(params);
  for (std::size_t j = 0; j < bounds.size(); ++j) {
    low[j] = as_recorded(bounds[j].lower);
    high[j] = as_recorded(bounds[j].upper);
  }
  for (std::size_t position = 1; position <= runs; ++position) {
    if (read_record_status(par, rec) != ReadStatus::ok)
      fatal(end_of_file_message(par, "the parameter values of run position " +
                                         std::to_string(position) +
                                         " (I5,100E12.5), one record per run of " + objf.name()) +
            ": " + source);
    read_whole_record(par, rec, set, kStoredParameters, source);
    require_same_run(par, rec, stored, position, source);
    for (std::size_t j = 0; j < bounds.size() && j < params; ++j) {
      if (set[j] >= low[j] && set[j] <= high[j]) continue;
      const ParameterEntry& e = bounds[j];
      fatal(at_columns(par, par.line_number(), 6 + 12 * static_cast<int>(j), 12) +
            ": change value " + std::to_string(j + 1) + " is " + real_text(set[j]) +
            ", outside the bounds " + real_text(e.lower) + " to " + real_text(e.upper) +
            " of " + parameter_place(e, j) + ": the runs were made with other control files; " +
            source);
    }
  }
  require_no_more_runs(par, stored, source);

  // The response records may end early, but each one there is whole and of its run.
  if (responses > 0) {
    InputFile resp =
        stored_file(s, kResponseRecordUnit, biases ? "respons.out" : "sceresponse.out");
    std::vector<double> response(responses);
    std::size_t position = 0;
    while (position < runs && read_record_status(resp, rec) == ReadStatus::ok) {
      ++position;
      read_whole_record(resp, rec, response, kStoredResponses, source);
      require_same_run(resp, rec, stored, position, source);
    }
    if (position == runs) require_no_more_runs(resp, stored, source);
  }

  // The biases of run 0, then one record per run.
  if (biases) {
    InputFile bias = stored_file(s, kBiasRecordUnit, "sunglasbias.out");
    read_run_zero(bias, source);
    for (std::size_t position = 1; position <= runs; ++position) {
      if (read_record_status(bias, rec) != ReadStatus::ok)
        fatal(end_of_file_message(bias,
                                  "the percent biases of run position " + std::to_string(position) +
                                      " (I5,100E12.5), one record per run of " + objf.name()) +
              ": " + source);
      read_whole_record(bias, rec, values, kStoredBiases, source);
      require_same_run(bias, rec, stored, position, source);
    }
    require_no_more_runs(bias, stored, source);
    check_run_zero_values(bias, objectives, kStoredBiases, source);
  }
  return stored;
}

StoredRuns analysable_runs(ModelState& s, const MethodInputs& in) {
  const std::size_t objectives = in.metrics.objectives.size();
  const StoredRunRecords records =
      read_stored_runs(s, count_of(in.parameters.size()), count_of(objectives),
                       count_of(in.metrics.responses.size()), in.parameters);
  StoredRuns stored;
  stored.runs = count_of(records.runs.size());
  Extremes range(objectives);
  for (std::size_t r = 0; r < records.runs.size(); ++r)
    range.take(std::span<const double>(records.objectives).subspan(r * objectives, objectives));
  stored.minima = range.smallest;

  // Every run must have the criterion the analysis forms from them.
  const std::vector<double> scales = criterion_scales(
      stored.minima, in.counts, in.controls.cal_goc_objective_count, "sceobjf.out");
  for (std::size_t r = 0; r < records.runs.size(); ++r) {
    float criterion = 0.0f;
    if (!global_criterion(
            std::span<const double>(records.objectives).subspan(r * objectives, objectives), scales,
            criterion))
      fatal_beyond_single_precision("sceobjf.out line " + std::to_string(r + 2) +
                                    ": the global optimisation criterion of run position " +
                                    std::to_string(r + 1));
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
