#pragma once
// Framework routines that no method calls: the residual writer, the combined criterion of
// several objective functions, and the batch that draws parameter sets and keeps a series
// file of each run.
#include <span>

#include "calibration/control.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Columns of a point record the residual writer reads ("(1X,I4,2X,I3,1X,I2,14(1X,E10.3))").
inline constexpr integer kResidualColumns = 14;

// Writes, for each date the point file and the observed file of the first objective's point
// share with both values of its column 0 or more, one line "(I6,1X,F10.3,I4)" to
// "vaores.dat": the ordinal, (simulated - observed) x the entry's weight, objective_count.
// Returns the number of lines; 0 with an objective count below 1. A variable code outside
// 1..14 (the columns the records are read for) stops the run naming the entry.
integer calresidu(ModelState& s, integer objective_count,
                  std::span<const ObjectiveEntry> objectives);

// The statistics of the objective functions the combined criterion scales by, one per
// objective function.
struct GocStatistics {
  std::span<const double> means;
  std::span<const double> log_sds;    // standard deviations of the natural logarithms
  std::span<const double> log_means;  // means of the natural logarithms
  std::span<const double> sds;
  std::span<const double> first_divisors;
  std::span<const double> second_divisors;
};
inline constexpr integer kGocMaxObjectives = 40;

// The combined criterion of objective_count values (at most 40): per value f a term g by the
// rule s.cal_method selects (1 f, 2 f / mean, 3 and 4 the normal probability of f or ln f
// standardised, 5 and 6 the square of f over the first or second divisor), contribution
// i = g x weight i (out), and the sum is returned. Another rule gives 0 everywhere, with a
// warning on input.std; so does a term whose divisor is 0 or whose logarithm has no value.
double goc(ModelState& s, integer objective_count, std::span<const double> values,
           const GocStatistics& stats, std::span<const double> weights,
           std::span<double> contributions);

// The normal probability of z (Abramowitz and Stegun 26.2.19).
double normal_probability(double z);

// The Monte Carlo batch: parameter entries of "batchin.dat" (with objmet.dat and
// responsmet.dat), seed and run numbers of "mcin.dat"; per run a set drawn uniformly within
// the bounds, written to "batchpar.dat", run, scored, and its series copied by writevornfile
// into the file the next line of "vornfilenames.prn" names. A missing "batchin.dat" or
// "mcin.dat", or a name that is not a plain file name of the working directory, stops the run.
void writevornfilemain(ModelState& s);

// Copies date, flow and sediment of every record of observation point 1's point file to the
// series file open under kMonteCarloUnit, "(1X,I4,2X,I3,22E10.3)".
void writevornfile(ModelState& s);

}  // namespace vorn
