// rtpest: the day's routed pesticide in the reach cmd_arg1, water column and active bed layer;
// leaves the dissolved and sorbed concentrations of the day's outflow.
#include "routing/reach_pesticide.hpp"
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

void rtpest(ModelState& s) {
  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real kept = 1.0f - s.cmd_real_arg;
  const real vb = pesticide_bed_volume(s, r);
  expect_positive_divisor(vb, "the pesticide bed volume", r);

  const PesticideStep step{kept * s.hyd_day(2, in), s.rch_storage_start, kept * s.hyd_day(11, in),
                           kept * s.hyd_day(12, in), s.rch_flow_depth,   s.rch_outflow_m3,
                           s.rch_sed_out,            86400.0f,           1.0f};
  PesticideProcesses p;
  const PesticideOutcome out = pesticide_step(s, r, vb, step, p);
  s.rch_pst_reacted = p.reacted;
  s.rch_pst_volat = p.volat;
  s.rch_pst_settled = p.settled;
  s.rch_pst_resusp = p.resusp;
  s.rch_pst_diffused = p.diffused;
  s.rch_pst_buried = p.buried;
  s.rch_pst_bed_reacted = p.bed_reacted;

  if (out.any && out.flowing && s.rch_outflow_m3 > 0.001f) {
    s.rch_solpst_conc = out.fd * s.rch_pst_conc(r);
    s.rch_sorpst_conc = out.fp * s.rch_pst_conc(r);
  } else {
    s.rch_solpst_conc = 0.0f;
    s.rch_sorpst_conc = 0.0f;
  }
}

}  // namespace vorn
