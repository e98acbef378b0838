#pragma once
// Optimisation and uncertainty analysis: the search's utilities (over the random deviates of
// state/random.hpp), the chi-square quantiles, the uncertainty analysis of a search's runs, the
// shuffled complex evolution search and the ParaSol drivers (methods 2, 3 and 6).
//
// Vectors are 0-based here; where a routine hands out positions (indexx, sort1, the run
// positions of the run files) they are said to be 0- or 1-based at the declaration.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/batch.hpp"
#include "calibration/control.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "platform/layout.hpp"
#include "platform/system.hpp"
#include "state/model_state.hpp"
#include "state/random.hpp"

namespace vorn {

// ---------------------------------------------------------------------------------------
// Console lines and message text of the methods.

// One free-format line of the items on the console (the methods' progress lines).
template <class... Args>
void console_line(const Args&... args) {
  const LayoutItem items[] = {LayoutItem(args)...};
  console_write(format_free(items));
}
inline void console_line(std::span<const LayoutItem> items) { console_write(format_free(items)); }

// ---------------------------------------------------------------------------------------
// Search utilities (analysis/search_utils.cpp).

// One point of a search population: its parameter values, its K objective values, its
// criterion and the run number that evaluated it.
struct SearchPoint {
  std::vector<double> values;
  std::vector<double> objectives;
  double criterion = 0.0;
  integer run = 0;
};

// 1 when some x[j] lies strictly below lower[j] or above upper[j] (stopping at the first),
// else 0.
integer chkcst(std::span<const double> x, std::span<const double> lower,
               std::span<const double> upper);
// A point inside the bounds around focal: code 1 draws from ran1, code 2 from gasdev; an
// element outside its bounds is drawn again. The search passes code 1, scale 1 and focal =
// lower, a point uniform in the box (equal bounds give that bound). A lower bound above its
// upper bound, or another code, stops the run.
void getpnt(integer code, integer& seed, std::span<double> x, std::span<const double> lower,
            std::span<const double> upper, std::span<const double> scale,
            std::span<const double> focal);
// Moves x onto the bounds.
void getpnt2(std::span<double> x, std::span<const double> lower, std::span<const double> upper);
// The geometric mean of the parameters' relative ranges over the population (range[j] the
// width of parameter j's bounds), and converged = 1 when it is 0.001 or less.
void parstt2(std::span<const SearchPoint> population, std::span<const double> range,
             double& normalised_range, integer& converged);
// Ascending heap sort of integers; nothing for fewer than 2.
void sort1(std::span<integer> a);
// Index heap sort with strict "<": v[index[0]] <= v[index[1]] <= ...; index holds 0-based
// positions; equal keys end in the order this procedure gives. Fewer than 2: identity.
void indexx(std::span<const double> v, std::span<integer> index);
// Sorts the points by criterion ascending in the order indexx gives; fewer than 2: nothing.
void sort3(std::span<SearchPoint> points);
// Ascending exchange sort of doubles.
void sorteer2(std::span<double> v);
// Descending exchange sort in single precision, carrying index (set to 1, 2, ... first).
void sorteer4(std::span<double> v, std::span<integer> index);

// ---------------------------------------------------------------------------------------
// Chi-square quantiles (analysis/xisquare.cpp): the upper quantile for level code 1..5
// (0.90, 0.95, 0.975, 0.99, 0.999) and degrees of freedom 1..100 (above 100: row 100), the
// table's single-precision entry widened. Other arguments stop the run.
double xisquare(integer level, integer degrees);

// ---------------------------------------------------------------------------------------
// Uncertainty analysis (analysis/parasolunc.cpp).

// What the analysis keeps from call to call within one program run: the criterion limit L
// and the smallest criterion Cmin, both 0 at the start.
struct UncertaintyKept {
  double limit = 0.0;
  double smallest = 0.0;
};

// The Bayesian branch keeps a count per interval of every parameter: more intervals than
// this tell nothing more about a search's runs, and would only exhaust memory.
inline constexpr integer kMaxBayesIntervals = 10000;

// The inputs of one analysis.
struct UncertaintyInputs {
  integer objective_count = 0;    // objective functions
  integer criterion_count = 0;    // K: the first K enter the criterion
  integer parameter_count = 0;    // P
  integer run_count = 0;          // R: runs to read
  integer method = 0;             // 1 chi-square, 2 Bayesian, other: no branch
  integer level = 0;              // probability level code
  std::span<const double> lower;  // parameter bounds
  std::span<const double> upper;
  std::span<const integer> observation_counts;  // n_i per objective function
  integer intervals = 0;                        // B of the Bayesian branch
  integer response_count = 0;
};

// The scales s_k = Fmin_k / n_k of the first K objectives; stops the method (fatal, naming
// `where`) when a count is 0 or a minimum is 0 or below, where the criterion has no meaning.
std::vector<double> criterion_scales(std::span<const double> minima,
                                     std::span<const integer> counts, integer criterion_count,
                                     std::string_view where);

// The global optimisation criterion of a run from its objective values (at least K) and the
// K scales: the single-precision sum of F_k / (2 s_k). False when the sum leaves single
// precision (criterion then undefined).
bool global_criterion(std::span<const double> objectives, std::span<const double> scales,
                      float& criterion);

// The values of the run files' records, as their messages name them.
inline constexpr SetRecordValues kObjectiveValues{"objective value", "the run"};
inline constexpr SetRecordValues kResponseValues{"response value", "the run"};
inline constexpr SetRecordValues kBiasValues{"percent bias", "the run"};

// A run file that no unit holds for reading, as it stands on disk: the file a unit holds open
// for writing (flushed first, and never rewound: the next record must follow those read), or
// "fort.N" of a unit never opened. A missing file reads as missing.
std::unique_ptr<InputFile> written_run_file(ModelState& s, UnitId unit);

// One complete analysis over the run files (units above and kObjectiveRecordUnit,
// kParameterRecordUnit, kResponseRecordUnit); minima in: the caller's objective minima, out:
// the overall minima of the runs read. Returns the total number of observations.
integer parasolunc(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
                   std::span<double> minima);
// The chi-square branch: sets kept.limit and kept.smallest; writes sceparobj.dat, bestpar.out.
void xiunc(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
           std::span<const double> minima);
// The Bayesian branch: sets kept.limit and kept.smallest; writes sceparobj.dat, one bestpar.out
// record at its current position, the ranking file and a report line per criterion objective.
void bayes(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
           std::span<const double> minima);
// Stable ascending exchange sort of rows by their first column, carrying companions.
void sorteer5(std::span<std::array<double, 3>> rows, std::span<integer> companions);

// ---------------------------------------------------------------------------------------
// Search controls and the ParaSol drivers (analysis/parasolin.cpp, parasol.cpp with rerunps,
// parasolopt.cpp).

struct SearchControls {
  integer cal_max_trials = 0;
  integer cal_stop_loops = 0;
  double cal_stop_fraction = 0.0;
  integer cal_complex_count = 0;
  integer cal_random_seed = 0;
  integer cal_complex_points = 0;
  integer cal_subcomplex_points = 0;
  integer cal_evolution_steps = 0;
  integer cal_population_size = 0;
  integer cal_unc_method = 0;
  integer cal_unc_level = 0;
  integer cal_goc_objective_count = 0;
  integer cal_bayes_intervals = 0;
};

// An input error parasolin found: the file at fault, the **ERROR** text of the report, and
// whether the uncertainty analysis itself uses the control.
struct ControlError {
  std::string file;
  std::string text;
  bool analysis = false;
};

// Reads the search control file on kSearchControlUnit, writes its tables to the report;
// returns the number of input errors found (and, with errors, each of them).
integer parasolin(ModelState& s, integer param_count, integer objective_count, SearchControls& c,
                  std::vector<ControlError>* errors = nullptr);

// The stop of a method whose controls hold the errors (not empty): the files at fault, the
// count and every **ERROR** text, on one line: "<files>: <n> input error(s) in the controls of
// <method>, which ends <ends>: <text>; <text>".
std::string control_errors_message(std::span<const ControlError> errors, std::string_view method,
                                   std::string_view ends);

// The rerun of an uncertainty analysis (methods 6 and 9) stops on the errors in the controls
// the analysis itself uses (those of the search do not matter to it), ending `ends`.
void require_analysis_controls(std::vector<ControlError> errors, std::string_view method,
                               std::string_view ends);

// Refuses (fatal, naming the changepar.dat line and `method`) a parameter whose lower bound
// is not below its upper bound.
void require_open_bounds(std::span<const ParameterEntry> entries, std::string_view method);

// Of the input errors parasolin counts, those in the controls the uncertainty analysis
// itself uses (its method, level code, criterion objectives and Bayesian intervals, and the
// parameter and objective counts): a rerun of the analysis ends on these alone.
integer analysis_control_errors(const SearchControls& c, integer param_count,
                                integer objective_count);

// Stops the method (fatal, naming the objmet.dat line and `method`) when one of the first
// criterion_count objective functions has no observation: the criterion divides by the count.
void require_observations(std::span<const ObjectiveEntry> objectives,
                          std::span<const integer> counts, integer criterion_count,
                          std::string_view method);

// How the search evaluates a parameter set: run 0 scores the model run made before the search
// as its point files stand (set is then unused); a run above 0 records the set, reruns the
// model with it and scores it (functn). Fills one value per objective function.
using SearchEvaluation = std::function<void(std::span<const double> set, integer run,
                                            std::span<double> objective_values)>;

// The search's inputs besides the controls.
struct SearchInputs {
  std::span<const ParameterEntry> parameters;   // bounds lower/upper per parameter
  std::span<const ObjectiveEntry> objectives;   // function types (Nash-Sutcliffe lines)
  std::span<const integer> observation_counts;  // n_k per objective function
  std::span<const double> variances;            // of the observed values, per objective
  integer response_count = 0;
};

// The shuffled complex evolution search: evaluations through `evaluate`, scegoc.out and
// bestpar.out written, the uncertainty analysis after the initial population and each loop.
// fmin (one per objective function) ends as the best values found; trials as the number of
// evaluations made. Returns the best criterion.
double parasolopt(ModelState& s, SearchControls& c, const SearchInputs& in,
                  const SearchEvaluation& evaluate, UncertaintyKept& kept, std::span<double> fmin,
                  integer& trials);

// The position (1..q) in a complex of q points sorted best first that a uniform deviate u
// picks for a sub-complex, with linearly decreasing probability from the best point; a
// deviate of 1 or a little above (ran1's largest values) gives q.
integer subcomplex_position(integer q, double u);

// The run and result files of a ParaSol search and its analysis (sceobjf.out to test.out),
// opened anew on their units.
void open_parasol_run_files(ModelState& s);

// Methods 2 and 3, and 6.
void parasol(ModelState& s, integer param_count, integer objective_count, integer response_count);
void rerunps(ModelState& s, integer param_count, integer objective_count, integer response_count);

// Methods 6 and 9: the run files an earlier search left (sceobjf.out, scepar.out,
// sceresponse.out; sunglasbias.out and respons.out for 9) read whole and their run numbers
// checked record by record, before anything is written; with bounds, each stored change value
// within its entry's. Stops naming the file and line. Nothing for the other methods.
void check_stored_runs(ModelState& s, integer param_count, integer objective_count,
                       integer response_count, std::span<const ParameterEntry> bounds = {});

// ---------------------------------------------------------------------------------------
// Sensitivity analysis (analysis/sensmain.cpp and its sampling and ranking files): method 1.
void sensmain(ModelState& s, integer param_count, integer objective_count, integer response_count);

// ---------------------------------------------------------------------------------------
// Sunglasses (analysis/sunglasses.cpp): methods 8 and 9.
void sunglasses(ModelState& s, integer param_count, integer objective_count,
                integer response_count);
void sunglasrerun(ModelState& s, integer param_count, integer objective_count,
                  integer response_count);

}  // namespace vorn
