#pragma once
// Scoring of a model run: the series the observation points wrote (the point files, unit
// 8000 + n) against the user's observed series (unit 9000 + n), by objective functions, and
// summaries of the simulated series alone, by response functions. Each call appends one
// record, run number first, to the file its driver opened under the record's unit.
#include <span>

#include "calibration/control.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Units of the per-run records; each driver binds its own file names to them.
inline constexpr UnitId kObjectiveRecordUnit = 18012;  // objective values of each run
inline constexpr UnitId kParameterRecordUnit = 18013;  // change values of each evaluated set
inline constexpr UnitId kResponseRecordUnit = 18014;   // response values of each run
inline constexpr UnitId kBiasRecordUnit = 18021;       // percent biases (objective mode 3)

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

}  // namespace vorn
