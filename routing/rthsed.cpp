// rthsed: the sediment of a reach hour by hour by the stream-power transport capacity, and
// the downcutting of the channel on the day's totals.
#include "routing/routing.hpp"
#include "routing/sediment_transport.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void rthsed(ModelState& s) {
  const integer reach = s.cmd_arg1;
  const real kept_frac = 1.0f - s.cmd_real_arg;

  real held = s.rch_sed_storage(reach);
  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const real outflow = s.rch_hr_outflow(h);
    const real storage = s.rch_hr_storage(h);
    const real depth = s.rch_hr_depth(h);
    const real area = s.rch_hr_flow_area(h);
    const real sed_in = kept_frac * s.hyd_hour(3, s.cmd_arg2, h);

    if (!sediment_moves(outflow, depth, outflow + storage)) {
      // An hour that carries nothing keeps the entering sediment with what the reach held,
      // for the next hour with flow.
      s.rch_hr_sed_storage(h) = sed_in + held;
      s.rch_hr_sed_out(h) = 0.0f;
    } else {
      // A section of less than 0.01 m2 moves sediment as at 1 cm/s.
      const bool slow = !(area >= 0.01f);
      const SedimentStep step = transport_step(s, reach, outflow, storage, s.rch_hr_flow_rate(h),
                                               area, slow, sed_in, held);
      s.rch_hr_sed_storage(h) = step.stored;
      s.rch_hr_sed_out(h) = step.out;
      s.rch_sed_out += step.out;
    }
    held = s.rch_hr_sed_storage(h);
  }
  place_store(s.run_hour, 0);
  s.rch_sed_storage(reach) = s.rch_hr_sed_storage(24);

  channel_downcut(s, reach, s.rch_outflow_m3 + s.rch_storage(reach), s.rch_flow_depth);
}

}  // namespace vorn
