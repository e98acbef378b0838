// The day's weather of every HRU: measured values from the weather files, generated values
// drawn once per subbasin and shared by its HRUs, then input perturbations, the subbasins'
// climate-change adjustments and elevation bands.
#include <algorithm>
#include <vector>

#include "climate/climate.hpp"
#include "input/pinuesamp.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

namespace {

// Generates the variables whose source is the generator for HRU j.
void generate(ModelState& s, integer j) {
  if (s.precip_source == 2) pgen(s, j);
  if (s.temp_source == 2) {
    weatgn(s, j);
    tgen(s, j);
  }
  if (s.solar_source == 2) {
    clgen(s, j);
    slrgen(s, j);
  }
  if (s.humidity_source == 2) rhgen(s, j);
  if (s.pet_method == 1 && s.wind_source == 2) wndgen(s, j);
}

// Copies the generated values of the subbasin's first HRU `from` to HRU j.
void copy_generated(ModelState& s, integer from, integer j) {
  if (s.temp_source == 2) {
    s.hru_tmax(j) = s.hru_tmax(from);
    s.hru_tmin(j) = s.hru_tmin(from);
  }
  if (s.precip_source == 2) {
    s.hru_precip(j) = s.hru_precip(from);
    if (s.rain_runoff_route_opt >= 1) {
      for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = s.hru_precip_hour(from, h);
      for (integer k = 1; k <= s.steps_per_day; ++k)
        s.hru_precip_step(j, k) = s.hru_precip_step(from, k);
    }
  }
  if (s.humidity_source == 2) s.hru_rel_humidity(j) = s.hru_rel_humidity(from);
  if (s.solar_source == 2) {
    s.hru_solar_rad(j) = s.hru_solar_rad(from);
    s.hru_max_solar_rad(j) = s.hru_max_solar_rad(from);
    s.hru_day_length(j) = s.hru_day_length(from);
    s.hru_wet_dry_state(j) = s.hru_wet_dry_state(from);
    // The hourly shares of the radiation serve hourly routing only.
    if (s.rain_runoff_route_opt >= 3)
      for (integer h = 1; h <= 24; ++h) s.hru_rad_hour_frac(j, h) = s.hru_rad_hour_frac(from, h);
  }
  if (s.wind_source == 2) s.hru_wind_speed(j) = s.hru_wind_speed(from);
}

// The HRUs' hour and step rain exist with sub-daily rain only. With daily rain (option 0) the
// generator, the gauge readers and the copies between HRUs never set them, so they stay 0 and
// scaling or shifting them would change nothing; nobody reads them then either.
bool has_subdaily_rain(const ModelState& s) {
  return s.rain_runoff_route_opt >= 1 && s.steps_per_day >= 1;
}

// Multiplies the HRU's rain of the day, its steps and hours by factor; nothing negative.
void scale_precip(ModelState& s, integer j, real factor) {
  // A cut of more than all the rain leaves none; its product with a day's rain could pass
  // the float range before the floor at zero.
  if (factor < 0.0f) factor = 0.0f;
  if (factor == 1.0f) {
    // No change for the month (the usual case): v * 1.0f is v exactly, so only the floor at
    // zero is left to do, and it writes nothing unless a value is negative.
    auto floor_at_zero = [](real& v) {
      if (v < 0.0f) v = 0.0f;
    };
    floor_at_zero(s.hru_precip(j));
    if (has_subdaily_rain(s)) {
      for (integer k = 1; k <= s.steps_per_day; ++k) floor_at_zero(s.hru_precip_step(j, k));
      for (integer h = 1; h <= 24; ++h) floor_at_zero(s.hru_precip_hour(j, h));
    }
    return;
  }
  auto scaled = [factor](real v) {
    const real r = v * factor;
    return r < 0.0f ? 0.0f : r;
  };
  s.hru_precip(j) = scaled(s.hru_precip(j));
  if (has_subdaily_rain(s)) {
    for (integer k = 1; k <= s.steps_per_day; ++k)
      s.hru_precip_step(j, k) = scaled(s.hru_precip_step(j, k));
    for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = scaled(s.hru_precip_hour(j, h));
  }
}

real clamp_humidity(real rh) {
  if (rh < 0.01f) return 0.01f;
  if (rh > 0.99f) return 0.99f;
  return rh;
}

void perturb(ModelState& s, integer j) {
  pinuesamp(s, s.cal_pert_factor, s.cal_pert_mode(1));
  const real f_precip = static_cast<real>(s.cal_pert_factor);
  scale_precip(s, j,
               1.0f + (f_precip * s.hru_pert_precip(j, 2) + s.hru_pert_precip(j, 1)) / 100.0f);

  pinuesamp(s, s.cal_pert_factor, s.cal_pert_mode(2));
  const real dt =
      static_cast<real>(s.cal_pert_factor) * s.hru_pert_temp(j, 2) + s.hru_pert_temp(j, 1);
  s.hru_tmax(j) += dt;
  s.hru_tmin(j) += dt;
  s.hru_tmean(j) += dt;

  pinuesamp(s, s.cal_pert_factor, s.cal_pert_mode(3));
  s.hru_solar_rad(j) +=
      static_cast<real>(s.cal_pert_factor) * s.hru_pert_solar(j, 2) + s.hru_pert_solar(j, 1);
  if (s.hru_solar_rad(j) < 0.0f) s.hru_solar_rad(j) = 0.0f;

  pinuesamp(s, s.cal_pert_factor, s.cal_pert_mode(4));
  s.hru_rel_humidity(j) = clamp_humidity(s.hru_rel_humidity(j) +
                                         static_cast<real>(s.cal_pert_factor) *
                                             s.hru_pert_humidity(j, 2) +
                                         s.hru_pert_humidity(j, 1));
}

// A subbasin's climate change of the month: rain factor, added temperature (deg C),
// radiation (MJ/m2) and relative humidity.
struct ClimateChange {
  real precip_factor, temp_add, rad_add, humid_add;
};

ClimateChange climate_change_of(const ModelState& s, integer sub) {
  const integer m = s.current_month;
  return {1.0f + s.sub_cc_precip_pct(sub, m) / 100.0f, s.sub_cc_temp_add(sub, m),
          s.sub_cc_rad_add(sub, m), s.sub_cc_humid_add(sub, m)};
}

void climate_change(ModelState& s, integer j, const ClimateChange& cc) {
  scale_precip(s, j, cc.precip_factor);
  const real dt = cc.temp_add;
  s.hru_tmax(j) += dt;
  s.hru_tmin(j) += dt;
  s.hru_tmean(j) += dt;
  s.hru_solar_rad(j) += cc.rad_add;
  if (s.hru_solar_rad(j) < 0.0f) s.hru_solar_rad(j) = 0.0f;
  s.hru_rel_humidity(j) = clamp_humidity(s.hru_rel_humidity(j) + cc.humid_add);
}

// Band temperatures and rain from the lapse rates; the HRU's values become the bands'
// area-weighted sums (fractions taken as given, not normalised). Every band up to the first
// negative fraction is written, all that snowmelt and sublimation read of the day.
void elevation_bands(ModelState& s, integer j) {
  const integer sub = s.hru_subbasin(j);
  const real temp_ref = s.temp_source == 1
                            ? static_cast<real>(s.temp_gauge_elev(s.sub_temp_gauge(sub)))
                            : s.wgn_elevation(sub);
  const real precip_ref = s.precip_source == 1
                              ? static_cast<real>(s.precip_gauge_elev(s.sub_precip_gauge(sub)))
                              : s.wgn_elevation(sub);
  const real precip = s.hru_precip(j);
  integer bands = 0;
  real precip_shift = 0.0f;
  for (integer b = 1; b <= 10 && s.sub_band_frac(b, sub) >= 0.0f; ++b) {
    bands = b;
    const real dt = (s.sub_band_elev(b, sub) - temp_ref) * s.sub_temp_lapse(sub) / 1000.0f;
    const real dp = (s.sub_band_elev(b, sub) - precip_ref) * s.sub_precip_lapse(sub) / 1000.0f;
    s.hru_band_tmean(b, j) = s.hru_tmean(j) + dt;
    s.hru_band_tmax(b, j) = s.hru_tmax(j) + dt;
    s.hru_band_tmin(b, j) = s.hru_tmin(j) + dt;
    // A day without rain leaves every band dry.
    real band_precip = 0.0f;
    if (precip > 0.01f) {
      band_precip = precip + dp;
      if (band_precip < 0.0f) band_precip = 0.0f;
    }
    s.hru_band_precip(b, j) = band_precip;
    precip_shift += dp * s.sub_band_frac(b, sub);
  }
  const real step_ratio = precip < 0.01f ? 0.0f : precip_shift / precip;

  real tmean = 0.0f, tmax = 0.0f, tmin = 0.0f, band_sum = 0.0f;
  for (integer b = 1; b <= bands; ++b) {
    const real frac = s.sub_band_frac(b, sub);
    tmean += s.hru_band_tmean(b, j) * frac;
    tmax += s.hru_band_tmax(b, j) * frac;
    tmin += s.hru_band_tmin(b, j) * frac;
    band_sum += s.hru_band_precip(b, j) * frac;
  }
  s.hru_tmean(j) = tmean;
  s.hru_tmax(j) = tmax;
  s.hru_tmin(j) = tmin;
  s.hru_precip(j) = band_sum;

  if (has_subdaily_rain(s)) {
    auto shifted = [step_ratio](real v) {
      if (v <= 0.01f) return v;
      const real r = v * (1.0f + step_ratio);
      return r < 0.0f ? 0.0f : r;
    };
    for (integer k = 1; k <= s.steps_per_day; ++k)
      s.hru_precip_step(j, k) = shifted(s.hru_precip_step(j, k));
    for (integer h = 1; h <= 24; ++h) s.hru_precip_hour(j, h) = shifted(s.hru_precip_hour(j, h));
  }
}

// The day's mean temperature and, where it follows the rain, the wet/dry state of HRU j.
void after_generation(ModelState& s, integer j, bool wet_dry_from_rain) {
  s.hru_tmean(j) = (s.hru_tmax(j) + s.hru_tmin(j)) / 2.0f;
  if (wet_dry_from_rain) s.hru_wet_dry_state(j) = s.hru_precip(j) >= 0.1f ? 2 : 1;
}

// Perturbations, climate change and bands of HRUs first to last, which share subbasin sub.
void finish_group(ModelState& s, integer first, integer last, integer sub) {
  if (s.cal_method == 9)
    for (integer j = first; j <= last; ++j) perturb(s, j);
  const ClimateChange cc = climate_change_of(s, sub);
  const bool with_area = s.sub_band_frac(1, sub) > 0.0f;
  const bool bands = s.sub_band_elev(1, sub) > 0.0f && with_area;
  for (integer j = first; j <= last; ++j) {
    climate_change(s, j, cc);
    if (bands) {
      elevation_bands(s, j);
    } else if (with_area) {
      // Bands with area but no elevation get no weather; sublimation still looks at their
      // temperatures, and finds none above freezing.
      for (integer b = 1; b <= 10; ++b) s.hru_band_tmean(b, j) = 0.0f;
    }
  }
}

}  // namespace

void clicon(ModelState& s) {
  // Measured variables.
  if (s.precip_source == 1) pmeas(s);
  if (s.temp_source == 1) tmeas(s);
  // With measured radiation the reader sets the wet/dry state before any generated rain
  // exists (always dry); when rain is generated, the chain keeps yesterday's state for the
  // rain generator and then follows each HRU's generated rain.
  const bool wet_dry_from_rain = s.solar_source == 1 && s.precip_source == 2;
  if (s.solar_source == 1) {
    std::vector<integer>& before = s.wth_wet_dry_before;
    const auto hrus = static_cast<std::size_t>(std::max(s.hru_count, integer{0}));
    if (wet_dry_from_rain) {
      if (before.size() < hrus) before.resize(hrus);
      for (integer j = 1; j <= s.hru_count; ++j)
        before[static_cast<std::size_t>(j - 1)] = s.hru_wet_dry_state(j);
    }
    smeas(s);
    if (wet_dry_from_rain)
      for (integer j = 1; j <= s.hru_count; ++j)
        s.hru_wet_dry_state(j) = before[static_cast<std::size_t>(j - 1)];
  }
  if (s.humidity_source == 1) hmeas(s);
  if (s.wind_source == 1 && s.pet_method == 1) wmeas(s);

  if (s.pet_method == 3) read_pet_measured(s);

  // Generated variables: the first HRU of a subbasin draws, the following HRUs of the same
  // subbasin (numbered consecutively) take its values. Each such group is then finished
  // (perturbations, climate change, bands) while its values are at hand: those steps touch
  // the group's own HRUs alone, after the last copy from its first HRU.
  const integer hru_count = s.hru_count;
  for (integer j = 1; j <= hru_count;) {
    const integer first = j;
    const integer sub = s.hru_subbasin(j);
    place_store(s.phase_unit, sub);
    generate(s, j);
    after_generation(s, j, wet_dry_from_rain);
    ++j;
    if (sub != 0) {
      for (; j <= hru_count && s.hru_subbasin(j) == sub; ++j) {
        copy_generated(s, first, j);
        after_generation(s, j, wet_dry_from_rain);
      }
    }
    finish_group(s, first, j - 1, sub);
  }
}

}  // namespace vorn
