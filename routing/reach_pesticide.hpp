#pragma once
// One step (a day, or an hour) of the routed pesticide in a reach: the water column and the
// active bed layer under it, shared by the daily and the hourly pesticide routing.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "state/model_state.hpp"

namespace vorn {

// Products, quotients and sums of the pesticide balance, formed in single precision, left to
// right, while every step stays below half the range of a real: a reach fed by loads at their
// bounds, hour after hour, gathers more than 1e33 mg in its bed, and a bed layer of a narrow,
// short reach a few micrometres deep holds a fraction of a m3, so that a mass times a velocity,
// or a mass over the bed volume, passes that range although the transfer, capped by its store,
// does not. There the value is formed in double, and one beyond a real stands as the largest.
namespace pesticide_wide {

constexpr double kSingleRange = FLT_MAX / 2.0;

inline real narrowed(double v) {
  return static_cast<real>(
      std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
inline bool single(double v) { return std::fabs(v) < kSingleRange; }

// a x b x c / d.
inline real flux(real a, real b, real c, real d) {
  const double ab = static_cast<double>(a) * b;
  const double abc = ab * c;
  const double abcd = abc / d;
  if (single(ab) && single(abc) && single(abcd)) return a * b * c / d;
  return narrowed(abcd);
}
// a x b / c.
inline real flux(real a, real b, real c) {
  const double ab = static_cast<double>(a) * b;
  const double abc = ab / c;
  if (single(ab) && single(abc)) return a * b / c;
  return narrowed(abc);
}
// a x b.
inline real product(real a, real b) {
  const double ab = static_cast<double>(a) * b;
  if (single(ab)) return a * b;
  return narrowed(ab);
}
// a / b.
inline real quotient(real a, real b) {
  const double q = static_cast<double>(a) / b;
  if (single(q)) return a / b;
  return narrowed(q);
}
// (a x b - c x d) x e / f.
inline real exchange(real a, real b, real c, real d, real e, real f) {
  const double ab = static_cast<double>(a) * b;
  const double cd = static_cast<double>(c) * d;
  const double difference = ab - cd;
  const double scaled = difference * e;
  const double result = scaled / f;
  if (single(ab) && single(cd) && single(difference) && single(scaled) && single(result))
    return (a * b - c * d) * e / f;
  return narrowed(result);
}
// a + b.
inline real sum(real a, real b) {
  const double ab = static_cast<double>(a) + b;
  if (single(ab)) return a + b;
  return narrowed(ab);
}

}  // namespace pesticide_wide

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
  using pesticide_wide::flux;
  using pesticide_wide::product;
  using pesticide_wide::quotient;
  using pesticide_wide::sum;
  PesticideOutcome out;
  const real kd = s.ch_pst_partition(r);
  const real per = in.per_day;
  real d = in.depth;
  if (d < 0.1f) d = 0.1f;
  const real water = in.water_in + in.held_start;

  real mw = sum(sum(product(in.held_start, s.rch_pst_conc(r)), in.dissolved_in), in.sorbed_in);
  real mb = product(vb, s.rch_pst_bed_conc(r));
  if (sum(mw, mb) < 1e-6f) {
    s.rch_pst_conc(r) = 0.0f;
    s.rch_pst_bed_conc(r) = 0.0f;
    return out;
  }
  out.any = true;

  if (in.outflow_m3 / in.seconds > 0.01f) {
    out.flowing = true;
    // Suspended sediment of the outflow, g/m3.
    const real sc = product(quotient(in.sed_out, in.outflow_m3), 1e6f);
    if (sum(in.dissolved_in, in.sorbed_in) > 1e-6f) {
      out.fd = 1.0f / sum(1.0f, product(sc, kd));
      out.fp = 1.0f - out.fd;
    }
    const real fd = out.fd;
    const real fp = out.fp;
    // Dissolved fraction of the bed: porosity 0.5, solids 1.3e6 g/m3.
    const real fdb = 1.0f / (0.5f + 1.3e6f * kd);

    // Reaction in the water: never more than the water column holds.
    real reacted = flux(mw, s.ch_pst_react_rate(r), per);
    if (reacted > mw) reacted = mw;
    mw -= reacted;
    p.reacted = sum(p.reacted, reacted);

    real volat = flux(fd, s.ch_pst_volat_coef(r), mw, d * per);
    if (volat > mw) volat = mw;
    mw -= volat;
    p.volat = sum(p.volat, volat);

    real settled = flux(fp, s.ch_pst_settle_vel(r), mw, d * per);
    if (settled > mw) settled = mw;
    mw -= settled;
    mb = sum(mb, settled);
    p.settled = sum(p.settled, settled);

    real resusp = flux(mb, s.ch_pst_resusp_vel(r), d * per);
    if (resusp > mb) resusp = mb;
    mb -= resusp;
    mw = sum(mw, resusp);
    p.resusp = sum(p.resusp, resusp);

    // The bed's dissolved pesticide against the water's: a difference of two masses that may
    // each lie near the range of a real.
    real diffused = pesticide_wide::exchange(fdb, mb, fd, mw, s.ch_pst_mix_vel(r), d * per);
    if (diffused > 0.0f) {
      if (diffused > mb) diffused = mb;
    } else if (-diffused > mw) {
      diffused = -mw;
    }
    // What leaves one store joins the other, which may already hold near the range of a real.
    mb = sum(mb, -diffused);
    mw = sum(mw, diffused);
    p.diffused = sum(p.diffused, diffused);

    real buried = flux(mb, s.ch_pst_burial_vel(r), s.ch_pst_bed_depth(r) * per);
    if (buried > mb) buried = mb;
    mb -= buried;
    p.buried = sum(p.buried, buried);

    // Dissolved pesticide beyond the water's solubility precipitates to the bed. A negative
    // solubility dissolves nothing, as in the soil: the excess is never more than is dissolved.
    const real soluble = s.bsn_routed_pst_sol > 0.0f ? product(water, s.bsn_routed_pst_sol) : 0.0f;
    if (fd * mw > soluble) {
      const real excess = fd * mw - soluble;
      mw -= excess;
      mb = sum(mb, excess);
    }
  } else {
    // Standing water: the whole water column settles to the bed.
    mb = sum(mb, mw);
    mw = 0.0f;
  }

  real bed_reacted = flux(mb, s.ch_pst_bed_react_rate(r), per);
  if (bed_reacted > mb) bed_reacted = mb;
  mb -= bed_reacted;
  p.bed_reacted = sum(p.bed_reacted, bed_reacted);

  if (water > 1e-6f) {
    s.rch_pst_conc(r) = quotient(mw, water);
  } else {
    s.rch_pst_conc(r) = 0.0f;
    mb = sum(mb, mw);
  }
  s.rch_pst_bed_conc(r) = quotient(mb, vb);
  return out;
}

}  // namespace vorn
