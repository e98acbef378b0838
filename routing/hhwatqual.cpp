// hhwatqual: the in-stream kinetics of reach cmd_arg1 hour by hour: each hour's inflow mixed
// with the water held at the start of the hour, then one hour of kinetics (the readers store
// every rate per hour with hourly routing); the reach keeps the state of hour 24.
#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"
#include "state/run_place_store.hpp"

namespace vorn {

namespace {

using namespace kinetics;

// A negative result is none, and so is a trace (kTraceConc).
real floor_trace(real v) { return v < kTraceConc ? 0.0f : v; }

// One hour of kinetics on the mixed water at temp_c under the surface light `light`
// (MJ/m2/h) at depth d; an unlit reach (its subbasin has no HRU to take the sun from) grows
// no algae.
Constituents hour_kinetics(const ModelState& s, integer j, const Constituents& start,
                           const ThetaAt& theta_t, real saturation, const ReachRates& r, bool lit,
                           real light, real depth) {
  const real fn = nitrogen_factor(s, start.nh4, start.no3);
  const real fp = phosphorus_factor(s, start.solp);
  const real light_f = lit ? light_factor(s, light_extinction(s, start.algae), depth, light) : 0.0f;
  const real growth = algal_growth_rate(s, light_f, fn, fp);
  return explicit_step(s, j, start, theta_t, r, saturation, growth, depth, floor_trace);
}

}  // namespace

void hhwatqual(ModelState& s) {
  const integer j = s.cmd_arg1;
  const integer k = s.cmd_arg2;
  const real kept_frac = 1.0f - s.cmd_real_arg;
  const integer h1 = s.sub_first_hru(j);

  // The water temperature, and with it every rate, is the day's.
  const real temp_c = water_temperature(reach_air_temperature(s, j));
  real saturation = oxygen_saturation_at(temp_c);
  if (saturation < 0.0f) saturation = 0.0f;
  const ThetaAt theta_t(temp_c);
  const ReachRates rates = reach_rates(s, j, theta_t);

  Constituents held = held_by_reach(s, j);
  for (integer h = 1; h <= 24; ++h) {
    place_store(s.run_hour, h);
    const real v_in = kept_frac * s.hyd_hour(2, k, h);
    const Inflow in = inflow_concentrations(
        s, [&](integer slot) { return s.hyd_hour(slot, k, h); }, kept_frac, v_in);
    const Constituents mixed = without_traces(mix(held, s.rch_hr_storage_start(h), in.conc, v_in));

    // Above 0.01 m3/s leaving; a slower hour only mixes, so that nothing held or received
    // is lost.
    if (s.rch_hr_outflow(h) / 3600.0f > 0.01f) {
      const bool lit = h1 >= 1;
      const real light =
          lit ? s.hru_rad_hour_frac(h1, h) * s.hru_solar_rad(h1) * s.wq_par_fraction : 0.0f;
      held = hour_kinetics(s, j, mixed, theta_t, saturation, rates, lit, light,
                           kinetic_depth(s.rch_hr_depth(h)));
      s.oxygen_saturation = saturation;
    } else {
      held = mixed;
      s.oxygen_saturation = 0.0f;
    }
    store_in_hour(s, h, held);
  }
  place_store(s.run_hour, 0);
  reach_takes_hour_24(s, j);
}

}  // namespace vorn
