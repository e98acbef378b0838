#include <cmath>

#include "hydrology/hydrology.hpp"

namespace vorn {
namespace {

// Melt factor of the day, mm/deg C/day: highest on 21 June, lowest on 21 December.
real melt_factor_of_day(const ModelState& s) {
  return (s.bsn_melt_factor_max + s.bsn_melt_factor_min) / 2.0f +
         std::sin(static_cast<real>(s.day_of_year - 81) / 58.09f) *
             (s.bsn_melt_factor_max - s.bsn_melt_factor_min) / 2.0f;
}

// Share of the area under snow for a snow water of `snow_mm`: the areal depletion curve below
// the snow water of full cover.
real snow_cover(const ModelState& s, real snow_mm) {
  if (snow_mm < s.bsn_snow_cover_max) {
    const real x = snow_mm / s.bsn_snow_cover_max;
    return x / (x + std::exp(s.bsn_snow_cover_shape1 - s.bsn_snow_cover_shape2 * x));
  }
  return 1.0f;
}

// Melt of a pack of `snow_mm` at pack temperature `pack_temp` under a maximum air temperature
// `tmax`, mm: never negative, never more than the pack.
real snow_melt(const ModelState& s, real melt_factor, real snow_mm, real pack_temp, real tmax) {
  real melt =
      melt_factor * ((pack_temp + tmax) / 2.0f - s.bsn_snowmelt_temp) * snow_cover(s, snow_mm);
  if (melt < 0.0f) melt = 0.0f;
  if (melt > snow_mm) melt = snow_mm;
  return melt;
}

// Adds `amount` spread evenly over the hours and over the rainfall steps of the day.
void spread_over_day(ModelState& s, real amount) {
  const real per_hour = amount / 24.0f;
  for (integer h = 1; h <= 24; ++h) s.cur_precip_hour(h) += per_hour;
  const real per_step = amount / static_cast<real>(s.steps_per_day);
  // Steps 1 .. steps_per_day are elements 2 .. steps_per_day + 1, as a plain run of floats
  // (the checked build checks the last element here).
  const integer steps = s.steps_per_day;
  if (steps < 1) return;
  static_cast<void>(s.cur_precip_step(steps + 1));
  real* step = &s.cur_precip_step(2);
  for (integer k = 0; k < steps; ++k) step[k] += per_step;
}

void snom_bands(ModelState& s, integer j, integer sub) {
  const real melt_factor = melt_factor_of_day(s);
  const real lag = s.bsn_snowpack_temp_lag;
  // The band precipitation comes from the climate before canopy interception; scaled by the
  // share that reached the ground, so that intercepted water is not counted again. A day
  // without precipitation carries any canopy drip through as rain.
  const real entry_precip = s.precip_day;
  const bool scaled = s.hru_precip(j) > 0.0f;
  const real scale = scaled ? entry_precip / s.hru_precip(j) : 0.0f;

  real new_snow = 0.0f;
  real precip = 0.0f;
  for (integer b = 1; b <= 10; ++b) {
    const real frac = s.sub_band_frac(b, sub);
    if (frac < 0.0f) break;
    real& pack = s.hru_band_snow(b, j);
    real& pack_temp = s.hru_band_snow_temp(b, j);
    const real band_precip = s.hru_band_precip(b, j) * scale;
    pack_temp = lag * s.hru_band_tmean(b, j) + (1.0f - lag) * pack_temp;
    if (s.hru_band_tmean(b, j) < s.bsn_snowfall_temp) {
      pack += band_precip;
      s.snowfall_day += band_precip * frac;
    } else if (s.hru_band_tmax(b, j) > s.bsn_snowmelt_temp) {
      const real melt = snow_melt(s, melt_factor, pack, pack_temp, s.hru_band_tmax(b, j));
      pack -= melt;
      s.snowmelt_day += melt * frac;
    }
    new_snow += pack * frac;
    precip += band_precip * frac;
  }
  if (!scaled) precip = entry_precip;

  s.precip_day = precip + s.snowmelt_day - s.snowfall_day;
  if (s.precip_day < 0.0f) s.precip_day = 0.0f;
  if (s.steps_per_day > 0) {
    spread_over_day(s, s.snowmelt_day - s.snowfall_day);
    for (integer h = 1; h <= 24; ++h)
      if (s.cur_precip_hour(h) < 0.0f) s.cur_precip_hour(h) = 0.0f;
    for (integer k = 2; k <= s.steps_per_day + 1; ++k)
      if (s.cur_precip_step(k) < 0.0f) s.cur_precip_step(k) = 0.0f;
  }
  s.hru_snow_water(j) = new_snow;
}

void snom_single(ModelState& s, integer j) {
  const real lag = s.bsn_snowpack_temp_lag;
  s.hru_snow_temp(j) = lag * s.hru_tmean(j) + (1.0f - lag) * s.hru_snow_temp(j);

  if (s.hru_tmean(j) <= s.bsn_snowfall_temp) {
    s.hru_snow_water(j) += s.precip_day;
    s.snowfall_day = s.precip_day;
    s.precip_day = 0.0f;
    // The 24 hours as a fixed count, cleared by plain stores rather than a call.
#pragma GCC unroll 24
    for (integer h = 1; h <= 24; ++h) s.cur_precip_hour(h) = 0.0f;
    s.cur_precip_step.fill(0.0f);
  }

  if (s.hru_snow_water(j) > 0.0f && s.hru_tmax(j) > s.bsn_snowmelt_temp) {
    const real melt =
        snow_melt(s, melt_factor_of_day(s), s.hru_snow_water(j), s.hru_snow_temp(j), s.hru_tmax(j));
    s.hru_snow_water(j) -= melt;
    s.precip_day += melt;
    s.snowmelt_day = melt;
    if (s.steps_per_day > 0) spread_over_day(s, melt);
    if (s.precip_day < 0.0f) s.precip_day = 0.0f;
  } else {
    s.snowmelt_day = 0.0f;
  }
}

}  // namespace

void snom(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);
  if (s.sub_band_elev(1, sub) > 0.0f && s.sub_band_frac(1, sub) > 0.0f)
    snom_bands(s, j, sub);
  else
    snom_single(s, j);
}

}  // namespace vorn
