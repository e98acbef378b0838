// rthpest: the routed pesticide of the reach cmd_arg1 hour by hour; the day's process amounts
// are the sums of the 24 hours, the outflow concentrations are hourly.
#include "routing/reach_pesticide.hpp"
#include "routing/reach_support.hpp"
#include "routing/routing.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void rthpest(ModelState& s) {
  const integer r = s.cmd_arg1;
  const integer in = s.cmd_arg2;
  const real kept = 1.0f - s.cmd_real_arg;
  const real vb = pesticide_bed_volume(s, r);
  expect_positive_divisor(vb, "the pesticide bed volume", r);

  // The rates are per day: each hour applies 1/24 of them.
  PesticideProcesses day;
  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const PesticideStep step{kept * s.hyd_hour(2, in, h),  s.rch_hr_storage_start(h),
                             kept * s.hyd_hour(11, in, h), kept * s.hyd_hour(12, in, h),
                             s.rch_hr_depth(h),            s.rch_hr_outflow(h),
                             s.rch_hr_sed_out(h),          3600.0f,
                             24.0f};
    const PesticideOutcome out = pesticide_step(s, r, vb, step, day);
    if (out.any && out.flowing && s.rch_hr_outflow(h) > 0.001f) {
      s.rch_hr_solpst(h) = out.fd * s.rch_pst_conc(r);
      s.rch_hr_sorpst(h) = out.fp * s.rch_pst_conc(r);
    } else {
      s.rch_hr_solpst(h) = 0.0f;
      s.rch_hr_sorpst(h) = 0.0f;
    }
  }
  place_store(s.run_hour, 0);
  s.rch_pst_reacted = day.reacted;
  s.rch_pst_volat = day.volat;
  s.rch_pst_settled = day.settled;
  s.rch_pst_resusp = day.resusp;
  s.rch_pst_diffused = day.diffused;
  s.rch_pst_buried = day.buried;
  s.rch_pst_bed_reacted = day.bed_reacted;
  s.rch_solpst_conc = 0.0f;
  s.rch_sorpst_conc = 0.0f;
}

}  // namespace vorn
