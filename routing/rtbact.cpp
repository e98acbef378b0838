// rtbact: persistent and less persistent bacteria of the reach cmd_arg1, mixed with the water
// the reach held and dying off at a rate corrected for the water temperature.
#include <cmath>
#include <limits>

#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"
#include "soilchem/theta.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

namespace {

// A negative die-off rate (net regrowth) multiplies the bacteria by a factor every step
// without end: a concentration stops at this count per 100 mL, far above any that water
// carries, so that years of regrowth neither overflow nor carry what the sums cannot hold.
constexpr double kMostBacteria = 1.0e20;

// The concentration of `amount` in `volume` m3, within the cap; 0 for a negative amount and
// for what a float cannot hold as a normal number.
real concentration(double amount, real volume) {
  double conc = amount / static_cast<double>(volume);
  if (conc > kMostBacteria) conc = kMostBacteria;
  if (conc < static_cast<double>(std::numeric_limits<real>::min())) return 0.0f;
  return static_cast<real>(conc);
}

}  // namespace

void rtbact(ModelState& s) {
  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real kept = 1.0f - s.cmd_real_arg;
  const real tw = kinetics::water_temperature(kinetics::reach_air_temperature(s, r));
  // Every die-off rate here shares the coefficient and the temperature (the factor kept for
  // reaches at the same temperature).
  const kinetics::ThetaFactor theta_tw(s.bsn_bact_temp_adj, tw, s.reach_bact_theta);
  const real die_p = theta_tw(s.bsn_bact_p_die_rch);
  const real die_lp = theta_tw(s.bsn_bact_lp_die_rch);

  if (s.rain_runoff_route_opt >= 3) {
    // Each hour's rate is the daily rate / 24, corrected for temperature.
    const real hour_p = -theta_tw(s.bsn_bact_p_die_rch / 24.0f);
    const real hour_lp = -theta_tw(s.bsn_bact_lp_die_rch / 24.0f);
    real conc_p = s.rch_bact_p(r);
    real conc_lp = s.rch_bact_lp(r);
    for (integer h = 1; h <= 24; ++h) {
      place_store(s.run_hour, h);
      const real water = s.hyd_hour(2, in, h);
      const real held = s.rch_hr_storage_start(h);
      const real volume = kept * water + held;
      const double n_p =
          times_exp(s.hyd_hour(18, in, h) * water * kept + conc_p * held, hour_p);
      const double n_lp =
          times_exp(s.hyd_hour(19, in, h) * water * kept + conc_lp * held, hour_lp);
      conc_p = volume >= 1.0f ? concentration(n_p, volume) : 0.0f;
      conc_lp = volume >= 1.0f ? concentration(n_lp, volume) : 0.0f;
      s.rch_hr_bact_p(h) = conc_p;
      s.rch_hr_bact_lp(h) = conc_lp;
    }
    place_store(s.run_hour, 0);
  }

  // The day, from the day's totals: the share of the day the water spends in the reach.
  const real water = s.hyd_day(2, in);
  const real held = s.rch_storage_start;
  real tt = s.rch_travel_time / 24.0f;
  if (tt > 1.0f) tt = 1.0f;
  double n_p =
      times_exp(s.hyd_day(18, in) * water * kept + held * s.rch_bact_p(r), -die_p * tt);
  double n_lp =
      times_exp(s.hyd_day(19, in) * water * kept + held * s.rch_bact_lp(r), -die_lp * tt);
  if (n_p < 1e-6f) n_p = 0.0;
  if (n_lp < 1e-6f) n_lp = 0.0;
  const real volume = kept * water + held;
  if (volume < 1.0f) {
    s.rch_bact_p(r) = 0.0f;
    s.rch_bact_lp(r) = 0.0f;
  } else {
    s.rch_bact_p(r) = concentration(n_p, volume);
    s.rch_bact_lp(r) = concentration(n_lp, volume);
  }
}

}  // namespace vorn
