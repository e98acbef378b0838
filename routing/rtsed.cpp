// rtsed: the day's sediment through the reach by a stream-power transport capacity, with
// channel erosion or deposition, and the downcutting of the channel on days of large flow.
#include <cmath>

#include "input/channel.hpp"
#include "routing/routing.hpp"

namespace vorn {

namespace {

// What one transport step leaves: sediment stored in the reach and sediment leaving it, t.
struct SedimentStep {
  real stored = 0;
  real out = 0;
};

// One step over a volume O + S of water (m3) that carries the entering sediment E and the
// stored sediment B (t), at a mean flow rate Q (m3/s) through a flow area A (m2). The caller
// has checked that there is outflow, depth and water to carry the sediment.
SedimentStep transport_step(ModelState& s, integer reach, real outflow, real storage,
                            real flow_rate, real flow_area, real depth, real sed_in,
                            real sed_stored) {
  const real volume = outflow + storage;
  const real sed_in_water = sed_in + sed_stored;

  // Channel peak rate, kept for the day in the land phase's peak-rate scalar.
  const real peak_rate = s.bsn_ch_peak_rate_adj * flow_rate;
  s.peak_runoff_rate = peak_rate;
  // Peak velocity, m/s; a barely wet channel moves sediment as at 1 cm/s.
  real velocity = 0.01f;
  if (depth >= 0.01f && flow_area > 0.0f) velocity = peak_rate / flow_area;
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

// The channel cuts down on a day of large flow until it has deepened by the fall of the
// reach: deeper, as wide as its width/depth ratio makes it, and flatter.
void downcut(ModelState& s, integer reach, real volume, real depth) {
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

}  // namespace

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
  if (!(outflow > 0.0f) || !(depth > 0.0f) || !(volume > 0.01f)) {
    s.rch_sed_storage(reach) = sed_in + sed_stored;
    s.rch_sed_out = 0.0f;
    return;
  }

  const SedimentStep step = transport_step(s, reach, outflow, storage, s.rch_flow_rate,
                                           s.rch_flow_area, depth, sed_in, sed_stored);
  s.rch_sed_storage(reach) = step.stored;
  s.rch_sed_out = step.out;

  downcut(s, reach, volume, depth);
}

}  // namespace vorn
