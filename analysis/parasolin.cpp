// parasolin: the control file of the search and the uncertainty analysis, checked and echoed
// to the method's report; the checks that the ParaSol methods make at their start.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/search_report.hpp"
#include "calibration/batch.hpp"
#include "calibration/series.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// The further errors, in the same form; their text carries the value and what is valid.
const Layout kControlError("(/,/,1X,A)");

// The uniform stream starts from the seed's magnitude plus a constant in 32-bit integers: a
// larger magnitude overflows there.
constexpr std::int64_t kMaxSeedMagnitude = 2147428874;
// A parameter count above 16 gives the sizes of 16.
constexpr integer kMaxSizingParameters = 16;
// Replaces a loop count outside 0 to kMaxStopLoops, which costs a warning and not an error.
constexpr integer kDefaultStopLoops = 5;
// The valid level codes depend on the uncertainty method. The chi-square quantile table has five
// levels, and xisquare stops the run on any other code.
constexpr integer kMaxLevelChiSquare = 5;
constexpr integer kMaxLevelBayes = 3;

// The control file (parasolin.dat, or sunglasses.in of the Sunglasses methods) and its lines
// that the messages name (the free-format reads may pass over blank lines, so these are the
// lines as read).
struct ControlLines {
  // These defaults serve a caller that read no file, such as analysis_control_errors. parasolin
  // overwrites the name and the line numbers as it reads.
  std::string file = "parasolin.dat";
  int max_trials = 1;
  int complexes = 4;
  int seed = 5;
  int method = 9;
  int level = 10;
  int criterion = 11;
  int intervals = 12;
};

// One rule on the controls: whether it failed, whether the uncertainty analysis uses the
// control (a rerun of the analysis stops on those alone), and its report line.
struct ControlCheck {
  bool failed = false;
  bool analysis = false;
  std::string text;
  // An empty name is filled in at the end of control_checks, so a finished check names its file.
  std::string file = {};  // the file at fault; the control file when empty
};

std::string on_line(const ControlLines& lines, int line) {
  return lines.file + " line " + std::to_string(line);
}

std::string not_valid(std::string_view what, std::int64_t value, std::string_view where,
                      std::string_view valid) {
  return "**ERROR** " + std::string(what) + " " + std::to_string(value) +
         " IS NOT A VALID CHOICE (" + std::string(where) + ": " + std::string(valid) + ")";
}

// The rules beyond the complex count, in the order of the report.
std::vector<ControlCheck> control_checks(const SearchControls& c, integer param_count,
                                         integer objective_count, const ControlLines& lines) {
  // A check is added whether it failed or not, so each rule keeps its position. The complex count
  // has to stay first, because parasolin gives the entry at index 0 a different report line.
  std::vector<ControlCheck> checks;
  checks.push_back(
      {c.cal_complex_count < 1 || c.cal_complex_count > kMaxComplexes, false,
       not_valid("NUMBER OF COMPLEXES IN INITIAL POPULATION", c.cal_complex_count,
                 on_line(lines, lines.complexes), "1 to " + std::to_string(kMaxComplexes))});
  checks.push_back({c.cal_max_trials < 1, false,
                    not_valid("MAXIMUM NUMBER OF TRIALS", c.cal_max_trials,
                              on_line(lines, lines.max_trials), "1 or more")});
  // Widened to 64 bits before the magnitude is taken: the most negative 32-bit integer has no
  // positive counterpart in 32 bits. Here it becomes 2147483648 and fails the limit as it should.
  const std::int64_t seed = c.cal_random_seed;
  checks.push_back({std::llabs(seed) > kMaxSeedMagnitude, false,
                    not_valid("RANDOM SEED", seed, on_line(lines, lines.seed),
                              "-2147428874 to 2147428874, 0 for 1969")});
  const bool bayes = c.cal_unc_method == 2;
  checks.push_back({c.cal_unc_method != 1 && !bayes, true,
                    not_valid("UNCERTAINTY METHOD", c.cal_unc_method, on_line(lines, lines.method),
                              "1 chi-square or 2 Bayesian")});
  // A method that is neither 1 nor 2 is held to the chi-square limit, so a bad method code does
  // not by itself add a level error. Level 4 passes with method 1 and fails with method 2.
  const integer max_level = bayes ? kMaxLevelBayes : kMaxLevelChiSquare;
  checks.push_back(
      {c.cal_unc_level < 1 || c.cal_unc_level > max_level, true,
       not_valid("PROBABILITY LEVEL CODE", c.cal_unc_level, on_line(lines, lines.level),
                 bayes ? "1 to 3 with the Bayesian method" : "1 to 5 (90, 95, 97.5, 99, 99.9 %)")});
  // Without an objective function the range would read "1 to 0", so this error takes the place of
  // the range check and puts the fault on objmet.dat instead of the control file.
  if (objective_count < 1) {
    checks.push_back({true, true,
                      "**ERROR** NO OBJECTIVE FUNCTION IN objmet.dat: THE CRITERION NEEDS AT "
                      "LEAST ONE",
                      "objmet.dat"});
  } else {
    // A 0 fails here. The "0 for all" of the message holds because parasolin puts the objective
    // count in its place before the checks run.
    checks.push_back({c.cal_goc_objective_count < 1 || c.cal_goc_objective_count > objective_count,
                      true,
                      not_valid("NUMBER OF OBJECTIVE FUNCTIONS IN THE CRITERION",
                                c.cal_goc_objective_count, on_line(lines, lines.criterion),
                                "1 to " + std::to_string(objective_count) +
                                    ", the objective functions of objmet.dat, or 0 for all")});
  }
  // The chi-square method does not use the intervals, so any number passes with it.
  checks.push_back(
      {bayes && (c.cal_bayes_intervals < 1 || c.cal_bayes_intervals > kMaxBayesIntervals), true,
       not_valid("NUMBER OF BAYESIAN INTERVALS", c.cal_bayes_intervals,
                 on_line(lines, lines.intervals),
                 "1 to " + std::to_string(kMaxBayesIntervals) + " with the Bayesian method")});
  checks.push_back(
      {param_count < 1 || param_count > kUncertaintySetValues, true,
       not_valid("NUMBER OF PARAMETERS", param_count, "changepar.dat", "1 to 99 parameter lines"),
       "changepar.dat"});
  // The remaining rules concern the control file itself, whose name is known only from the lines
  // passed in.
  for (ControlCheck& check : checks)
    if (check.file.empty()) check.file = lines.file;
  return checks;
}

integer clamp_to_integer(std::int64_t v) {
  return static_cast<integer>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// The controls are read strictly in the order of the file, so the reads and skips below cannot be
// rearranged. The caller must have opened the control file and set cal_report_unit. Input errors
// are counted and reported but do not stop the run here, and the derived sizes and the report's
// tables are completed in spite of them; the caller decides what an error means.
integer parasolin(ModelState& s, integer param_count, integer objective_count, SearchControls& c,
                  std::vector<ControlError>* error_list) {
  console_write("  ENTER THE SCEIN SUBROUTINE --- \n");
  OutputFile& report = s.units.out(static_cast<UnitId>(s.cal_report_unit));
  write_free_line(report, " sce control parameters ");

  InputFile& f = s.units.in(kSearchControlUnit);
  ControlLines lines;
  lines.file = f.name();
  read_value(f, c.cal_max_trials, "the maximum number of model runs of the search (an integer)");
  // The line number is taken straight after the read it belongs to, because the next read moves it
  // on.
  lines.max_trials = f.line_number();
  read_value(f, c.cal_stop_loops,
             "the number of loops over which the criterion must change (an integer)");
  read_value(f, c.cal_stop_fraction,
             "the required change of the criterion over those loops (a fraction)");
  read_value(f, c.cal_complex_count, "the number of complexes (an integer)");
  lines.complexes = f.line_number();
  read_value(f, c.cal_random_seed, "the random seed (an integer)");
  lines.seed = f.line_number();
  // Replaced before the checks and the echo, so the report shows the seed that is really used and
  // not the 0 of the file.
  if (c.cal_random_seed == 0) c.cal_random_seed = kDefaultSeed;
  skip_record(f, "line 6 of the search controls (not read)");
  skip_record(f, "line 7 of the search controls (not read)");
  integer unused = 0;  // the evolution steps follow from the parameter count
  read_value(f, unused, "the number of evolution steps (an integer, not used)");
  read_value(f, c.cal_unc_method, "the uncertainty method (1 chi-square, 2 Bayesian)");
  lines.method = f.line_number();
  read_value(f, c.cal_unc_level, "the probability level code (an integer, 1 to 5)");
  lines.level = f.line_number();
  read_value(f, c.cal_goc_objective_count,
             "the number of objective functions in the criterion (an integer, 0 for all)");
  lines.criterion = f.line_number();
  // Must come before the checks, which refuse 0. With no objective function it stays 0 and the
  // missing objective is reported instead.
  if (c.cal_goc_objective_count == 0) c.cal_goc_objective_count = objective_count;
  read_value(f, c.cal_bayes_intervals, "the number of Bayesian intervals (an integer)");
  lines.intervals = f.line_number();

  // Five parameters give complexes of 11 points, sub-complexes of 6 and 11 evolution steps. From
  // 16 parameters on the sizes stay at 33, 17 and 33.
  const integer m = std::min(param_count, kMaxSizingParameters);
  c.cal_complex_points = 2 * m + 1;
  c.cal_subcomplex_points = m + 1;
  c.cal_evolution_steps = c.cal_complex_points;

  integer errors = 0;
  integer warnings = 0;
  const std::vector<ControlCheck> checks = control_checks(c, param_count, objective_count, lines);
  for (std::size_t k = 0; k < checks.size(); ++k) {
    const ControlCheck& check = checks[k];
    if (!check.failed) continue;
    // The complex count's line is the report's own; the other rules say where and what.
    if (k == 0)
      write_fmt(report, kComplexError, c.cal_complex_count);
    else
      write_fmt(report, kControlError, check.text);
    // The list gets the full text for the complex count too, although the report printed its own
    // line for it, so a stop message can say where each fault lies.
    if (error_list != nullptr) error_list->push_back({check.file, check.text, check.analysis});
    ++errors;
  }
  // Unlike the errors above, this is repaired and the method goes on. The warning is written first
  // because it shows the value that was refused. A count of 0 is accepted.
  if (c.cal_stop_loops < 0 || c.cal_stop_loops > kMaxStopLoops) {
    write_fmt(report, kStopLoopsWarning, c.cal_stop_loops);
    ++warnings;
    c.cal_stop_loops = kDefaultStopLoops;
  }
  // The complex count may have failed its check and still arrive here, so the product is formed in
  // 64 bits and clamped: 33 points times 100000000 complexes is 3300000000, which becomes
  // 2147483647 instead of overflowing.
  c.cal_population_size =
      clamp_to_integer(static_cast<std::int64_t>(c.cal_complex_points) * c.cal_complex_count);
  if (errors > 0) write_fmt(report, kErrorTotal, errors);
  if (warnings > 0) write_fmt(report, kWarningTotal, warnings);

  write_fmt(report, kControlHeading);
  // The fraction is shown as a percentage: 0.01 prints as 1.
  write_fmt(report, kControlRow, FixedText<10>(""), c.cal_max_trials, 100.0 * c.cal_stop_fraction,
            c.cal_stop_loops, c.cal_random_seed);
  write_fmt(report, kAlgorithmTable, c.cal_complex_count, c.cal_complex_points,
            c.cal_population_size, c.cal_subcomplex_points, c.cal_evolution_steps);
  write_fmt(report, kBoundsHeading);
  if (errors > 0) write_fmt(report, kNotConducted);
  return errors;
}

// Each file is named once, in the order of its first error, while every text is kept. Two errors
// in parasolin.dat and one in objmet.dat begin "parasolin.dat, objmet.dat: 3 input errors".
std::string control_errors_message(std::span<const ControlError> errors, std::string_view method,
                                   std::string_view ends) {
  std::vector<std::string> files;
  std::string texts;
  for (const ControlError& e : errors) {
    if (std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
    texts += (texts.empty() ? "" : "; ") + e.text;
  }
  std::string where;
  for (const std::string& file : files) where += (where.empty() ? "" : ", ") + file;
  const std::size_t n = errors.size();
  return where + ": " + std::to_string(n) + (n == 1 ? " input error" : " input errors") +
         " in the controls of " + std::string(method) + ", which ends " + std::string(ends) + ": " +
         texts;
}

// The list is taken by value, so dropping the search's errors leaves the caller's own list alone
// unless it was moved in. The count in the message then covers the analysis errors only.
void require_analysis_controls(std::vector<ControlError> errors, std::string_view method,
                               std::string_view ends) {
  std::erase_if(errors, [](const ControlError& e) { return !e.analysis; });
  if (!errors.empty()) fatal(control_errors_message(errors, method, ends));
}

// Runs the same rules as parasolin but only counts, so the default file name and line numbers are
// enough. The controls should be those parasolin has filled in, since a criterion count still at 0
// would be an error.
integer analysis_control_errors(const SearchControls& c, integer param_count,
                                integer objective_count) {
  integer errors = 0;
  for (const ControlCheck& check : control_checks(c, param_count, objective_count, {}))
    if (check.failed && check.analysis) ++errors;
  return errors;
}

// Stops at the first parameter that fails, so later ones are not named. Equal bounds are refused
// as well.
void require_open_bounds(std::span<const ParameterEntry> entries, std::string_view method) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ParameterEntry& e = entries[i];
    if (e.lower < e.upper) continue;  // a NaN fails too
    fatal(parameter_place(e, i) + ": expected a lower bound below the upper bound, found " +
          real_text(e.lower) + " and " + real_text(e.upper) + ": " + std::string(method) +
          " draws the parameter's values between them");
  }
}

void require_observations(std::span<const ObjectiveEntry> objectives,
                          std::span<const integer> counts, integer criterion_count,
                          std::string_view method) {
  // A negative criterion count is raised to 0 before the conversion, which would otherwise turn it
  // into a huge unsigned number. The smallest of the three keeps the index inside both spans.
  const std::size_t n = std::min(
      {objectives.size(), counts.size(), static_cast<std::size_t>(std::max(criterion_count, 0))});
  for (std::size_t i = 0; i < n; ++i) {
    // Objectives beyond the criterion's first ones are not looked at and may have no observation:
    // with a criterion of 2 out of 3 objectives, an empty third one passes.
    if (counts[i] > 0) continue;
    const ObjectiveEntry& e = objectives[i];
    fatal(entry_place(e, "objmet.dat", i, "objective function") + ": objective function " +
          std::to_string(i + 1) +
          " has no observation (no observed value of 0 or more on a "
          "date of the series of observation point " +
          std::to_string(e.point) + "); expected 1 or more: the criterion of " +
          std::string(method) + " divides by the observation count of each of its first " +
          std::to_string(criterion_count) + " objective functions");
  }
}

}  // namespace vorn
