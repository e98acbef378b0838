// rtbact: persistent and less persistent bacteria of the reach cmd_arg1, mixed with the water
// the reach held and dying off at a rate corrected for the water temperature.
#include <cmath>

#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"
#include "soilchem/theta.hpp"

namespace vorn {

void rtbact(ModelState& s) {
  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real kept = 1.0f - s.cmd_real_arg;
  const real tw = kinetics::water_temperature(kinetics::reach_air_temperature(s, r));
  const real die_p = theta(s.bsn_bact_p_die_rch, s.bsn_bact_temp_adj, tw);
  const real die_lp = theta(s.bsn_bact_lp_die_rch, s.bsn_bact_temp_adj, tw);

  if (s.rain_runoff_route_opt >= 3) {
    // Each hour's rate is the daily rate / 24, corrected for temperature.
    const real hour_p = std::exp(-theta(s.bsn_bact_p_die_rch / 24.0f, s.bsn_bact_temp_adj, tw));
    const real hour_lp = std::exp(-theta(s.bsn_bact_lp_die_rch / 24.0f, s.bsn_bact_temp_adj, tw));
    real conc_p = s.rch_bact_p(r);
    real conc_lp = s.rch_bact_lp(r);
    for (integer h = 1; h <= 24; ++h) {
      const real water_in = kept * s.hyd_hour(2, in, h);
      const real held = s.rch_hr_storage_start(h);
      const real volume = water_in + held;
      real n_p = (s.hyd_hour(18, in, h) * water_in + conc_p * held) * hour_p;
      real n_lp = (s.hyd_hour(19, in, h) * water_in + conc_lp * held) * hour_lp;
      if (n_p < 0.0f) n_p = 0.0f;
      if (n_lp < 0.0f) n_lp = 0.0f;
      conc_p = volume >= 1.0f ? n_p / volume : 0.0f;
      conc_lp = volume >= 1.0f ? n_lp / volume : 0.0f;
      s.rch_hr_bact_p(h) = conc_p;
      s.rch_hr_bact_lp(h) = conc_lp;
    }
  }

  // The day, from the day's totals: the share of the day the water spends in the reach.
  const real water_in = kept * s.hyd_day(2, in);
  const real held = s.rch_storage_start;
  real tt = s.rch_travel_time / 24.0f;
  if (tt > 1.0f) tt = 1.0f;
  real n_p = (s.hyd_day(18, in) * water_in + held * s.rch_bact_p(r)) * std::exp(-die_p * tt);
  real n_lp = (s.hyd_day(19, in) * water_in + held * s.rch_bact_lp(r)) * std::exp(-die_lp * tt);
  if (n_p < 1e-6f) n_p = 0.0f;
  if (n_lp < 1e-6f) n_lp = 0.0f;
  const real volume = water_in + held;
  if (volume < 1.0f) {
    s.rch_bact_p(r) = 0.0f;
    s.rch_bact_lp(r) = 0.0f;
  } else {
    s.rch_bact_p(r) = n_p / volume;
    s.rch_bact_lp(r) = n_lp / volume;
  }
}

}  // namespace vorn
