// hhnoqual: each hour's inflow to reach cmd_arg1 mixed by volume with the water held at the
// start of the hour, without any transformation; the reach keeps the mixture of hour 24.
#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

void hhnoqual(ModelState& s) {
  using namespace kinetics;
  const integer j = s.cmd_arg1;
  const integer k = s.cmd_arg2;
  const real kept_frac = 1.0f - s.cmd_real_arg;

  // Every hour mixes, the slow ones too, so that nothing held or received is lost; an hour
  // without water keeps what the reach held.
  Constituents held = held_by_reach(s, j);
  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const real v_in = kept_frac * s.hyd_hour(2, k, h);
    const Inflow in = inflow_concentrations(
        s, [&](integer slot) { return s.hyd_hour(slot, k, h); }, kept_frac, v_in);
    // A negative load upstream leaves no negative concentration here, nor a trace
    // (kTraceConc) a subnormal one.
    held = without_traces(mix(held, s.rch_hr_storage_start(h), in.conc, v_in));
    store_in_hour(s, h, held);
  }
  place_store(s.run_hour, 0);
  reach_takes_hour_24(s, j);
}

}  // namespace vorn
