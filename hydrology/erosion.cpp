// Peak runoff rate, transmission losses, rainfall erosion index and sediment yield of the
// HRU-day (alph, pkq, tran, eiusle, ysed), called by surface in that order.
#include <cmath>

#include "state/weather_random.hpp"
#include "hydrology/hydrology.hpp"

namespace vorn {

namespace {

// Lowest fraction of a day's rain that can fall in its wettest half hour: rain spread evenly
// over the 48 half hours of the day.
constexpr real kEvenHalfHourFrac = 0.02083f;

}  // namespace

void alph(ModelState& s) {
  const integer j = s.current_hru;

  // Sub-daily rain in steps of half an hour or less gives the wettest half hour directly. A
  // time step of 0 minutes or less (no steps; the basin reader stops such a run) is taken as
  // daily rain.
  const bool from_steps = s.rain_runoff_route_opt > 1 && s.step_minutes <= 30 && s.step_minutes > 0;
  if (!from_steps) {
    // Rain of the day, without snowmelt and run-on, mm.
    real rain = s.precip_day > s.snowmelt_day ? s.precip_day - s.snowmelt_day : 0.0f;
    rain = rain > s.hru_runon(j) ? rain - s.hru_runon(j) : 0.0f;
    // Upper bound of the fraction: 1 for light rain, falling for heavy rain.
    const real upper = 1.0f - expo(-125.0f / (rain + 5.0f));
    const real monthly_alpha = s.wgn_halfhr_alpha(s.current_month, s.hru_subbasin(j));
    if (s.halfhour_rain_code == 0) {
      s.rain_halfhr_frac =
          atri(kEvenHalfHourFrac, monthly_alpha, upper, s.hru_rand_seed(s.rand_stream_index(6), j));
    } else {
      s.rain_halfhr_frac = monthly_alpha;
    }
    return;
  }

  // Steps after the first of a half-hour window, and the share of snowmelt and run-on that
  // each step carries (not rain), mm.
  const integer window_extra = 30 / s.step_minutes - 1;
  const real non_rain = (s.snowmelt_day + s.hru_runon(j)) / static_cast<real>(s.steps_per_day);
  const integer last_start = s.steps_per_day + 1 - window_extra;
  for (integer p = 1; p <= last_start; ++p) {
    real window = 0.0f;
    for (integer e = p; e <= p + window_extra; ++e) {
      const real step = s.cur_precip_step(e);
      if (step > non_rain) window += step - non_rain;
    }
    if (window > s.rain_halfhr_frac) s.rain_halfhr_frac = window;
  }
  if (s.hru_precip(j) > 0.01f) {
    s.rain_halfhr_frac = s.rain_halfhr_frac / s.hru_precip(j);
    if (s.rain_halfhr_frac > 0.99f) s.rain_halfhr_frac = 0.99f;
  } else {
    s.rain_halfhr_frac = kEvenHalfHourFrac;
  }
}

void pkq(ModelState& s) {
  const integer j = s.current_hru;
  const real tconc = s.hru_tconc(j);
  // mm x km2 / h = 1000 m3 / 3600 s.
  if (!(tconc > 0.0f)) {
    // An HRU with no overland or channel flow time (Manning's n or tributary length of 0):
    // the share of the runoff within tc, divided by tc, tends to -2 ln(1 - fraction) per hour.
    const real per_hour = -2.0f * std::log(1.0f - s.rain_halfhr_frac);
    s.peak_runoff_rate =
        per_hour > 0.0f ? per_hour * s.runoff_to_channel * s.hru_area_km2(j) / 3.6f : 0.0f;
    return;
  }
  // Fraction of the day's runoff that falls within the time of concentration (hours).
  const real within_tconc = 1.0f - expo(2.0f * tconc * std::log(1.0f - s.rain_halfhr_frac));
  s.peak_runoff_rate = within_tconc * s.runoff_to_channel / tconc * s.hru_area_km2(j) / 3.6f;
}

void tran(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);
  const real conductivity = s.ch_hyd_cond(1, sub);  // mm/h
  if (conductivity <= 0.0f) return;

  const real runoff_in = s.runoff_to_channel;
  const real peak_in = s.peak_runoff_rate;
  const real m3_per_mm = s.hru_area_km2(j) * 1000.0f;                     // m3 per mm of runoff
  const real volume = s.runoff_to_channel * s.hru_area_km2(j) * 1000.0f;  // m3
  real duration = volume / (s.peak_runoff_rate * 3600.0f);  // hours
  if (duration > 24.0f) duration = 24.0f;

  real runoff_out = 0.0f;
  real peak_out = 0.0f;
  const real k = conductivity * 2.6466f * duration / volume;
  if (k < 1.0f) {
    const real bxx = -2.22f * std::log(1.0f - k);
    const real a = std::exp(-0.4905f * bxx);
    if (!(1.0f - a > 1e-20f)) {
      // A channel bed so tight that the loss equations lose their precision (k below about
      // 3e-8 in single precision): it takes nothing.
      s.tloss_day = 0.0f;
      return;
    }
    const real xx = -(bxx * s.ch_width(1, sub) * s.hru_trib_ch_length(j));
    if (xx >= -30.0f) {
      const real bx = std::exp(xx);
      const real axw = -(conductivity * 0.2258f * duration);
      const real ax = 1.0f - a > 0.01f ? (1.0f - bx) * axw / (1.0f - a) : 0.0f;
      // Volume that the channel takes up whole, m3.
      const real threshold = -ax / bx;
      if (volume > threshold) {
        runoff_out = (bx * volume + ax) / m3_per_mm;
        if (runoff_out < 0.0f) runoff_out = 0.0f;
        if (runoff_out > 0.0f) {
          peak_out = (ax - (1.0f - bx) * volume) / (duration * 3600.0f) + bx * peak_in;
          if (peak_out < 0.0f) peak_out = 0.0f;
        }
      }
    }
  }
  s.runoff_to_channel = runoff_out;
  s.peak_runoff_rate = peak_out;

  s.tloss_day = runoff_in - s.runoff_to_channel;
  if (s.tloss_day < 0.0f) {
    s.runoff_to_channel = runoff_in;
    s.tloss_day = 0.0f;
  }
  s.hru_shallow_aq(j) += s.tloss_day;
}

void eiusle(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);
  // Rain of the day, mm.
  const real rain = s.precip_day - s.snowmelt_day - s.hru_runon(j);
  if (!(rain > 0.0001f)) return;

  const real upper = 1.0f - expo(-125.0f / rain);
  const real halfhr = atri(kEvenHalfHourFrac, s.wgn_halfhr_alpha(s.current_month, sub), upper,
                           s.hru_rand_seed(s.rand_stream_index(4), j));
  const real peak_factor = -2.0f * std::log(1.0f - halfhr);
  const real i30 = 2.0f * rain * halfhr;  // largest 30-minute intensity, mm/h
  const real peak_rain_rate = peak_factor * rain;
  s.usle_ei_day = (12.1f + 8.9f * (std::log10(peak_rain_rate) - 0.4343f)) * rain * i30 / 1000.0f;
  if (s.usle_ei_day < 0.0001f) s.usle_ei_day = 0.0f;
}

void ysed(ModelState& s) {
  const integer j = s.current_hru;
  s.hru_usle_factor(j) = 0.0f;

  // ln of the minimum cover factor of the plant of the current crop slot; a slot with no
  // plant of the database is bare soil, ln 0.8, whatever the residue.
  constexpr real kBareSoilCLn = -0.2231f;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  const real c_ln =
      plant >= 1 && plant <= s.crop_usle_c_ln.extent() ? s.crop_usle_c_ln(plant) : kBareSoilCLn;
  const real residue = s.hru_surface_residue(j);  // kg/ha
  const real cover = std::exp((kBareSoilCLn - c_ln) * std::exp(-0.00115f * residue) + c_ln);
  s.hru_usle_factor(j) = cover * s.hru_musle_kpls(j);

  // MUSLE, t: runoff volume (mm) x peak rate (m3/s) x area (1000 x km2).
  real sediment =
      std::pow(s.hru_surq(j) * s.peak_runoff_rate * 1000.0f * s.hru_area_km2(j), 0.56f) *
      s.hru_usle_factor(j);
  if (sediment < 0.0f) sediment = 0.0f;

  const real snow = s.hru_snow_water(j);  // mm
  if (snow > 0.0f) {
    if (snow > 100.0f) {
      sediment = 0.0f;
    } else {
      sediment = sediment / std::exp(3.0f * snow / 25.4f);
    }
  } else if (sediment < 1e-6f) {
    sediment = 0.0f;
  }
  s.hru_sed_yield(j) = sediment;

  s.usle_soil_loss_day = s.usle_ei_day * 1.292f * s.hru_usle_factor(j) / 11.8f;
}

}  // namespace vorn
