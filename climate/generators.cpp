// The weather generator apart from precipitation: cross-correlated temperature and radiation
// residuals, temperature, solar geometry, radiation, humidity and wind of one HRU-day from
// the monthly statistics of the HRU's subbasin.
#include <array>
#include <cmath>
#include <cstddef>

#include "climate/climate.hpp"
#include "state/weather_random.hpp"

namespace vorn {

namespace {

// Lag-one autoregression of the residuals (rows and columns: tmax, tmin, radiation).
constexpr real kResidLag[3][3] = {
    {0.567f, 0.086f, -0.002f}, {0.253f, 0.504f, -0.05f}, {-0.006f, -0.039f, 0.244f}};
// Cross-correlation of today's random part.
constexpr real kResidMix[3][3] = {
    {0.781f, 0.0f, 0.0f}, {0.328f, 0.637f, 0.0f}, {0.238f, -0.341f, 0.873f}};

// cos of the hour angle (12.5 - hour) x 0.2618 rad at the middle of each hour 1 to 24: the
// same 24 values every day, worked out once.
const std::array<real, 24>& hour_angle_cos() {
  static const std::array<real, 24> table = [] {
    std::array<real, 24> cosines{};
    for (integer hour = 1; hour <= 24; ++hour) {
      const real hour_angle = (12.5f - static_cast<real>(hour)) * 0.2618f;
      cosines[static_cast<std::size_t>(hour - 1)] = std::cos(hour_angle);
    }
    return cosines;
  }();
  return table;
}

// One normal deviate of a stream, paired with the stream's deviate of the previous day.
real next_normal(integer& seed, real& previous) {
  const real u = aunif(seed);
  const real e = dstn1(previous, u);
  previous = u;
  return e;
}

}  // namespace

void weatgn(ModelState& s, integer j) {
  real e[3];
  e[0] = next_normal(s.hru_rand_seed(s.rand_stream_index(8), j), s.hru_rnd_prev_tmax(j));
  e[1] = next_normal(s.hru_rand_seed(s.rand_stream_index(9), j), s.hru_rnd_prev_tmin(j));
  e[2] = next_normal(s.hru_rand_seed(s.rand_stream_index(2), j), s.hru_rnd_prev_solar(j));
  real resid[3];
  for (int i = 0; i < 3; ++i) {
    real mixed = 0.0f;
    real lagged = 0.0f;
    for (int k = 0; k < 3; ++k) {
      mixed += kResidMix[i][k] * e[k];
      lagged += kResidLag[i][k] * s.hru_wgn_resid_prev(k + 1, j);
    }
    resid[i] = mixed + lagged;
  }
  for (integer i = 1; i <= 3; ++i) {
    s.hru_wgn_resid(i, j) = resid[i - 1];
    s.hru_wgn_resid_prev(i, j) = resid[i - 1];
  }
}

void tgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const integer m = s.current_month;
  const real pw = s.wgn_wet_prob(3, m, sub);
  const real half_range = (s.wgn_tmax_mean(m, sub) - s.wgn_tmin_mean(m, sub)) / 2.0f;
  // The monthly mean maximum mixes wet and dry days; a dry day is warmer by half the range
  // times the wet fraction, a wet day cooler by the rest.
  real tmax_mean = s.wgn_tmax_mean(m, sub) + half_range * pw;
  if (s.hru_precip(j) > 0.0f) tmax_mean -= half_range;
  s.hru_tmax(j) = s.wgn_tmax_sd(m, sub) * s.hru_wgn_resid(1, j) + tmax_mean;
  real tmin = s.wgn_tmin_sd(m, sub) * s.hru_wgn_resid(2, j) + s.wgn_tmin_mean(m, sub);
  if (tmin > s.hru_tmax(j)) tmin = s.hru_tmax(j) - 0.2f * std::fabs(s.hru_tmax(j));
  s.hru_tmin(j) = tmin;
}

void clgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  s.hru_wet_dry_state(j) = s.hru_precip(j) >= 0.1f ? 2 : 1;

  // The declination and the distance factor depend on the day only: worked out for the
  // day's first subbasin, then shared by the others.
  SolarDay& sun = s.wth_solar_day;
  if (sun.day != s.day_of_year) {
    const real day = static_cast<real>(s.day_of_year);
    const real declination = std::asin(0.4f * std::sin((day - 82.0f) / 58.09f));
    sun.distance_factor = 1.0f + 0.033f * std::cos(day / 58.09f);
    sun.tan_declination = std::tan(declination);
    sun.sin_declination = std::sin(declination);
    sun.cos_declination = std::cos(declination);
    sun.day = s.day_of_year;
  }
  const real distance_factor = sun.distance_factor;
  const real c = -s.sub_lat_sin(sub) * sun.tan_declination / s.sub_lat_cos(sub);
  real sunset_angle;
  if (c > 1.0f)
    sunset_angle = 0.0f;  // polar night
  else if (c < -1.0f)
    sunset_angle = 3.1416f;  // midnight sun
  else
    sunset_angle = std::acos(c);
  s.hru_day_length(j) = 7.6394f * sunset_angle;

  const real ys = s.sub_lat_sin(sub) * sun.sin_declination;
  const real yc = s.sub_lat_cos(sub) * sun.cos_declination;
  s.hru_max_solar_rad(j) =
      30.0f * distance_factor * (sunset_angle * ys + yc * std::sin(sunset_angle));

  // Hourly shares of the day's radiation: the sine of the sun's elevation at each hour. Only
  // the hourly water quality of hourly routing (option 3 and above) reads them; with daily
  // routing they would be 24 stores a table's row apart for nobody.
  if (s.rain_runoff_route_opt < 3) return;
  const std::array<real, 24>& hour_cos = hour_angle_cos();
  real share[24];
  real total = 0.0f;
  for (integer hour = 1; hour <= 24; ++hour) {
    real q = ys + yc * hour_cos[static_cast<std::size_t>(hour - 1)];
    if (q <= 0.0f) q = 0.0f;
    share[hour - 1] = q;
    total += q;
  }
  if (total > 0.001f)
    for (integer hour = 1; hour <= 24; ++hour)
      s.hru_rad_hour_frac(j, hour) = share[hour - 1] / total;
}

void slrgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const integer m = s.current_month;
  const real pw = s.wgn_wet_prob(3, m, sub);
  // The monthly mean holds wet days at half the dry-day radiation.
  real mean = s.wgn_solar_mean(m, sub) / (1.0f - 0.5f * pw);
  if (s.hru_precip(j) > 0.0f) mean = 0.5f * mean;
  const real spread = s.hru_max_solar_rad(j) - mean;
  real rad = mean + s.hru_wgn_resid(3, j) * spread / 4.0f;
  if (rad <= 0.0f) rad = 0.05f * s.hru_max_solar_rad(j);
  s.hru_solar_rad(j) = rad;
}

void rhgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const integer m = s.current_month;
  const real pw = s.wgn_wet_prob(3, m, sub);
  const real tav = (s.wgn_tmax_mean(m, sub) + s.wgn_tmin_mean(m, sub)) / 2.0f;
  const real dewpoint = s.wgn_dewpoint(m, sub);
  // The month's terms are kept with their arguments by subbasin (none in a state sized
  // without them): a month asks for the same few values day after day.
  KeptHumidityTerms* kept =
      sub <= s.sub_humidity_terms.extent() ? &s.sub_humidity_terms(sub) : nullptr;
  const auto humidity_of = [](real dew, real air) { return ee(dew) / ee(air); };
  const auto exp_of = [](real x) { return std::exp(x); };
  const real monthly =
      kept != nullptr ? kept->monthly.of(dewpoint, tav, humidity_of) : humidity_of(dewpoint, tav);
  // Wet days are near saturation (0.9 on average): take them out of the monthly mean.
  const real wet_weight = 0.9f * pw;
  real mean = (monthly - wet_weight) / (1.0f - wet_weight);
  if (mean < 0.05f) mean = 0.5f * monthly;
  const bool wet = s.hru_precip(j) > 0.0f;
  if (wet) mean = 0.1f * mean + 0.9f;
  const real a = mean - 1.0f;
  const real exp_rise = kept != nullptr ? kept->exp_rise[wet].of(a, exp_of) : exp_of(a);
  const real upper = mean - a * exp_rise;
  const real exp_fall = kept != nullptr ? kept->exp_fall[wet].of(-mean, exp_of) : exp_of(-mean);
  const real lower = mean * (1.0f - exp_fall);
  s.hru_rel_humidity(j) = atri(lower, mean, upper, s.hru_rand_seed(s.rand_stream_index(7), j));
}

void wndgen(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const real u = aunif(s.hru_rand_seed(s.rand_stream_index(5), j));
  s.hru_wind_speed(j) = s.wgn_wind_mean(s.current_month, sub) * std::pow(-std::log(u), 0.3f);
}

}  // namespace vorn
