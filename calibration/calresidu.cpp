// calresidu: the weighted residuals of the first objective on the dates its two series share;
// goc: one criterion of several objective functions, each scaled by one of six rules.
#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/series.hpp"
#include "calibration/unreached.hpp"
#include "input/messages.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

const Layout kResidualLine("(I6,1X,F10.3,I4)");

}  // namespace

// Walks the two series in step like a merge, so both must be in ascending date order. Returns the
// number of residual lines written.
integer calresidu(ModelState& s, integer objective_count,
                  std::span<const ObjectiveEntry> objectives) {
  integer count = 0;
  // Returning here, ahead of the open, leaves an existing vaores.dat as it was.
  if (objective_count < 1 || objectives.empty()) return count;
  const ObjectiveEntry& e = objectives[0];
  const std::string place = entry_place(e, "objmet.dat", 0, "objective");
  // The records are read for their first 14 values only.
  if (e.variable < 1 || e.variable > kResidualColumns)
    fatal(place + ": variable code " + std::to_string(e.variable) +
          " has no residuals, expected 1 to " + std::to_string(kResidualColumns));

  s.units.close(kResidualUnit);
  OutputFile& out = s.units.open_write(kResidualUnit, "vaores.dat");
  InputFile& sim_file = point_file(s, e.point, place);
  InputFile& obs_file = observed_file(s, e.point, place);
  SeriesRecord sim, obs;
  // The end of either series ends the merge, since no later date can be shared.
  bool more = next_series_record(sim_file, e.variable, false, sim) &&
              next_series_record(obs_file, e.variable, false, obs);
  while (more) {
    if (sim.key == obs.key) {
      // A negative value on either side counts as missing: the pair is passed over without using
      // up a number, so the written lines stay numbered 1, 2, 3.
      if (sim.value >= 0.0 && obs.value >= 0.0) {
        ++count;
        // Simulated 5.0, observed 3.5 and weight 2 give 3.000; an overestimate is positive.
        write_fmt(out, kResidualLine, count, (sim.value - obs.value) * e.weight,
                  objective_count);
      }
      more = next_series_record(sim_file, e.variable, false, sim) &&
             next_series_record(obs_file, e.variable, false, obs);
    } else if (sim.key < obs.key) {
      // Only the series with the earlier date moves on; the other keeps its record for the next
      // comparison.
      more = next_series_record(sim_file, e.variable, false, sim);
    } else {
      more = next_series_record(obs_file, e.variable, false, obs);
    }
  }
  out.flush();
  return count;
}

// Polynomial approximation of the standard normal distribution function. q is the tail beyond |z|,
// mirrored for positive z: z = 1 gives p = 1.3319, q = 0.1589 and a result of 0.8411, while z = -1
// gives 0.1589.
double normal_probability(double z) {
  const double a = std::fabs(z);
  const double p = 1.0 + 0.196854 * a + 0.115194 * z * z + 0.000344 * a * a * a +
                   0.019527 * z * z * z * z;
  const double q = 0.5 / (p * p * p * p);
  return z <= 0.0 ? q : 1.0 - q;
}

double goc(ModelState& s, integer objective_count, std::span<const double> values,
           const GocStatistics& stats, std::span<const double> weights,
           std::span<double> contributions) {
  const integer rule = s.cal_method;
  // A count below 1 is caught before the cast, which would turn a negative one into a huge
  // unsigned number.
  const std::size_t n =
      objective_count < 1 ? 0 : static_cast<std::size_t>(std::min(objective_count, kGocMaxObjectives));
  // Cleared first, so that objectives skipped or never reached below read as 0.
  for (double& c : contributions) c = 0.0;
  if (n == 0) return 0.0;
  if (rule < 1 || rule > 6) {
    input_warning(s, "combined criterion: rule " + std::to_string(rule) +
                         " is none of 1 to 6; the criterion is 0");
    return 0.0;
  }
  // A value past the end of a list reads as 0: a divisor not given is then caught by the zero
  // test, and a weight not given makes the contribution 0.
  auto at = [](std::span<const double> v, std::size_t i) { return i < v.size() ? v[i] : 0.0; };
  double criterion = 0.0;
  for (std::size_t i = 0; i < n && i < values.size() && i < contributions.size(); ++i) {
    const double f = values[i];
    // Rule 1 keeps this divisor and takes the value unscaled.
    double divisor = 1.0;
    switch (rule) {
      case 2: divisor = at(stats.means, i); break;
      case 3: divisor = at(stats.sds, i); break;
      case 4: divisor = at(stats.log_sds, i); break;
      case 5: divisor = at(stats.first_divisors, i); break;
      case 6: divisor = at(stats.second_divisors, i); break;
      default: break;
    }
    // A zero scale or the logarithm of a value without one would end the run under the
    // floating-point traps: that objective adds nothing.
    if (divisor == 0.0 || (rule == 4 && f <= 0.0)) {
      input_warning(s, "combined criterion: objective " + std::to_string(i + 1) +
                           " cannot be scaled by rule " + std::to_string(rule) +
                           " (zero divisor or logarithm of " + real_text(f) +
                           "); its contribution is 0");
      continue;
    }
    double g = f;
    switch (rule) {
      case 2: g = f / divisor; break;
      // With mean 10 and deviation 2, a value of 12 becomes z = 1 and so 0.8411 before weighting.
      case 3: g = normal_probability((f - at(stats.means, i)) / divisor); break;
      case 4: g = normal_probability((std::log(f) - at(stats.log_means, i)) / divisor); break;
      case 5:
      // Squaring drops the sign: 6 over a divisor of 3 gives 4, as does -6.
      case 6: g = (f / divisor) * (f / divisor); break;
      default: break;
    }
    contributions[i] = g * at(weights, i);
    criterion += contributions[i];
  }
  return criterion;
}

}  // namespace vorn
