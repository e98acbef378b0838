// Stand-ins for the weather generator until it is built: each draws from the streams the
// generator uses and sets the values the generator sets, so that the readers' calls can be
// told apart by their effects.
#include "climate/climate.hpp"
#include "climate/random.hpp"

namespace vorn {

namespace {
real draw(ModelState& s, integer stream, integer j) {
  return aunif(s.hru_rand_seed(s.rand_stream_index(stream), j));
}
}  // namespace

void pgen(ModelState& s, integer j) {
  const real u = draw(s, 1, j);
  s.hru_precip(j) = u < 0.5f ? 0.0f : 20.0f * u;
  if (s.rain_runoff_route_opt >= 1 && s.hru_precip(j) >= 0.01f) pgenhr(s, j);
}

void pgenhr(ModelState& s, integer j) {
  const integer steps = s.steps_per_day > 0 ? s.steps_per_day : 1;
  const real share = s.hru_precip(j) / static_cast<real>(steps);
  for (integer i = 1; i <= s.steps_per_day; ++i) s.hru_precip_step(j, i) = share;
  for (integer i = 1; i <= steps; ++i) {
    const integer hour = (i - 1) * 24 / steps + 1;
    s.hru_precip_hour(j, hour) += share;
  }
}

void weatgn(ModelState& s, integer j) {
  s.hru_wgn_resid(1, j) = draw(s, 8, j) - 0.5f;
  s.hru_wgn_resid(2, j) = draw(s, 9, j) - 0.5f;
  s.hru_wgn_resid(3, j) = draw(s, 2, j) - 0.5f;
}

void tgen(ModelState& s, integer j) {
  s.hru_tmax(j) = 20.0f + 10.0f * s.hru_wgn_resid(1, j);
  s.hru_tmin(j) = 5.0f + 10.0f * s.hru_wgn_resid(2, j);
}

void clgen(ModelState& s, integer j) {
  s.hru_wet_dry_state(j) = s.hru_precip(j) >= 0.1f ? 2 : 1;
  s.hru_max_solar_rad(j) = 30.0f;
  s.hru_day_length(j) = 12.0f;
}

void slrgen(ModelState& s, integer j) { s.hru_solar_rad(j) = 15.0f + 10.0f * s.hru_wgn_resid(3, j); }

void rhgen(ModelState& s, integer j) { s.hru_rel_humidity(j) = 0.3f + 0.5f * draw(s, 7, j); }

void wndgen(ModelState& s, integer j) { s.hru_wind_speed(j) = 4.0f * draw(s, 5, j); }

}  // namespace vorn
