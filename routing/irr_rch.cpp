// irr_rch: irrigation diverted from the reach cmd_arg1 to the HRUs that draw on it, taken
// from the reach's storage first, then from the day's outflow.
#include "hydrology/irrigation_source.hpp"
#include "routing/routing.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// Scales the sediment leaving the reach with the outflow that remains of q0 (m3).
void scale_sediment(ModelState& s, real q0, bool hourly) {
  if (!(q0 > 0.01f) || s.rch_outflow_m3 == q0) return;
  const real ratio = s.rch_outflow_m3 / q0;
  s.rch_sed_out *= ratio;
  if (s.rch_sed_out < 0.0f) s.rch_sed_out = 0.0f;
  if (hourly) {
    for (integer h = 1; h <= 24; ++h) s.rch_hr_sed_out(h) *= ratio;
  }
}

// Kind of application due for HRU j today: 0 none, 1 scheduled, 2 automatic (which overrides).
int irrigation_due(const ModelState& s, integer j) {
  const integer y = s.hru_rot_year(j);
  const integer slot = s.hru_irr_index(j);
  int kind = 0;
  if (s.day_of_year == s.sched_irr_day(y, slot, j)) kind = 1;
  if (heat_units_passed(s.hru_phu_frac(j), s.sched_irr_hu_frac(y, slot, j))) kind = 1;
  const integer a = s.hru_auto_irr_index(j);
  const real thresh = s.sched_auto_irr_thresh(y, a, j);
  if (thresh > 0.0f) {
    const integer trigger = s.sched_auto_irr_trigger(y, a, j);
    if (trigger == 1 && s.hru_stress_water(j) < thresh) kind = 2;
    if (trigger == 2 && s.hru_soil_fc(j) - s.hru_soil_water(j) > thresh) kind = 2;
  }
  return kind;
}

}  // namespace

void irr_rch(ModelState& s) {
  const integer r = s.cmd_arg1;
  const bool hourly = s.rain_runoff_route_opt >= 3;
  const real q0 = s.rch_outflow_m3;

  // run_pass lists the users of every source before the first day; a state driven day by
  // day without it gets its lists here, once.
  if (s.rch_irr_first.extent() == 0) irrigation_draws(s);
  // The HRUs drawing on reach r, in HRU order (listed once by irrigation_draws): each
  // diverts from what the ones before it left.
  for (integer k = s.rch_irr_first(r); k < s.rch_irr_first(r + 1); ++k) {
    const integer j = s.rch_irr_hrus(k);
    const int kind = irrigation_due(s, j);
    if (kind == 0) continue;
    // A minimum flow whose day's volume lies beyond single precision (the reader takes any
    // flow of 0 or more) is beyond any outflow: nothing is diverted.
    if (!(static_cast<double>(s.hru_irr_min_flow(j)) * 86400.0 < s.rch_outflow_m3)) continue;
    const real min_flow_m3 = s.hru_irr_min_flow(j) * 86400.0f;
    if (!(min_flow_m3 < s.rch_outflow_m3)) continue;

    // Depth to divert, mm over the HRU (c m3 per mm).
    const real c = s.hru_area_ha(j) * 10.0f;
    const real max_div = s.hru_irr_max_div(j);
    const real largest = max_div >= 0.0f ? max_div : -max_div * 10000.0f / c;
    const real in_reach = s.rch_outflow_m3 + s.rch_storage(r);
    real depth = (in_reach - min_flow_m3) * s.hru_irr_flow_frac(j) / c;
    // A negative minimum flow must not divert more than the reach holds.
    if (depth > in_reach / c) depth = in_reach / c;
    if (depth > largest) depth = largest;
    const integer slot = s.hru_irr_index(j);
    if (kind == 1) {
      real scheduled = s.sched_irr_amount(s.hru_rot_year(j), slot, j);
      if (scheduled < 1e-6f) scheduled = s.hru_soil_fc(j);
      if (depth > scheduled) depth = scheduled;
    } else if (depth > s.hru_soil_fc(j)) {
      depth = s.hru_soil_fc(j);
    }
    if (!(depth > 0.0f)) continue;

    // A pothole holds the whole depth; the soil takes up only what fits below field capacity,
    // and only that leaves the reach.
    const bool pothole = s.hru_pothole_hru(j) == j;
    const real volume = pothole ? depth * c : c * irrigate_today(s, j, depth);

    // From the storage first, the rest from the day's outflow, none beyond what it holds.
    real from_storage = volume;
    real from_outflow = 0.0f;
    if (volume > s.rch_storage(r)) {
      from_storage = s.rch_storage(r);
      from_outflow = volume - s.rch_storage(r);
      if (from_outflow > s.rch_outflow_m3) from_outflow = s.rch_outflow_m3;
    }
    s.rch_storage(r) -= from_storage;
    // Each hour keeps hour x (Q - V) / Q of the outflow Q for the part V the outflow gave, so
    // that the hours still add up to the day; water from the storage leaves the hours alone.
    if (hourly && from_outflow > 0.0f) {
      const real keep = (s.rch_outflow_m3 - from_outflow) / s.rch_outflow_m3;
      for (integer h = 1; h <= 24; ++h) {
        const real hour = s.rch_hr_outflow(h) * keep;
        s.rch_hr_outflow(h) = hour > 0.0f ? hour : 0.0f;
      }
    }
    s.rch_outflow_m3 -= from_outflow;
    if (s.rch_outflow_m3 < 0.0f) s.rch_outflow_m3 = 0.0f;
    const real given = from_storage + from_outflow;
    s.rch_irr_withdrawn += given;
    // The pothole receives what the reach gave, never more.
    if (pothole) s.pot_volume(j) += given;

    if (kind == 1) s.hru_irr_index(j) = slot + 1;
  }

  scale_sediment(s, q0, hourly);
}

}  // namespace vorn
