#include <cmath>

#include "state/weather_random.hpp"
#include "hydrology/hydrology.hpp"

namespace vorn {

namespace {

// Penman-Monteith evaporation, mm, from net radiation rn (MJ/m2), the aerodynamic and canopy
// resistances rv and rc (s/m) and the day's common terms; 0 when negative.
real penman_monteith(real dlt, real rn, real gma, real fvpd, real vpd, real rv, real rc,
                     real xl) {
  const real evaporation = (dlt * rn + gma * fvpd * vpd / rv) / (xl * (dlt + gma * (1.0f + rc / rv)));
  return evaporation < 0.0f ? 0.0f : evaporation;
}

// The wind profile terms of a canopy height_m (m) high: the height zz (cm) of the wind
// above the canopy, its wind factor, and the product of the logarithms of rv.
KeptCanopyTerms canopy_terms(real height_m) {
  KeptCanopyTerms terms;
  terms.height = height_m;
  real zz = 170.0f;
  terms.wind_factor = 1.0f;
  if (height_m > 1.0f) {
    zz = 100.0f * height_m + 100.0f;
    terms.wind_factor = std::pow(zz / 170.0f, 0.2f);
  }
  const real chz = height_m < 0.01f ? 1.0f : 100.0f * height_m;
  const real zom = chz <= 200.0f ? 0.123f * chz : 0.058f * std::pow(chz, 1.19f);
  const real zov = 0.1f * zom;
  const real displacement = 0.667f * chz;
  terms.log_product = std::log((zz - displacement) / zov) * std::log((zz - displacement) / zom);
  return terms;
}

// The wind profile terms of HRU j, kept while its canopy height stays height_m: the
// powers and logarithms are the height's alone, and a grown canopy keeps its height. A
// growing canopy takes the terms of the last height worked out for any HRU when that is its
// own: HRUs of one subbasin with the same crop and dates grow alike, day by day.
KeptCanopyTerms kept_canopy_terms(ModelState& s, integer j, real height_m) {
  if (j > s.hru_canopy_terms.extent()) return canopy_terms(height_m);
  KeptCanopyTerms& kept = s.hru_canopy_terms(j);
  if (!(kept.height == height_m)) {
    KeptCanopyTerms& last = s.et_last_canopy_terms;
    if (!(last.height == height_m)) last = canopy_terms(height_m);
    kept = last;
  }
  return kept;
}

// Maximum transpiration of the growing plant under Penman-Monteith, mm: the plant's own
// roughness, wind profile and stomatal conductance, with the CO2 effect on the conductance.
real max_transpiration(ModelState& s, integer j, integer sub, real dlt, real rn, real gma,
                       real fvpd, real xl) {
  const real height_m = s.hru_canopy_height(j);
  // The wind (m/s) at the height of the measurement above the canopy.
  const KeptCanopyTerms terms = kept_canopy_terms(s, j, height_m);
  real wind = s.hru_wind_speed(j);
  if (height_m > 1.0f) wind = s.hru_wind_speed(j) * terms.wind_factor;
  const real rv = terms.log_product / (0.1681f * wind);

  // Stomatal conductance falls with the vapour pressure deficit above 1 kPa.
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  const real excess_vpd = s.vapour_pressure_deficit - 1.0f;
  real factor = 1.0f;
  if (excess_vpd > 0.0f) {
    factor = 1.0f - excess_vpd * s.crop_cond_vpd_slope(plant);
    if (factor < 0.1f) factor = 0.1f;
  }
  const real conductance = factor * s.crop_max_stomatal_cond(plant);
  // A plant that has no stomatal conductance, or whose stomata the CO2 closes, does not
  // transpire (infinite canopy resistance).
  const real co2_factor = 1.4f - 0.4f * s.sub_co2(sub) / 330.0f;
  if (conductance <= 0.0f || co2_factor <= 0.0f) return 0.0f;
  real rc = 1.0f / conductance;
  rc = rc / (0.5f * (s.hru_lai(j) + 0.01f) * co2_factor);

  return penman_monteith(dlt, rn, gma, fvpd, s.vapour_pressure_deficit, rv, rc, xl);
}

// The air's terms of the day in `kept`, recomputed when the temperature, the elevation or the
// humidity differs from the kept ones (which voids the long-wave terms too).
const KeptAirTerms& air_terms(KeptAirTerms& kept, real tmean, real elevation, real humidity) {
  if (kept.tmean == tmean && kept.elevation == elevation && kept.humidity == humidity)
    return kept;
  kept.tmean = tmean;
  kept.elevation = elevation;
  kept.humidity = humidity;
  // Air pressure at the subbasin's elevation, kPa.
  const real pb = 101.3f - elevation * (0.01152f - 5.44e-7f * elevation);
  // Latent heat of vaporisation, MJ/kg.
  kept.latent_heat = 2.501f - 0.002361f * tmean;
  // Psychrometric constant, kPa/deg C.
  kept.psychrometric = 0.001013f * pb / (0.622f * kept.latent_heat);
  kept.sat_vapour = ee(tmean);
  kept.vapour = kept.sat_vapour * humidity;
  // Slope of the saturation vapour pressure curve, kPa/deg C.
  kept.slope = 4098.0f * kept.sat_vapour / ((tmean + 237.3f) * (tmean + 237.3f));
  kept.solar = KeptAirTerms::kNone;
  kept.max_solar = KeptAirTerms::kNone;
  return kept;
}

// Net long-wave radiation, MJ/m2, of the air in `kept` under `solar` of a clear-sky
// `max_solar` (MJ/m2), kept while the air and both radiations stay.
real long_wave(KeptAirTerms& kept, real solar, real max_solar) {
  if (kept.solar == solar && kept.max_solar == max_solar) return kept.long_wave;
  kept.solar = solar;
  kept.max_solar = max_solar;
  const real tk = kept.tmean + 273.15f;
  const real rbo = -(0.34f - 0.139f * std::sqrt(kept.vapour));
  // Cloud factor from the share of the clear-sky radiation received; in polar night
  // there is no clear-sky radiation, and the sky counts as overcast.
  const real rto = max_solar > 0.0f ? 0.9f * solar / max_solar + 0.1f : 0.1f;
  kept.long_wave = rbo * rto * 4.9e-9f * (tk * tk * tk * tk);
  return kept.long_wave;
}

}  // namespace

void etpot(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);
  const real tmean = s.hru_tmean(j);
  const real elevation = s.sub_elevation(sub);

  KeptAirTerms& kept = s.et_air_terms;
  const KeptAirTerms& air = air_terms(kept, tmean, elevation, s.hru_rel_humidity(j));
  const real xl = air.latent_heat;
  const real gma = air.psychrometric;
  s.vapour_pressure_deficit = air.sat_vapour - air.vapour;
  const real dlt = air.slope;

  switch (s.pet_method) {
    case 0:
    case 1: {
      const real solar = s.hru_solar_rad(j);
      // Reference short-wave: grass albedo 0.23, or 0.8 under snow.
      const real rs = s.hru_snow_water(j) <= 0.5f ? solar * 0.77f : solar * 0.2f;
      const real rout = long_wave(kept, solar, s.hru_max_solar_rad(j));
      const real rn0 = rs + rout;

      if (s.pet_method == 0) {
        // Priestley-Taylor.
        const real pet = 1.28f * (dlt / (dlt + gma)) * rn0 / xl;
        s.pet_day = pet < 0.0f ? 0.0f : pet;
        return;
      }

      // Penman-Monteith for the reference crop, its canopy resistance raised by CO2.
      const real rn = solar * (1.0f - s.albedo_day) + rout;
      const real fvpd = 1710.0f - 6.85f * tmean;
      if (s.hru_wind_speed(j) < 0.01f) s.hru_wind_speed(j) = 0.01f;
      const real rv = 114.0f / s.hru_wind_speed(j);
      // The conductance falls linearly with CO2 and reaches 0 at 1155 ppmv: from there on the
      // canopy resistance is infinite and the reference crop evaporates nothing.
      const real co2_factor = 1.4f - 0.4f * s.sub_co2(sub) / 330.0f;
      if (co2_factor > 0.0f) {
        const real rc = 49.0f / co2_factor;
        s.pet_day = penman_monteith(dlt, rn0, gma, fvpd, s.vapour_pressure_deficit, rv, rc, xl);
      } else {
        s.pet_day = 0.0f;
      }

      if (s.hru_plant_growing(j) <= 0) {
        s.transp_max_day = 0.0f;
        return;
      }
      real transp = max_transpiration(s, j, sub, dlt, rn, gma, fvpd, xl);
      if (transp > s.pet_day) transp = s.pet_day;
      s.transp_max_day = transp;
      return;
    }
    case 2: {
      // Hargreaves, from the extraterrestrial radiation (clear-sky maximum x 37.59 / 30).
      const real tmax = s.hru_tmax(j);
      const real tmin = s.hru_tmin(j);
      if (tmax > tmin) {
        const real pet = s.sub_hargreaves_coef(sub) * (s.hru_max_solar_rad(j) * 37.59f / 30.0f) /
                         xl * (tmean + 17.8f) * std::sqrt(tmax - tmin);
        s.pet_day = pet < 0.0f ? 0.0f : pet;
      } else {
        s.pet_day = 0.0f;
      }
      return;
    }
    case 3:
      s.pet_day = s.pet_measured;
      return;
    default:
      return;
  }
}

}  // namespace vorn
