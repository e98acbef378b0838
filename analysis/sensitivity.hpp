#pragma once
// The sensitivity analysis (method 1): Latin-hypercube points, a one-at-a-time trajectory
// from each, one model run per point, and the parameters ranked by the mean relative change
// their steps made in each objective and response function.
//
// perm, q and r hold 1-based numbers (a permutation of 1..k, parameter numbers, ranks); the
// vectors themselves are 0-based.
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/analysis.hpp"
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "platform/fixed_text.hpp"
#include "state/model_state.hpp"

namespace vorn {

// perm[0..k-1] = a random permutation of 1..k, one draw per position.
void sample1(std::span<integer> perm, LcgState& seed);

// The m Latin-hypercube points of n parameters, points[i][j] in [0, 1): per parameter its
// permutation of the m intervals, then its m positions; point i lies in interval
// last_permutation[i] of the last parameter (all 0 without parameters). Writes nothing.
struct Hypercube {
  std::vector<std::vector<double>> points;
  std::vector<integer> last_permutation;
};
Hypercube latin_hypercube(integer n, integer m, LcgState& seed);

// Prints "starting sampling  ....", draws the hypercube, writes lathyppar.out (kLathypparUnit)
// and calls oat.
void sample(ModelState& s, integer n, integer m, LcgState& seed, std::span<const double> lower,
            std::span<const double> upper, double f);

// From each hypercube point a loop of n + 1 points, each step changing one parameter (in a
// drawn order, in a drawn direction) by f: oatpar.out (kOatparUnit) and the parameter sets
// of senspar.out (kParameterRecordUnit), runs numbered from 1.
void oat(ModelState& s, const std::vector<std::vector<double>>& points, integer m, integer n,
         std::span<const double> lower, std::span<const double> upper, double f,
         LcgState& seed);

// Reads m, f and the seed from sensin.dat (kSensinUnit, open), applies their defaults and
// writes the control block to the report. An m below 1 stops the run naming file and line.
void sensin(ModelState& s, double& f, integer& m, integer& seed);

// The ranking from oatpar.out and the run files (sensobjf.out, sensrespons.out) as their units
// hold them: sensout.out (the report unit) and sensresult.out.
void analyse(ModelState& s, integer m, integer n, integer objective_count,
             integer response_count, std::span<const FixedText<10>> names);

// b = a in descending order by a stable bubble sort; q[k] the number of the element at
// position k + 1, r[p - 1] the position of element p (1 for the largest).
void sorteer3(std::span<const double> a, std::span<double> b, std::span<integer> r,
              std::span<integer> q);

}  // namespace vorn
