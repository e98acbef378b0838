// The uncertainty analysis of a search's runs: each run scored by the global optimisation
// criterion, a limit on the criterion from the chi-square distribution or from a Bayesian
// posterior over the runs, the runs within 1 % of the limit selected, and the ranges of the
// parameters, objective functions and responses over all runs and over the selected ones.
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/extremes.hpp"
#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

const Layout kCriterionRecord("(2I5,100E12.5)");  // sceparobj.dat and the Bayesian ranking

constexpr float kSelectionFactor = 1.01f;  // a run within 1 % of the limit is selected

std::string position_text(integer position) { return "run position " + std::to_string(position); }

// A line on the report and the console, for an analysis that ends without a selection.
void tell(ModelState& s, const std::string& text) {
  write_free_line(s.units.out(s.cal_report_unit), text);
  const LayoutItem item(text);
  console_write(format_free(std::span<const LayoutItem>(&item, 1)));
}

}  // namespace

std::unique_ptr<InputFile> written_run_file(ModelState& s, UnitId unit) {
  std::string name = "fort." + std::to_string(unit_number(unit));
  if (s.units.is_open(unit)) {
    OutputFile& written = s.units.out(unit);
    written.flush();
    name = written.name();
  }
  std::string contents;
  errno = 0;
  const bool found = read_whole_file(name, contents);
  std::string reason = found ? std::string() : std::string(std::strerror(errno));
  return std::make_unique<InputFile>(name, std::move(contents), !found, std::move(reason));
}

namespace {

// No limit: no run is selected against it (a quotient by 0 selects nothing).
void no_selection(ModelState& s, UncertaintyKept& kept, const std::string& why) {
  tell(s, why + ": no limit, no parameter set is selected");
  kept.limit = 0.0;
}

// A run file read from its start. A unit open for reading is rewound. A unit the search
// holds open for writing is flushed and read from a copy of what it holds: rewinding the
// written file would make the search's next record cut off the records read, which must
// stay before it. A unit never opened reads its "fort.N" file.
class RunFile {
 public:
  RunFile(ModelState& s, UnitId unit) {
    if (s.units.is_open_for_read(unit)) {
      file_ = &s.units.in(unit);
      file_->rewind();
      return;
    }
    copy_ = written_run_file(s, unit);
    file_ = copy_.get();
  }
  InputFile& file() { return *file_; }

 private:
  std::unique_ptr<InputFile> copy_;
  InputFile* file_ = nullptr;
};

// The next "(I5,100E12.5)" record of a run file into values (its first values.size()
// fields); the end of the file stops the run.
void read_run_record(InputFile& f, std::span<double> values, std::string_view kind,
                     integer position, SetRecordValues names) {
  integer label = 0;
  if (!read_set_record(f, label, values, names))
    fatal(end_of_file_message(
        f, std::string(kind) + " of " + position_text(position) + " (I5,100E12.5)"));
}

// The next sceparobj.dat record "(2I5,100E12.5)": the parameter values into values, and the
// criterion, returned as the single-precision number it was before it was written.
float read_criterion_record(InputFile& f, std::span<double> values, integer position) {
  std::string_view rec;
  if (read_record_status(f, rec) != ReadStatus::ok)
    fatal(end_of_file_message(
        f, "the parameter values and criterion of " + position_text(position) + " (2I5,100E12.5)"));
  const FixedRecord fields(f, rec);
  fields.int_field(1, 5, "the run position (I5)");
  fields.int_field(6, 5, "the integer 0 (I5)");
  for (std::size_t j = 0; j < values.size(); ++j) {
    const int col = 11 + 12 * static_cast<int>(j);
    const std::string_view field = fields.field(col, 12);
    if (!parse_fixed_real(field, 5, values[j]))
      fatal(at_columns(f, f.line_number(), col, 12) + ": expected parameter value " +
            std::to_string(j + 1) + " (E12.5), found \"" + std::string(field) + "\"");
  }
  return fields.real_field(11 + 12 * static_cast<int>(values.size()), 12, 5,
                           "the criterion (E12.5)");
}

// The runs as a branch scored them.
struct ScoredRuns {
  std::vector<double> values;   // the P parameter values of each run, run after run
  std::vector<float> criteria;  // per run
  integer best = 0;             // 1-based position of the earliest smallest criterion
  double smallest = 0.0;        // its criterion
};

// Scores runs 1..R: the first K values of each sceobjf.out record after run 0's and the
// parameter values of the scepar.out record at the same position give the criterion, the
// single-precision sum of F_k / (2 s_k). Writes sceparobj.dat from its start.
ScoredRuns score_runs(ModelState& s, const UncertaintyInputs& in, std::span<const double> scales) {
  const auto params = static_cast<std::size_t>(in.parameter_count);
  const auto runs = static_cast<std::size_t>(in.run_count);
  RunFile objective_file(s, kObjectiveRecordUnit);
  RunFile parameter_file(s, kParameterRecordUnit);
  InputFile& objectives_in = objective_file.file();
  skip_record(objectives_in, "the record of run 0 (I5,100E12.5)");
  s.units.rewind(kSceparobjUnit);
  OutputFile& criteria_out = s.units.out(kSceparobjUnit);

  ScoredRuns scored;
  scored.values.resize(runs * params);
  scored.criteria.resize(runs);
  std::vector<double> objectives(scales.size());
  for (std::size_t r = 0; r < runs; ++r) {
    const auto position = static_cast<integer>(r + 1);
    read_run_record(objectives_in, objectives, "the objective values", position,
                    kObjectiveValues);
    const std::span<double> set(scored.values.data() + r * params, params);
    read_run_record(parameter_file.file(), set, "the parameter values", position, {});
    float criterion = 0.0f;
    if (!global_criterion(objectives, scales, criterion))
      fatal_beyond_single_precision(objectives_in.name() + " line " +
                                    std::to_string(objectives_in.line_number()) +
                                    ": the global optimisation criterion of " +
                                    position_text(position));
    scored.criteria[r] = criterion;
    // The first run starts the search for the best, whatever its criterion; of equal
    // criteria the earliest run stays best.
    if (scored.best == 0 || criterion < scored.smallest) {
      scored.smallest = criterion;
      scored.best = position;
    }
    write_fmt(criteria_out, kCriterionRecord, position, 0, std::span<const double>(set), criterion);
  }
  return scored;
}

std::span<const double> best_set(const ScoredRuns& scored, integer params) {
  const auto p = static_cast<std::size_t>(params);
  return std::span<const double>(scored.values)
      .subspan(static_cast<std::size_t>(scored.best - 1) * p, p);
}

void require_inputs(const UncertaintyInputs& in, std::size_t minima) {
  require_parameter_limit(in.parameter_count, kUncertaintySetValues, "the uncertainty analysis");
  const auto objectives = static_cast<std::size_t>(std::max(in.objective_count, 0));
  const auto params = static_cast<std::size_t>(std::max(in.parameter_count, 0));
  if (minima < objectives || in.observation_counts.size() < objectives ||
      in.lower.size() < params || in.upper.size() < params || in.run_count < 0)
    fatal("the uncertainty analysis: " + std::to_string(in.objective_count) +
          " objective functions and " + std::to_string(in.parameter_count) +
          " parameters, but fewer minima, observation counts or bounds were given");
}

// The interval of [lower, upper] split into `intervals` equal parts that holds x, 1-based.
// A value below the lower bound counts in the first interval, one at or above the upper bound
// in the last; equal bounds (refused before a search) put every value in the first.
integer interval_of(double x, double lower, double upper, integer intervals) {
  const double width = upper - lower;
  if (!(width > 0.0)) return 1;
  const double part = std::trunc((x - lower) * static_cast<double>(intervals) / width);
  if (!(part >= 0.0)) return 1;
  if (part >= static_cast<double>(intervals)) return intervals;
  return static_cast<integer>(part) + 1;
}

}  // namespace

bool global_criterion(std::span<const double> objectives, std::span<const double> scales,
                      float& criterion) {
  criterion = 0.0f;
  for (std::size_t k = 0; k < scales.size(); ++k) {
    const double sum = static_cast<double>(criterion) + objectives[k] / (2.0 * scales[k]);
    if (!fits_single_precision(sum)) return false;
    criterion = static_cast<float>(sum);
  }
  return true;
}

std::vector<double> criterion_scales(std::span<const double> minima,
                                     std::span<const integer> counts, integer criterion_count,
                                     std::string_view where) {
  const std::size_t available = std::min(minima.size(), counts.size());
  if (criterion_count < 1 || static_cast<std::size_t>(criterion_count) > available)
    fatal(std::string(where) + ": " + std::to_string(criterion_count) +
          " objective functions in the criterion, expected 1 to " + std::to_string(available));
  std::vector<double> scales(static_cast<std::size_t>(criterion_count));
  for (std::size_t k = 0; k < scales.size(); ++k) {
    const std::string objective = "objective function " + std::to_string(k + 1);
    if (counts[k] < 1)
      fatal(std::string(where) + ": " + objective + " has " + std::to_string(counts[k]) +
            " observations, expected at least 1: the criterion scales each objective "
            "function by its observation count");
    if (!(minima[k] > 0.0))
      fatal(std::string(where) + ": " + objective + " has the smallest value " +
            real_text(minima[k]) +
            ", expected above 0: the criterion F n / (2 Fmin) needs a positive minimum");
    scales[k] = minima[k] / static_cast<double>(counts[k]);
  }
  return scales;
}

void sorteer5(std::span<std::array<double, 3>> rows, std::span<integer> companions) {
  const std::size_t n = std::min(rows.size(), companions.size());
  for (std::size_t pass = 1; pass < n; ++pass) {
    for (std::size_t j = 0; j + pass < n; ++j) {
      if (rows[j + 1][0] < rows[j][0]) {  // strict: equal rows keep their order
        std::swap(rows[j], rows[j + 1]);
        std::swap(companions[j], companions[j + 1]);
      }
    }
  }
}

void xiunc(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
           std::span<const double> minima) {
  require_inputs(in, minima.size());
  if (in.run_count < 1) {
    no_selection(s, kept, "no run to analyse");
    return;
  }
  const std::vector<double> scales = criterion_scales(
      minima, in.observation_counts, in.criterion_count, "the chi-square uncertainty analysis");
  s.units.rewind(kBestparUnit);
  const ScoredRuns scored = score_runs(s, in, scales);
  write_set_record(s.units.out(kBestparUnit), scored.best, best_set(scored, in.parameter_count));
  kept.smallest = scored.smallest;

  integer observations = 0;
  for (std::size_t k = 0; k < scales.size(); ++k) observations += in.observation_counts[k];
  const integer freedom = observations - in.parameter_count;
  if (freedom < 1) {
    no_selection(s, kept,
                 "the criterion's objective functions have " + std::to_string(observations) +
                     " observations, not more than the " + std::to_string(in.parameter_count) +
                     " free parameters");
    return;
  }
  const double quantile = xisquare(in.level, in.parameter_count);
  kept.limit = kept.smallest * (1.0 + quantile / static_cast<double>(freedom));
}

void bayes(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
           std::span<const double> minima) {
  require_inputs(in, minima.size());
  if (in.level < 1 || in.level > 3)
    fatal_outside_range("the Bayesian uncertainty analysis", "probability level code", in.level, 3,
                        "the levels 0.90, 0.95 and 0.975");
  if (in.intervals < 1 || in.intervals > kMaxBayesIntervals)
    fatal("the Bayesian uncertainty analysis: " + std::to_string(in.intervals) +
          " intervals per parameter, expected 1 to " + std::to_string(kMaxBayesIntervals));
  static constexpr std::array<float, 3> kLevels = {0.9f, 0.95f, 0.975f};
  const float probability = kLevels[static_cast<std::size_t>(in.level - 1)];

  const std::vector<double> scales = criterion_scales(
      minima, in.observation_counts, in.criterion_count, "the Bayesian uncertainty analysis");
  for (std::size_t k = 0; k < scales.size(); ++k)
    write_free_line(s.units.out(s.cal_report_unit), scales[k], minima[k], in.observation_counts[k]);
  if (in.run_count < 1) {
    no_selection(s, kept, "no run to analyse");
    return;
  }
  const ScoredRuns scored = score_runs(s, in, scales);
  // Each Bayesian analysis adds its record after those already there.
  write_set_record(s.units.out(kBestparUnit), scored.best, best_set(scored, in.parameter_count));
  kept.smallest = scored.smallest;

  // How many runs fall into each interval of each parameter.
  const auto runs = static_cast<std::size_t>(in.run_count);
  const auto params = static_cast<std::size_t>(in.parameter_count);
  const auto intervals = static_cast<std::size_t>(in.intervals);
  std::vector<integer> interval(runs * params);
  std::vector<integer> in_interval(params * intervals, 0);
  for (std::size_t r = 0; r < runs; ++r) {
    for (std::size_t j = 0; j < params; ++j) {
      const integer b =
          interval_of(scored.values[r * params + j], in.lower[j], in.upper[j], in.intervals);
      interval[r * params + j] = b;
      ++in_interval[j * intervals + static_cast<std::size_t>(b - 1)];
    }
  }

  // Row r: criterion, likelihood weight E, density weight D (the K-th root of the product of
  // R / (B count) over the parameters: runs in sparsely sampled intervals weigh more). The
  // factors, their product and the sum S of E D are single precision; a product or sum
  // beyond its range (many parameters) leaves the weights without meaning.
  std::vector<std::array<double, 3>> rows(runs);
  std::vector<integer> positions(runs);
  bool finite = true;
  float weight_sum = 0.0f;
  for (std::size_t r = 0; r < runs && finite; ++r) {
    float product = 1.0f;
    for (std::size_t j = 0; j < params; ++j) {
      const integer count =
          in_interval[j * intervals + static_cast<std::size_t>(interval[r * params + j] - 1)];
      // R / B, then / count: two single-precision quotients.
      const float factor = static_cast<float>(in.run_count) / static_cast<float>(in.intervals) /
                           static_cast<float>(count);
      const double exact = static_cast<double>(product) * static_cast<double>(factor);
      if (!fits_single_precision(exact)) {
        finite = false;
        break;
      }
      product = static_cast<float>(exact);
    }
    if (!finite) break;
    const double criterion = scored.criteria[r];
    const double density =
        std::pow(static_cast<double>(product), 1.0 / static_cast<double>(in.criterion_count));
    const double likelihood = std::exp(scored.smallest - criterion);
    rows[r] = {criterion, likelihood, density};
    positions[r] = static_cast<integer>(r + 1);
    const double sum = static_cast<double>(weight_sum) + likelihood * density;
    if (!fits_single_precision(sum))
      finite = false;
    else
      weight_sum = static_cast<float>(sum);
  }
  if (!finite || !(weight_sum > 0.0f)) {
    no_selection(s, kept, "the Bayesian weights of the runs have no finite positive sum");
    return;
  }

  // The limit: the criterion at which the posterior probability of the runs in ascending
  // order of criterion first exceeds the level (at the latest, the last run's).
  sorteer5(rows, positions);
  OutputFile& ranking = s.units.out(kBayesRankUnit);
  float cumulative = 0.0f;
  for (std::size_t k = 0; k < runs; ++k) {
    const auto& [criterion, likelihood, density] = rows[k];
    write_fmt(ranking, kCriterionRecord, static_cast<integer>(k + 1), positions[k], criterion,
              likelihood, density);
    cumulative = static_cast<float>(static_cast<double>(cumulative) +
                                    likelihood * density / static_cast<double>(weight_sum));
    kept.limit = criterion;
    if (cumulative > probability) break;
  }
}

integer parasolunc(ModelState& s, UncertaintyKept& kept, const UncertaintyInputs& in,
                   std::span<double> minima) {
  require_inputs(in, minima.size());
  const auto objectives = static_cast<std::size_t>(std::max(in.objective_count, 0));
  const auto params = static_cast<std::size_t>(std::max(in.parameter_count, 0));
  const auto responses = static_cast<std::size_t>(std::max(in.response_count, 0));

  {
    OutputFile& report = s.units.out(s.cal_report_unit);
    write_free_line(report);
    write_free_line(report);
    write_free_line(report, "*** UNCERTAINTY ANALYSIS RESULT ***");
    write_free_line(report);
  }
  integer observations = 0;
  for (std::size_t i = 0; i < objectives; ++i) observations += in.observation_counts[i];

  if (in.method == 1) {
    write_free_line(s.units.out(s.cal_report_unit), "Results using Xi squared statistics");
    xiunc(s, kept, in, minima);
  } else if (in.method == 2) {
    write_free_line(s.units.out(s.cal_report_unit), "Results using Bayesian statistics");
    bayes(s, kept, in, minima);
  }

  // Ranges over all runs (the objective minima go back to the caller) and over the selected
  // runs. A selected parameter's range starts as its bounds the wrong way round.
  Extremes all_objectives(objectives), all_responses(responses);
  Extremes chosen_objectives(objectives), chosen_responses(responses), chosen_parameters(params);
  chosen_parameters.smallest.assign(in.upper.begin(), in.upper.begin() + std::ptrdiff_t(params));
  chosen_parameters.largest.assign(in.lower.begin(), in.lower.begin() + std::ptrdiff_t(params));
  integer selections = 0;

  {
    const LayoutItem items[] = {LayoutItem("objective function limit"), LayoutItem(kept.limit)};
    console_write(format_free(items));
  }

  // Responses are read only when there are some; their file may end early.
  std::unique_ptr<RunFile> response_file;
  if (responses > 0) response_file = std::make_unique<RunFile>(s, kResponseRecordUnit);
  RunFile objective_file(s, kObjectiveRecordUnit);
  RunFile criterion_file(s, kSceparobjUnit);
  s.units.rewind(kGoodparUnit);
  s.units.rewind(kUncresponseUnit);
  s.units.rewind(kUncobjfUnit);
  skip_record(objective_file.file(), "the record of run 0 (I5,100E12.5)");

  std::vector<double> objective(objectives);
  std::vector<double> set(params);
  std::vector<double> response(responses);
  for (integer position = 1; position <= in.run_count; ++position) {
    read_run_record(objective_file.file(), objective, "the objective values", position,
                    kObjectiveValues);
    const float criterion = read_criterion_record(criterion_file.file(), set, position);
    integer label = 0;
    const bool have_response =
        responses > 0 && read_set_record(response_file->file(), label, response,
                                         kResponseValues);
    if (have_response) all_responses.take(response);
    all_objectives.take(objective);
    // A limit of 0 (no limit) makes the quotient undefined: nothing is selected.
    const bool selected = kept.limit != 0.0 && static_cast<double>(criterion) / kept.limit <=
                                                   static_cast<double>(kSelectionFactor);
    if (!selected) continue;
    chosen_parameters.take(set);
    chosen_objectives.take(objective);
    write_set_record(s.units.out(kUncobjfUnit), position, objective);
    write_set_record(s.units.out(kGoodparUnit), position, set);
    // A run past the end of the response file has no response values: no record, no range.
    if (have_response) {
      write_set_record(s.units.out(kUncresponseUnit), position, response);
      chosen_responses.take(response);
    }
    ++selections;
  }
  // The selection files hold this analysis's selection alone: one that selects nothing leaves
  // them empty, not holding an earlier analysis's sets, which a batch would run as good ones.
  for (const UnitId unit : {kGoodparUnit, kUncresponseUnit, kUncobjfUnit})
    if (s.units.is_open(unit) && !s.units.is_open_for_read(unit)) s.units.out(unit).end_rewritten();
  // The caller's minima become those of the runs read; without a run they stay as given.
  if (all_objectives.seen)
    std::copy(all_objectives.smallest.begin(), all_objectives.smallest.end(), minima.begin());

  OutputFile& report = s.units.out(s.cal_report_unit);
  write_free_line(report, "*****statistics of the entire space*****");
  write_free_line(report, "minimum global objective function", kept.smallest);
  write_free_line(report, "total number of runs = ", in.run_count);
  write_ranges(report, {"minimum objective functions", "maximum objective function values"},
               all_objectives, "no run: no objective function values");
  write_free_line(report);
  write_ranges(report, {"minimum output values", "maximum output values"}, all_responses,
               "no output values: the response file holds no record of these runs");
  write_free_line(report);
  write_free_line(report, "*****statistics of selected space  *****");
  static constexpr std::array<const char*, 3> kLevelLines = {
      "90% probability uncertainty analysis", "95% probability uncertainty analysis",
      "97.5% probability uncertainty analysis"};
  if (in.level >= 1 && in.level <= 3)
    write_free_line(report, kLevelLines[static_cast<std::size_t>(in.level - 1)]);
  write_free_line(report, " Total number of observations = ", observations);
  write_free_line(report, " Number of free parameters = ", in.parameter_count);
  write_free_line(report, " Limit on global objective function = ", kept.limit);
  write_free_line(report, " number of selections", selections);
  {
    const LayoutItem items[] = {LayoutItem(" number of selections"), LayoutItem(selections)};
    console_write(format_free(items));
  }
  write_free_line(report);
  if (selections == 0) {
    write_free_line(report, kNothingSelected);
    return observations;
  }
  write_ranges(report, {"minimum parameter values", "maximum parameter values"},
               chosen_parameters, "");
  write_percentages(report, "percentage of range ",
                    range_percentages(chosen_parameters, in.lower, in.upper));
  write_free_line(report);
  write_ranges(report, {"mimimum objective function values", "maximum objective function values"},
               chosen_objectives, "");
  write_free_line(report);
  // A response whose values over all runs are equal has no range to take a share of: it
  // prints 0, as the selected values then span nothing either.
  if (write_ranges(report, {"minimum output values", "maximum output values"}, chosen_responses,
                   "no output values: the selected runs lie past the end of the response file"))
    write_percentages(report, "percentage of range",
                      range_percentages(chosen_responses, all_responses.smallest,
                                        all_responses.largest));
  return observations;
}

}  // namespace vorn
