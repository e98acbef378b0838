// sunglasunc: the Sunglasses selection over the run files of a finished search. Each run
// file is read once into memory and its records taken by position, so the walk, which visits
// the runs in criterion order, costs one pass over the files whatever the number of runs.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.hpp"
#include "analysis/extremes.hpp"
#include "analysis/sunglasses.hpp"
#include "calibration/batch.hpp"
#include "calibration/scoring.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

const Layout kValuesLine("(5X,100E12.5)");

// A run within 1 % of the criterion limit is selected; the constant is single precision.
constexpr double kSelectionFactor = static_cast<double>(1.01f);

constexpr int kValueWidth = 12;  // E12.5

// The records of a run file, read once from its start. A unit open for reading is read
// from its start without moving it; a unit the method holds open for writing is flushed and
// read from disk; a unit never opened reads its "fort.N" file.
class RunRecords {
 public:
  RunRecords(ModelState& s, UnitId unit) {
    if (s.units.is_open_for_read(unit)) {
      const InputFile& open = s.units.in(unit);
      file_ = std::make_unique<InputFile>(open.name(), open.image());
    } else {
      file_ = written_run_file(s, unit);
    }
    std::string_view rec;
    while (read_record_status(*file_, rec) == ReadStatus::ok) {
      records_.push_back(rec);
      lines_.push_back(file_->line_number());
    }
  }

  std::size_t size() const { return records_.size(); }

  // The values.size() E12.5 fields of record `index` (0-based) from column `first`; blank
  // fields and fields past the end of the line read as 0. A missing record or a field that
  // is not a number stops the run naming what the record holds.
  void values(std::size_t index, int first, std::span<double> values,
              std::string_view what) const {
    if (index >= records_.size()) fatal(end_of_file_message(*file_, what));
    const std::string_view rec = records_[index];
    for (std::size_t j = 0; j < values.size(); ++j) {
      const int col = first + kValueWidth * static_cast<int>(j);
      const auto at = static_cast<std::size_t>(col - 1);
      const std::string_view field =
          at < rec.size() ? rec.substr(at, kValueWidth) : std::string_view();
      if (!parse_fixed_real(field, 5, values[j]))
        fatal(at_columns(*file_, lines_[index], col, kValueWidth) + ": expected value " +
              std::to_string(j + 1) + " of " + std::string(what) + ", found \"" +
              std::string(field) + "\"");
    }
  }

 private:
  std::unique_ptr<InputFile> file_;
  std::vector<std::string_view> records_;  // into the file's image
  std::vector<int> lines_;
};

std::string run_text(std::size_t run) { return "run " + std::to_string(run); }

struct BiasLimits {
  std::vector<double> lower, upper;
};

// The limits of sunglasmet.in "(I5,2F10.3)" from where its unit stands to the end of the
// file; blank records are passed over, a later record for an objective replaces an earlier
// one, an objective without a record keeps 0 and 0.
BiasLimits read_bias_limits(ModelState& s, integer objective_count) {
  BiasLimits limits;
  limits.lower.assign(static_cast<std::size_t>(objective_count), 0.0);
  limits.upper.assign(static_cast<std::size_t>(objective_count), 0.0);
  if (!s.units.is_open_for_read(kSunglasmetUnit)) return limits;
  InputFile& f = s.units.in(kSunglasmetUnit);
  std::string_view rec;
  while (read_record_status(f, rec) == ReadStatus::ok) {
    if (rec.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    const FixedRecord fields(f, rec);
    const integer number = fields.int_field(1, 5, "the objective function number (I5)");
    if (number < 1 || number > objective_count)
      fatal(at_columns(f, f.line_number(), 1, 5) + ": objective function number " +
            std::to_string(number) + ", expected 1 to " + std::to_string(objective_count) +
            " (the objective functions of objmet.dat)");
    double bounds[2] = {0.0, 0.0};
    const char* const names[2] = {"the lower bias limit, percent (F10.3)",
                                  "the upper bias limit, percent (F10.3)"};
    for (int b = 0; b < 2; ++b) {
      const int col = 6 + 10 * b;
      const std::string_view field = fields.field(col, 10);
      if (!parse_fixed_real(field, 3, bounds[b]))
        fatal(at_columns(f, f.line_number(), col, 10) + ": expected " + names[b] +
              ", found \"" + std::string(field) + "\"");
    }
    const auto i = static_cast<std::size_t>(number - 1);
    limits.lower[i] = bounds[0];
    limits.upper[i] = bounds[1];
  }
  return limits;
}

void console_free(std::string_view text, double value) {
  const LayoutItem items[] = {LayoutItem(text), LayoutItem(value)};
  console_write(format_free(items));
}

}  // namespace

void check_bias_limits(ModelState& s, integer objective_count) {
  (void)read_bias_limits(s, objective_count);
  s.units.rewind(kSunglasmetUnit);
}

void sorteer6(std::span<double> x, std::span<integer> idx) {
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) idx[i] = static_cast<integer>(i + 1);
  // Bubble passes with a strict comparison: equal values never pass each other. A pass
  // without a swap leaves the later passes nothing to do.
  for (std::size_t p = 1; p <= n; ++p) {
    bool swapped = false;
    for (std::size_t i = 0; i + p < n; ++i) {
      if (x[i + 1] < x[i]) {
        std::swap(x[i], x[i + 1]);
        std::swap(idx[i], idx[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void sunglasunc(ModelState& s, const SunglassesInputs& in) {
  const auto nobj = static_cast<std::size_t>(in.objective_count);
  const auto npar = static_cast<std::size_t>(in.parameter_count);
  const auto nresp = static_cast<std::size_t>(in.response_count);
  const auto runs = static_cast<std::size_t>(std::max<integer>(in.run_count, 0));

  const BiasLimits limits = read_bias_limits(s, in.objective_count);

  OutputFile& report = s.units.out(kMethodReportUnit);
  write_free_line(report);
  write_free_line(report);
  write_free_line(report, "*** UNCERTAINTY ANALYSIS RESULT ***");
  write_free_line(report);
  write_free_line(report, "Results using SUNGLASSES");
  if (runs == 0)
    fatal("the Sunglasses selection: no run to select from (sceparobj.dat holds the runs of "
          "the search after run 0; at least one is needed)");

  // Each run's parameter values and criterion: the criterion orders the walk as read, and
  // selects at single precision.
  const RunRecords criteria_file(s, kSceparobjUnit);
  std::vector<double> parameters(runs * npar);
  std::vector<double> g(runs);
  std::vector<double> record(npar + 1);
  for (std::size_t r = 0; r < runs; ++r) {
    criteria_file.values(r, 11, record,
                         "the parameter values and criterion of " + run_text(r + 1) +
                             " (2I5,100E12.5)");
    std::copy(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(npar),
              parameters.begin() + static_cast<std::ptrdiff_t>(r * npar));
    g[r] = record[npar];
  }
  std::vector<double> sorted = g;
  std::vector<integer> q(runs);
  sorteer6(sorted, q);

  // The walk from the best criterion up until the biases of the runs walked reach below
  // every lower and above every upper limit.
  const RunRecords bias_file(s, kBiasRecordUnit);
  Extremes biases(nobj);
  const std::vector<double>& bias_min = biases.smallest;
  const std::vector<double>& bias_max = biases.largest;
  std::vector<integer> covered(nobj, 0);
  std::vector<double> bias(nobj);
  std::size_t k = 1;
  for (;; ++k) {
    const auto run = static_cast<std::size_t>(q[k - 1]);
    // Record 1 is run 0: run n stands at record n + 1.
    bias_file.values(run, 6, bias, "the percent biases of " + run_text(run) + " (I5,100E12.5)");
    biases.take(bias);
    bool all = true;
    for (std::size_t i = 0; i < nobj; ++i) {
      if (bias_min[i] < limits.lower[i] && bias_max[i] > limits.upper[i]) covered[i] = 1;
      all = all && covered[i] == 1;
    }
    // Coverage reached only with the last run would select every run: no selection.
    if (k == runs) {
      write_free_line(report, "sunglasses couldnt make any selection");
      write_free_line(report, "maximum biases");
      write_fmt(report, kValuesLine, std::span<const double>(bias_max));
      write_free_line(report, "minimum biases");
      write_fmt(report, kValuesLine, std::span<const double>(bias_min));
      write_free_line(report, std::span<const integer>(covered));
      return;
    }
    if (all) break;
  }
  const double limit = sorted[k - 1];

  console_free("objective function limit", limit);
  write_free_line(report, "objective function limit", limit);
  write_free_line(report, "maximum biases");
  write_free_line(report, std::span<const double>(bias_max));
  write_free_line(report, "minimum biases");
  write_free_line(report, std::span<const double>(bias_min));

  // A selected parameter's range starts as its bounds the wrong way round.
  Extremes chosen_parameters(npar), chosen_objectives(nobj), chosen_responses(nresp);
  Extremes all_responses(nresp);
  chosen_parameters.smallest.assign(in.upper.begin(), in.upper.end());
  chosen_parameters.largest.assign(in.lower.begin(), in.lower.end());
  integer selected = 0;

  const RunRecords objective_file(s, kObjectiveRecordUnit);
  const RunRecords response_file(s, kResponseRecordUnit);
  OutputFile& objective_sets = s.units.out(kUncobjfUnit);
  OutputFile& parameter_sets = s.units.out(kGoodparUnit);
  OutputFile& response_sets = s.units.out(kUncresponseUnit);
  std::vector<double> f(nobj), y(nresp, 0.0);
  for (std::size_t r = 1; r <= runs; ++r) {
    // Record 1 of the objective values is run 0.
    objective_file.values(r, 6, f, "the objective values of " + run_text(r) + " (I5,100E12.5)");
    const std::span<const double> p(parameters.data() + (r - 1) * npar, npar);
    const float criterion = static_cast<float>(g[r - 1]);
    // The response records may end early: a run past their end keeps the last values read.
    if (r - 1 < response_file.size()) {
      response_file.values(r - 1, 6, y,
                           "the response values of " + run_text(r) + " (I5,100E12.5)");
      all_responses.take(y);
    }
    // A limit of 0 cannot come from positive criteria; were it there, only runs at it count.
    const bool chosen = limit > 0.0 ? static_cast<double>(criterion) / limit <= kSelectionFactor
                                    : static_cast<double>(criterion) <= limit;
    if (!chosen) continue;
    chosen_parameters.take(p);
    chosen_objectives.take(f);
    const auto label = static_cast<integer>(r);
    write_set_record(objective_sets, label, f);
    write_set_record(parameter_sets, label, p);
    // Before the first response record no run has response values: none are made up.
    if (nresp >= 1 && all_responses.seen) {
      write_set_record(response_sets, label, y);
      chosen_responses.take(y);
    }
    ++selected;
  }

  write_free_line(report, "*****statistics of selected space  *****");
  write_free_line(report, "       *****  SUNGLASSES *****");
  write_free_line(report, " Number of observations = ", in.observation_counts);
  write_free_line(report, " Number of free parameters = ", in.parameter_count);
  write_free_line(report, " Limit on global objective function = ", limit);
  write_free_line(report, " number of selections", selected);
  {
    const LayoutItem items[] = {LayoutItem(" number of selections"), LayoutItem(selected)};
    console_write(format_free(items));
  }
  write_free_line(report);
  if (selected == 0) {
    write_free_line(report, kNothingSelected);
    return;
  }
  write_ranges(report, {"minimum parameter values", "maximum parameter values"},
               chosen_parameters, "");
  write_percentages(report, "percentage of range ",
                    range_percentages(chosen_parameters, in.lower, in.upper));
  write_free_line(report);
  write_ranges(report, {"mimimum objective function values", "maximum objective function values"},
               chosen_objectives, "");
  write_free_line(report);
  if (write_ranges(report, {"minimum output values", "maximum output values"}, chosen_responses,
                   "no output values: the response file holds no record of the selected runs"))
    write_percentages(report, "percentage of range",
                      range_percentages(chosen_responses, all_responses.smallest,
                                        all_responses.largest));
}

}  // namespace vorn
