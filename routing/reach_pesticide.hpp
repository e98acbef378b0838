#pragma once
// One step (a day, or an hour) of the routed pesticide in a reach: the water column and the
// active bed layer under it, shared by the daily and the hourly pesticide routing.
#include "state/model_state.hpp"

namespace vorn {

// What the step is given: the water that entered and the water held at its start (m3), the
// dissolved and sorbed pesticide that entered (mg), the flow depth (m), the water and sediment
// (t) that leave in the step, the step's length in seconds and the number of steps per day.
struct PesticideStep {
  real water_in;
  real held_start;
  real dissolved_in;
  real sorbed_in;
  real depth;
  real outflow_m3;
  real sed_out;
  real seconds;
  real per_day;
};

// The seven process amounts of a step, mg; diffused is positive from the bed to the water.
struct PesticideProcesses {
  real reacted = 0, volat = 0, settled = 0, resusp = 0, diffused = 0, buried = 0, bed_reacted = 0;
};

// What the step leaves for the outflow: the dissolved and sorbed fractions of the water
// column and whether the water flowed (else the water column went to the bed).
struct PesticideOutcome {
  real fd = 1.0f;
  real fp = 0.0f;
  bool flowing = false;
  bool any = false;
};

// Volume of the active bed layer of reach r, m3.
inline real pesticide_bed_volume(const ModelState& s, integer r) {
  return s.ch_width(2, r) * s.ch_length(r) * 1000.0f * s.ch_pst_bed_depth(r);
}

// Runs one step on reach r with bed volume vb: updates rch_pst_conc(r) and rch_pst_bed_conc(r)
// and adds the step's process amounts to `p`.
inline PesticideOutcome pesticide_step(ModelState& s, integer r, real vb, const PesticideStep& in,
                                       PesticideProcesses& p) {
  PesticideOutcome out;
  const real kd = s.ch_pst_partition(r);
  const real per = in.per_day;
  real d = in.depth;
  if (d < 0.1f) d = 0.1f;
  const real water = in.water_in + in.held_start;

  real mw = in.held_start * s.rch_pst_conc(r) + in.dissolved_in + in.sorbed_in;
  real mb = vb * s.rch_pst_bed_conc(r);
  if (mw + mb < 1e-6f) {
    s.rch_pst_conc(r) = 0.0f;
    s.rch_pst_bed_conc(r) = 0.0f;
    return out;
  }
  out.any = true;

  if (in.outflow_m3 / in.seconds > 0.01f) {
    out.flowing = true;
    // Suspended sediment of the outflow, g/m3.
    const real sc = in.sed_out / in.outflow_m3 * 1e6f;
    if (in.dissolved_in + in.sorbed_in > 1e-6f) {
      out.fd = 1.0f / (1.0f + sc * kd);
      out.fp = 1.0f - out.fd;
    }
    const real fd = out.fd;
    const real fp = out.fp;
    // Dissolved fraction of the bed: porosity 0.5, solids 1.3e6 g/m3.
    const real fdb = 1.0f / (0.5f + 1.3e6f * kd);

    // Reaction in the water: never more than the water column holds.
    real reacted = mw * s.ch_pst_react_rate(r) / per;
    if (reacted > mw) reacted = mw;
    mw -= reacted;
    p.reacted += reacted;

    real volat = fd * s.ch_pst_volat_coef(r) * mw / (d * per);
    if (volat > mw) volat = mw;
    mw -= volat;
    p.volat += volat;

    real settled = fp * s.ch_pst_settle_vel(r) * mw / (d * per);
    if (settled > mw) settled = mw;
    mw -= settled;
    mb += settled;
    p.settled += settled;

    real resusp = mb * s.ch_pst_resusp_vel(r) / (d * per);
    if (resusp > mb) resusp = mb;
    mb -= resusp;
    mw += resusp;
    p.resusp += resusp;

    real diffused = (fdb * mb - fd * mw) * s.ch_pst_mix_vel(r) / (d * per);
    if (diffused > 0.0f) {
      if (diffused > mb) diffused = mb;
    } else if (-diffused > mw) {
      diffused = -mw;
    }
    mb -= diffused;
    mw += diffused;
    p.diffused += diffused;

    real buried = mb * s.ch_pst_burial_vel(r) / (s.ch_pst_bed_depth(r) * per);
    if (buried > mb) buried = mb;
    mb -= buried;
    p.buried += buried;

    // Dissolved pesticide beyond the water's solubility precipitates to the bed. A negative
    // solubility dissolves nothing, as in the soil: the excess is never more than is dissolved.
    const real soluble = s.bsn_routed_pst_sol > 0.0f ? water * s.bsn_routed_pst_sol : 0.0f;
    if (fd * mw > soluble) {
      const real excess = fd * mw - soluble;
      mw -= excess;
      mb += excess;
    }
  } else {
    // Standing water: the whole water column settles to the bed.
    mb += mw;
    mw = 0.0f;
  }

  real bed_reacted = mb * s.ch_pst_bed_react_rate(r) / per;
  if (bed_reacted > mb) bed_reacted = mb;
  mb -= bed_reacted;
  p.bed_reacted += bed_reacted;

  if (water > 1e-6f) {
    s.rch_pst_conc(r) = mw / water;
  } else {
    s.rch_pst_conc(r) = 0.0f;
    mb += mw;
  }
  s.rch_pst_bed_conc(r) = mb / vb;
  return out;
}

}  // namespace vorn
