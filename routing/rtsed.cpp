// rtsed: the day's sediment through the reach by a stream-power transport capacity, with
// channel erosion or deposition, and the downcutting of the channel on days of large flow.
#include <cmath>

#include "input/channel.hpp"
#include "routing/routing.hpp"
#include "routing/sediment_transport.hpp"

namespace vorn {

SedimentStep transport_step(ModelState& s, integer reach, real outflow, real storage,
                            real flow_rate, real flow_area, bool slow, real sed_in,
                            real sed_stored) {
  const real volume = outflow + storage;
  const real sed_in_water = sed_in + sed_stored;

  // Channel peak rate, kept for the day in the land phase's peak-rate scalar.
  const real peak_rate = s.bsn_ch_peak_rate_adj * flow_rate;
  s.peak_runoff_rate = peak_rate;
  // Peak velocity, m/s.
  real velocity = slow ? 0.01f : peak_rate / flow_area;
  if (velocity > 5.0f) velocity = 5.0f;

  // Concentrations carried in and carried at most, t/m3.
  const real conc_in = sed_in_water / volume;
  const real conc_max = s.bsn_sed_transport_coef * std::pow(velocity, s.bsn_sed_transport_exp);

  // Spare capacity erodes the channel as far as its erodibility and cover allow; a
  // shortfall settles out.
  const real net = (conc_max - conc_in) * volume;
  real degraded = 0.0f;
  real deposited = 0.0f;
  if (net > 0.0f) {
    degraded = net * s.ch_erodibility(reach) * s.ch_cover(reach);
  } else {
    deposited = -net;
  }

  SedimentStep step;
  step.stored = sed_in_water + degraded - deposited;
  // The outflow takes its share of the volume's sediment.
  step.out = outflow * step.stored / volume;
  if (step.out < 0.0f) step.out = 0.0f;
  step.stored -= step.out;
  if (step.stored < 0.0f) step.stored = 0.0f;
  return step;
}

// Deeper, as wide as its width/depth ratio makes it, and flatter.
void channel_downcut(ModelState& s, integer reach, real volume, real depth) {
  if (s.channel_degradation_code != 1) return;
  const real fall = s.ch_slope_init(reach) * s.ch_length_init(reach) * 1000.0f;
  if (!(fall > s.ch_depth(reach) - s.ch_depth_init(reach))) return;
  if (!(volume > 1400000.0f)) return;

  const real cut = depth * 358.6f * s.ch_slope(2, reach) * s.ch_erodibility(reach);
  s.ch_depth(reach) += cut;
  s.ch_width(2, reach) = s.ch_width_depth_ratio(reach) * s.ch_depth(reach);
  s.ch_slope(2, reach) -= cut / (s.ch_length(reach) * 1000.0f);
  if (s.ch_slope(2, reach) < 0.0001f) s.ch_slope(2, reach) = 0.0001f;
  ttcoef(s, reach);
}

void rtsed(ModelState& s) {
  const integer reach = s.cmd_arg1;
  const real outflow = s.rch_outflow_m3;
  const real storage = s.rch_storage(reach);
  const real depth = s.rch_flow_depth;
  const real sed_in = (1.0f - s.cmd_real_arg) * s.hyd_day(3, s.cmd_arg2);
  const real sed_stored = s.rch_sed_storage(reach);
  const real volume = outflow + storage;

  // Without outflow, depth or water nothing moves: the entering sediment settles in the
  // reach with what it held.
  if (!sediment_moves(outflow, depth, volume)) {
    s.rch_sed_storage(reach) = sed_in + sed_stored;
    s.rch_sed_out = 0.0f;
    return;
  }

  // A barely wet channel moves sediment as at 1 cm/s.
  const bool slow = !(depth >= 0.01f && s.rch_flow_area > 0.0f);
  const SedimentStep step = transport_step(s, reach, outflow, storage, s.rch_flow_rate,
                                           s.rch_flow_area, slow, sed_in, sed_stored);
  s.rch_sed_storage(reach) = step.stored;
  s.rch_sed_out = step.out;

  channel_downcut(s, reach, volume, depth);
}

}  // namespace vorn
