// rtmusk: daily Muskingum routing of a reach. Depth, losses and the remainder rule are those
// of the variable-storage method; only the outflow differs.
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

void rtmusk(ModelState& s) {
  const integer r = s.cmd_arg1;
  const real inflow = (1.0f - s.cmd_real_arg) * s.hyd_day(2, s.cmd_arg2);
  const real volume = inflow + s.rch_storage(r);
  const real rate = volume / 86400.0f;

  const real perimeter = daily_flow_section(s, r, volume, rate);

  // Coefficients for a step of 24 h; K (h) weights the storage time constants at bankfull
  // and at a tenth of bankfull depth.
  constexpr real step_h = 24.0f;
  const real k = s.bsn_msk_co1 * s.ch_geom_table(10, r) + s.bsn_msk_co2 * s.ch_geom_table(13, r);
  const real x = s.bsn_msk_x;
  const real denominator = 2.0f * k * (1.0f - x) + step_h;
  const real c1 = (step_h - 2.0f * k * x) / denominator;
  const real c2 = (step_h + 2.0f * k * x) / denominator;
  const real c3 = (2.0f * k * (1.0f - x) - step_h) / denominator;
  const real c4 = s.ch_geom_table(5, r) * s.ch_length(r) * step_h / denominator;

  // On the first day of the simulation the reach's storage stands in for yesterday's inflow
  // and outflow.
  real outflow = 0.0f;
  if (s.year_index == 1 && s.sim_day == s.year_first_day) {
    const real stored = s.rch_storage(r);
    outflow = c1 * inflow + c2 * stored + c3 * stored + c4;
  } else {
    outflow = c1 * inflow + c2 * s.rch_musk_prev_in(r) + c3 * s.rch_musk_prev_out(r);
  }
  if (outflow < 0.0f) outflow = 0.0f;
  s.rch_outflow_m3 = outflow;

  s.rch_musk_prev_in(r) = inflow;
  s.rch_musk_prev_out(r) = outflow;

  // Not limited by the water held: a release beyond it leaves a negative storage, which the
  // loss split and the remainder rule take back from the outflow.
  s.rch_storage(r) = inflow + s.rch_storage(r) - s.rch_outflow_m3;

  if (rate > 0.0f) {
    s.rch_velocity(r) = rate / s.rch_flow_area;
    s.rch_travel_time = s.ch_length(r) * 1000.0f / (s.rch_velocity(r) * 3600.0f);
    daily_reach_losses(s, r, perimeter);
  } else {
    s.rch_outflow_m3 = 0.0f;
    s.rch_flow_rate = 0.0f;
  }

  release_small_remainder(s, r);
}

}  // namespace vorn
