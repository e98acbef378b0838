#pragma once
// What the drivers of the search methods share (ParaSol: methods 2, 3 and 6; Sunglasses: 8
// and 9): their definitions and controls, the search over the model's runs, and the objective
// minima of the runs a search left on disk.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.hpp"
#include "calibration/batch.hpp"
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

// Creates name empty when it does not exist; an existing file is left as it is.
void create_if_missing(ModelState& s, UnitId unit, const char* name);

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

// The smallest value of each objective over the runs of sceobjf.out (on its unit), run 0 (the
// model before the search) left out, and their number. A file without the record of run 0
// stops the method; `source` tells what the method reads the file for.
std::vector<double> stored_minima(ModelState& s, const MethodInputs& in, integer& runs,
                                  std::string_view source);

}  // namespace vorn
