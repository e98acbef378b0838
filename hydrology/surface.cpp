#include <cmath>

#include "hydrology/hydrology.hpp"

namespace vorn {
namespace {

// SCS runoff equation: runoff of `rain_mm` on a surface of retention parameter `retention_mm`,
// with the initial abstraction of 0.2 x retention; no runoff while the rain does not exceed it.
// `kept` is returned when the rain does not exceed the abstraction.
real scs_runoff(real rain_mm, real retention_mm, real kept) {
  const real abstraction = 0.2f * retention_mm;
  if (rain_mm - abstraction > 0.0f) {
    const real excess = rain_mm - abstraction;
    return excess * excess / (rain_mm + 0.8f * retention_mm);
  }
  return kept;
}

}  // namespace

void surface(ModelState& s) {
  const integer j = s.current_hru;

  if (s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j) >= 1) canopyint(s);
  snom(s);
  if (s.crack_flow_code == 1) crackvol(s);

  // Overland flow from upstream lands on the HRU as more water on the surface, spread evenly
  // over the hours and the rainfall steps of the day.
  const real runon = s.hru_runon(j);
  s.precip_day += runon;
  if (s.steps_per_day >= 1 && runon != 0.0f) {
    const real per_hour = runon / 24.0f;
    for (integer h = 1; h <= 24; ++h) s.cur_precip_hour(h) += per_hour;
    const real per_step = runon / static_cast<real>(s.steps_per_day);
    for (integer k = 2; k <= s.steps_per_day + 1; ++k) s.cur_precip_step(k) += per_step;
  }

  dailycn(s);
  if (s.precip_day > 0.0f) {
    volq(s);
    if (s.crack_flow_code == 1 && s.hru_surq(j) > 0.0f) crackflow(s);
  }

  surfst_h2o(s);
  if (s.precip_day > 0.01f) alph(s);
  if (s.runoff_to_channel > 0.0001f) pkq(s);
  if (s.runoff_to_channel > 0.0001f && s.peak_runoff_rate > 0.0f) {
    tran(s);
    eiusle(s);
  }
  if (s.peak_runoff_rate > 1e-6f && s.hru_surq(j) > 1e-6f) ysed(s);
  if (s.runoff_to_channel < 0.0f) s.runoff_to_channel = 0.0f;
}

void dailycn(ModelState& s) {
  const integer j = s.current_hru;
  const real soil_water = s.hru_soil_water(j);
  const real smax = s.hru_cn_smax(j);

  // Exponent of the retention curve against soil water, clipped as by expo.
  real x = s.hru_cn_shape(1, j) - s.hru_cn_shape(2, j) * soil_water;
  if (x < -20.0f) x = -20.0f;
  if (x > 20.0f) x = 20.0f;

  // Retention parameter, mm: depleted by plant ET, or read off the soil-water curve.
  real retention = 0.0f;
  if (s.cn_method >= 1) {
    retention = s.hru_cn_retention(j);
    if (retention < 3.0f) retention = 3.0f;
  } else {
    const real curve = std::exp(x);
    if (curve + soil_water > 0.001f) retention = smax * (1.0f - soil_water / (soil_water + curve));
  }

  // Frozen soil (layer 2 at or below 0 deg C) sheds more water.
  if (s.sol_temp(2, j) <= 0.0f)
    retention = smax * (1.0f - std::exp(-s.bsn_cn_frozen_coef * retention));
  if (retention < 3.0f) retention = 3.0f;

  s.hru_cn_day(j) = 25400.0f / (retention + 254.0f);
  s.hru_sw_start(j) = soil_water;
}

void volq(ModelState& s) {
  if (s.rain_runoff_route_opt == 0)
    surq_daycn(s);
  else
    surq_greenampt(s);
}

void surq_daycn(ModelState& s) {
  const integer j = s.current_hru;
  const real rain = s.precip_day;
  const real retention = 25400.0f / s.hru_cn_day(j) - 254.0f;
  s.hru_surq(j) = scs_runoff(rain, retention, s.hru_surq(j));

  // Urban land: the directly connected impervious share runs off as a surface of curve
  // number 98.
  if (s.hru_urban_method(j) >= 1) {
    const real impervious_retention = 25400.0f / 98.0f - 254.0f;
    const real impervious_runoff = scs_runoff(rain, impervious_retention, 0.0f);
    const real connected = s.urb_conn_imp_frac(s.hru_urban_type(j));
    s.hru_surq(j) = s.hru_surq(j) * (1.0f - connected) + impervious_runoff * connected;
  }
}

}  // namespace vorn
