#pragma once
// Scoring of a model run: the series the observation points wrote (the point files, unit
// 8000 + n) against the user's observed series (unit 9000 + n), by objective functions, and
// summaries of the simulated series alone, by response functions. Each call appends one
// record, run number first, to the file its driver opened under the record's unit.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "calibration/control.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The minimum and maximum series of objective k (1 to kMaxExtremeObjectives), "mn01" and
// "mx01" for objective 1.
inline constexpr UnitId extreme_min_unit(std::int32_t k) {
  return computed_unit(UnitKind::objective_extreme, 7700, k);
}
inline constexpr UnitId extreme_max_unit(std::int32_t k) {
  return computed_unit(UnitKind::objective_extreme, 7800, k);
}
inline constexpr std::size_t kMaxExtremeObjectives = 40;
// Their file names, "mn01" ... "mn40" and "mx01" ... "mx40".
std::string extremes_name(bool maxima, integer k);

// Values an objective, bias or response record holds after its run number.
inline constexpr std::size_t kMaxRecordValues = 100;

// What objfunctn writes beside the objective record.
inline constexpr integer kObjectivesOnly = 0;
inline constexpr integer kObjectivesAndExtremes = 2;  // the mnNN / mxNN series of a batch
inline constexpr integer kObjectivesAndBias = 3;      // the bias record under kBiasRecordUnit

// Scores the run just made: values[i] (one per entry, set to 0 first) is objective i over the
// pairs of its point's point file and observed file on equal dates. Writes the objective
// record (run, values) under kObjectiveRecordUnit and, by mode, updates the extremes series
// (run 1 creates them) or writes the bias record.
void objfunctn(ModelState& s, std::span<double> values, std::span<const ObjectiveEntry> entries,
               integer run, integer mode);

// Summarises the run just made: one value per entry over every record of its point file.
// A threshold below 0.000001 becomes 0 in the entry. Writes the response record (run,
// values) under kResponseRecordUnit.
void response(ModelState& s, std::span<ResponseEntry> entries, integer run);

// Per objective entry: the number of pairs its objective uses, and the mean and variance of
// their observed values (0 where there are no pairs).
void countobs(ModelState& s, std::span<const ObjectiveEntry> entries, std::span<integer> counts,
              std::span<double> means, std::span<double> variances);

// Called by a driver at the start of its method, before any run: stops the run when an entry
// names a value the point records of its point do not hold (a variable code outside 1..22, or
// 14 to 19 on a point whose autocal command writes monthly period records, print mode 3, whose
// values 14 to 16 are Kjeldahl N, total N and total P, codes 20 to 22), naming the objmet.dat or
// responsmet.dat line; or when there are more entries than a record holds (kMaxRecordValues).
void check_scoring_entries(const ModelState& s, std::span<const ObjectiveEntry> objectives,
                           std::span<const ResponseEntry> responses);

// The ranked sums of squares of the first count pairs of "helprank": both columns sorted
// (descending) separately, the sum of squared differences of equal ranks on the values, on
// their natural logarithms and on their square roots (values at most 0.001 taken as 0.001 for
// the last two). All 0 for no pairs.
std::array<double, 3> ranked(ModelState& s, integer count);

// The percent bias of the first count pairs of "helprank": 100 (sum sim - sum obs) / sum obs;
// 0, with a warning on input.std, when the observed values sum to 0.
double aveval(ModelState& s, integer count);

// Sorts values in place into descending order; equal values keep their order.
void sorteer(std::span<double> values);

// Copies the text file source to target line by line, each line cut or blank-padded to 150
// characters.
void copyfile(ModelState& s, std::string_view source, std::string_view target);

// The variance, divisor n, around mean of the first n values of "help" (0 for n = 0).
double vrval(ModelState& s, integer n, double mean);

// Per objective entry, the number of pairs its objective uses; writes nothing.
void telobs(ModelState& s, std::span<const ObjectiveEntry> entries, std::span<integer> counts);

}  // namespace vorn
