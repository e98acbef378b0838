#pragma once
// What the drivers of the search methods share (ParaSol: methods 2, 3 and 6; Sunglasses: 8
// and 9): their definitions and controls, the search over the model's runs, and the objective
// minima of the runs a search left on disk.
#include <cstddef>
#include <functional>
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

// The changeable parameters and the objective and response functions, echoed to the report
// and checked: the bounds must leave room to draw values between them.
MethodInputs read_definitions(ModelState& s, integer param_count, integer objective_count,
                              integer response_count, std::string_view method);

// The search controls, then the observations each objective function scores against (their
// count, mean and variance; each driver tables them in its own report layout).
void read_controls(ModelState& s, MethodInputs& in);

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

// The runs an earlier search left, as methods 6 and 9 take them: the smallest value of each
// objective over the runs of sceobjf.out, run 0 (the model before the search) left out, and
// their number.
struct StoredRuns {
  std::vector<double> minima;
  integer runs = 0;
};

// The run files of an earlier search on their units (sceobjf.out, scepar.out, the response
// file and, with `biases`, sunglasbias.out), checked whole before the method opens any file
// for writing: run 0 and at least one run in sceobjf.out, one scepar.out record per run and
// one record per run in the bias file, each record holding a number for every parameter,
// objective or response function of the control files (a shorter or blank record was written
// for other control files), every parameter value within its changepar.dat bounds as the
// records round them, and a criterion for every run. A response file may end early; its
// records must be whole. `source` tells what the method reads the files for.
StoredRuns check_stored_runs(ModelState& s, const MethodInputs& in, bool biases,
                             std::string_view source);

// Runs `steps`, which follow the report's line that the method ended successfully: when they
// stop the run, the report (name on the report unit) gets a line saying that the method ended
// on an error, and which, before the stop goes on.
void after_success_line(ModelState& s, const char* report, std::string_view method,
                        const std::function<void()>& steps);

// The report `name`, closed earlier, open on the report unit again for lines after those it
// holds.
void reopen_report(ModelState& s, const char* name);

}  // namespace vorn
