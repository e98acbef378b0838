#pragma once
// What the drivers of the search methods share (ParaSol: methods 2, 3 and 6; Sunglasses: 8
// and 9): their definitions and controls, the search over the model's runs, and the objective
// minima of the runs a search left on disk.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/batch.hpp"
#include "input/method_files.hpp"
#include "state/model_state.hpp"

namespace vorn {

inline integer count_of(std::size_t n) { return static_cast<integer>(n); }

// What a method of the family reads before its runs or its analysis.
struct MethodInputs {
  std::vector<ParameterEntry> parameters;
  MetricEntries metrics;
  SearchControls controls;
  integer errors = 0;  // input errors parasolin found
  std::vector<integer> counts;
  std::vector<double> means, variances;
  std::vector<double> lower, upper;  // the parameters' bounds as the analysis takes them
};

// The control file (parasolin.dat, sunglasses.in, or sensin.dat of the sensitivity analysis)
// is the first file a method opens, on kSearchControlUnit, and it must exist: a missing one
// stops the method before the files of an earlier run are emptied.
void open_method_controls(ModelState& s, const char* name);

// Creates the file `name` of stretch `group` empty when it does not exist; an existing file is
// left as it is.
void create_if_missing(ModelState& s, FileGroup group, const char* name);

// The run files `names` of stretch `group`, open for reading once the input has passed: each
// that was missing (a response file an earlier search did not write) is created empty and
// read as such.
void create_missing_run_files(ModelState& s, FileGroup group, std::span<const char* const> names);

// The changeable parameters and the objective and response functions, echoed to the report
// and checked: the bounds must leave room to draw values between them.
MethodInputs read_definitions(ModelState& s, integer param_count, integer objective_count,
                              integer response_count, std::string_view method);

// The observation count, mean and variance of every objective function, over the point files
// the normal run wrote (in.counts, in.means, in.variances).
void count_observations(ModelState& s, MethodInputs& in);

// The search controls, then the observations each objective function scores against (their
// count, mean and variance; each driver tables them in its own report layout). With errors,
// each input error of the controls is listed there too.
void read_controls(ModelState& s, MethodInputs& in, std::vector<ControlError>* errors = nullptr);

// The report's lines that the search ended: an empty line, the text, an empty line.
void write_success_lines(OutputFile& report);

// "1 input error", "2 input errors".
std::string errors_text(integer errors);

// The inputs of an analysis of run_count runs.
UncertaintyInputs analysis_inputs(const MethodInputs& in, integer run_count);

// The search, each run scored by objective mode `mode` (run 0 is the normal run made before
// the method, as its point files stand); the best run's objective values and the trials.
void run_search(ModelState& s, MethodInputs& in, integer mode, UncertaintyKept& kept,
                std::vector<double>& best_values, integer& trials);

// A method of the family works on one parameter at least: a changepar.dat without a parameter
// line (made empty when missing) stops it at its start, naming that file.
void require_parameters(integer param_count, std::string_view method);

// What a stop on the run files of an earlier search says the method reads them for, after the
// place and the fault: "method 6 (...) analyses the runs an earlier ParaSol search (method 2 or
// 3) left in sceobjf.out, scepar.out and sceresponse.out" (method 9 names its own files).
std::string stored_runs_source(integer method);

// What the run files an earlier search left hold, as methods 6 (sceobjf.out, scepar.out,
// sceresponse.out) and 9 (sceobjf.out, scepar.out, respons.out, sunglasbias.out) pair them:
// by position, run position r (from 1) being record r + 1 of sceobjf.out and
// sunglasbias.out (record 1 is run 0, the model run before the search) and record r of
// scepar.out and the response file.
struct StoredRunRecords {
  std::vector<integer> runs;       // the run number of each run position
  std::vector<double> objectives;  // the objective values, a row of objective_count per run
};

// Reads the run files of method s.cal_method (6 or 9) whole, each from the unit that holds
// it for reading when one does (the unit stays where it is), else from disk, and stops naming
// the file and line, before the method writes anything, where they cannot be paired as one
// search's runs:
// - every record holds its run number (I5) and exactly the values the control files need
//   (E12.5 each, whole: a field cut off, missing or in excess stops);
// - sceobjf.out and sunglasbias.out begin with run 0, and sceobjf.out holds at least one run
//   after it, run numbers rising;
// - record by record the run numbers of the other files are those of sceobjf.out, and they
//   hold no record after its last run; only the response file may end early;
// - with `bounds`, every change value lies within its entry's bounds as the records round
//   them (runs of other control files).
StoredRunRecords read_stored_runs(ModelState& s, integer param_count, integer objective_count,
                                  integer response_count,
                                  std::span<const ParameterEntry> bounds = {});

// The runs an earlier search left, as methods 6 and 9 analyse them: the smallest value of
// each objective over the runs of sceobjf.out, run 0 (the model before the search) left out,
// and their number.
struct StoredRuns {
  std::vector<double> minima;
  integer runs = 0;
};

// The run files read and checked by read_stored_runs against the control files of `in` (the
// bounds of its parameters among them), and a criterion for every run: what the analysis of
// methods 6 and 9 starts from.
StoredRuns analysable_runs(ModelState& s, const MethodInputs& in);

// Runs `steps`, which follow the report's line that the method ended successfully: when they
// stop the run, the report (name on the report unit) gets a line saying that the method ended
// on an error, and which, before the stop goes on.
void after_success_line(ModelState& s, const char* report, std::string_view method,
                        const std::function<void()>& steps);

// The report `name`, closed earlier, open on the report unit again for lines after those it
// holds.
void reopen_report(ModelState& s, const char* name);

}  // namespace vorn
