// Daily precipitation of one HRU from the weather generator: a first-order wet/dry Markov
// chain, and a wet day's amount from a skewed normal or a mixed-exponential distribution.
#include <cmath>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"

namespace vorn {

void pgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const integer m = s.current_month;

  // A dry day draws once, from the wet/dry stream only: the amount stream stays put.
  const real u = aunif(s.hru_rand_seed(s.rand_stream_index(1), j));
  if (u > s.wgn_wet_prob(s.hru_wet_dry_state(j), m, sub)) {
    s.hru_precip(j) = 0.0f;
    return;
  }

  const real v = aunif(s.hru_rand_seed(s.rand_stream_index(3), j));
  const real mean = s.wgn_precip_stats(m, 1, sub);
  real amount;
  if (s.rain_distribution == 0) {
    const real skew = s.wgn_precip_stats(m, 3, sub);
    const real z = dstn1(s.hru_rnd_prev_precip(j), v);
    real w;
    if (skew != 0.0f) {
      // Wilson-Hilferty transform of the normal deviate to a skewed one.
      const real g = skew / 6.0f;
      w = (z - g) * g + 1.0f;
      w = 2.0f * (w * w * w - 1.0f) / skew;
    } else {
      // The transform tends to the normal deviate itself as the skew goes to 0.
      w = z;
    }
    s.hru_rnd_prev_precip(j) = v;
    amount = w * s.wgn_precip_stats(m, 2, sub) + mean;
    amount *= s.wgn_precip_adj(m, sub);
  } else {
    amount = std::pow(-std::log(v), s.rain_exp_exponent) * mean * s.rain_exp_norm_factor;
  }
  if (amount < 0.1f) amount = 0.1f;  // a generated wet day has at least 0.1 mm
  s.hru_precip(j) = amount;

  if (s.rain_runoff_route_opt > 0 && s.hru_precip(j) >= 0.01f) pgenhr(s, j);
}

}  // namespace vorn
