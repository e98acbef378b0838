// resbact: one day of the bacteria of reservoir cmd_arg1: the persistent and less-persistent
// bacteria of the inflow at cmd_arg2 mix with those of the water held, die off at a rate
// corrected for the water temperature, and give the reservoir's new concentrations. No
// command calls it: the reservoir's outflow carries the inflow's bacteria.
#include <cmath>
#include <string>

#include "platform/fatal.hpp"
#include "reservoir/reservoir_day.hpp"
#include "soilchem/theta.hpp"

namespace vorn {

namespace {

// Years of regrowth multiply the count by a factor every day without end: a concentration
// stops at this count per 100 mL, far above any that water carries, as in the reaches.
constexpr double kMostBacteria = 1.0e20;

// amount / volume as the float division of the float amount, 0 for a negative amount, and
// the cap for an amount whose concentration passes it.
real concentration(double amount, real volume) {
  if (!(amount > 0.0)) return 0.0f;
  if (amount / static_cast<double>(volume) > kMostBacteria) return static_cast<real>(kMostBacteria);
  return static_cast<real>(amount) / volume;
}

}  // namespace

void resbact(ModelState& s) {
  const integer jres = s.cmd_arg1;
  const integer in = s.cmd_arg2;

  // The water temperature follows the mean air temperature of the HRU numbered as the
  // reservoir; a reservoir without such an HRU has no temperature to take.
  if (jres < 1 || jres > s.hru_count)
    fatal("reservoir bacteria: reservoir " + std::to_string(jres) +
          " takes its water temperature from the HRU of the same number, but the basin has " +
          "HRUs 1 to " + std::to_string(s.hru_count));
  real water_temp = 5.0f + 0.75f * s.hru_tmean(jres);
  if (water_temp <= 0.0f) water_temp = 0.1f;

  // The water held is the reservoir's volume as the water balance left it, the end-of-day
  // volume (m3).
  const real held = s.res_volume(jres);
  const real inflow = s.hyd_day(2, in);

  const real persistent_in = s.hyd_day(18, in) * inflow + held * s.res_bact_p(jres);
  const real less_persistent_in = s.hyd_day(19, in) * inflow + held * s.res_bact_lp(jres);
  // A negative die-off rate (net regrowth) can take exp(-rate) past the float range: the
  // count is formed in double and stops at the cap.
  const double persistent =
      times_exp(persistent_in, -theta(s.bsn_bact_p_die_res, s.bsn_bact_temp_adj, water_temp));
  const double less_persistent =
      times_exp(less_persistent_in, -theta(s.bsn_bact_lp_die_res, s.bsn_bact_temp_adj, water_temp));

  const real total = held + inflow;
  if (total < 1.0f) {
    s.res_bact_p(jres) = 0.0f;
    s.res_bact_lp(jres) = 0.0f;
  } else {
    s.res_bact_p(jres) = concentration(persistent, total);
    s.res_bact_lp(jres) = concentration(less_persistent, total);
  }
}

}  // namespace vorn
