// watqual: one day of in-stream kinetics in reach cmd_arg1: the day's inflow mixed with the
// water the reach held, then algal growth, respiration and settling, hydrolysis, two-step
// nitrification, phosphorus mineralisation, benthic sources, CBOD decay and reaeration over
// one explicit day step; one line of "watqual.out" per call.
#include "input/open_output_files.hpp"
#include "platform/layout.hpp"
#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

namespace {

using namespace kinetics;

real floor_micro(real v) { return v < 1e-6f ? 0.0f : v; }

// Mean photosynthetically active light of the daylight hours (MJ/m2/h) turned into the
// day's light factor of algal growth at depth d; a subbasin without HRUs has no sunlight.
real daily_light_factor(const ModelState& s, integer j, real extinction, real depth_m) {
  const integer h1 = s.sub_first_hru(j);
  if (h1 < 1) return 0.0f;
  const real day_length = s.hru_day_length(h1);
  const real light =
      day_length > 0.0f ? s.wq_par_fraction * s.hru_solar_rad(h1) / day_length : 0.0f;
  const real factor = light_factor(s, extinction, depth_m, light);
  return 0.92f * (day_length / 24.0f) * factor;
}

// The kinetics of one day on the mixed water of reach j; every change is taken from the
// mixed start values, and none takes more of a pool than it holds (step_shares).
void day_kinetics(ModelState& s, integer j, const Constituents& start) {
  const real temp_c = water_temperature(reach_air_temperature(s, j));
  // Reaches numbered like the HRUs of one subbasin share its temperature: the saturation and
  // the temperature factors are kept with the temperature they were taken at.
  real saturation = s.reach_o2_saturation.of(temp_c, oxygen_saturation_at);
  if (saturation < 1e-6f) saturation = 0.0f;
  s.oxygen_saturation = saturation;

  Constituents mixed = start;
  if (mixed.dox <= 0.001f) mixed.dox = 0.001f;
  if (mixed.dox > 30.0f) mixed.dox = 30.0f;

  // Self-shading never darkens the water beyond its own extinction here; shading
  // coefficients of 0 or more only add to it, so the cap is the answer without the power.
  real extinction = s.wq_light_ext_base;
  if (!(s.wq_light_ext_linear >= 0.0f && s.wq_light_ext_nonlinear >= 0.0f)) {
    extinction = light_extinction(s, mixed.algae);
    if (extinction > s.wq_light_ext_base) extinction = s.wq_light_ext_base;
  }
  const real fn = nitrogen_factor(s, mixed.nh4, mixed.no3);
  const real fp = phosphorus_factor(s, mixed.solp);
  const real depth = kinetic_depth(s.rch_flow_depth);
  const real growth = algal_growth_rate(s, daily_light_factor(s, j, extinction, depth), fn, fp);

  const ThetaAt theta_t(temp_c, s.reach_theta);
  const ReachRates r = reach_rates(s, j, theta_t);
  store_in_reach(s, j,
                 explicit_step(s, j, mixed, theta_t, r, saturation, growth, depth, floor_micro));
}

void write_watqual_line(ModelState& s, integer j, integer k, const Inflow& in) {
  static const Layout layout("('REACH',I4,I5,22E12.4)");
  const Constituents& c = in.conc;
  // The 22 reals go as one run of floats, which the layout formats without a value each.
  const real fields[22] = {reach_air_temperature(s, j),
                           in.chla,
                           s.rch_chla(j),
                           c.orgn,
                           s.rch_orgn(j),
                           c.nh4,
                           s.rch_nh4(j),
                           c.no2,
                           s.rch_no2(j),
                           c.no3,
                           s.rch_no3(j),
                           c.orgp,
                           s.rch_orgp(j),
                           c.solp,
                           s.rch_solp(j),
                           c.cbod,
                           s.rch_cbod(j),
                           s.oxygen_saturation,
                           c.dox,
                           s.rch_do(j),
                           s.hyd_day(2, k),
                           s.rch_travel_time};
  const LayoutItem items[] = {LayoutItem(j), LayoutItem(0),
                              LayoutItem(std::span<const float>(fields))};
  write_layout(s.units.out(kWatqualUnit), layout, items);
}

}  // namespace

void watqual(ModelState& s) {
  const integer j = s.cmd_arg1;
  const integer k = s.cmd_arg2;
  const real kept_frac = 1.0f - s.cmd_real_arg;
  const real v_in = kept_frac * s.hyd_day(2, k);
  const real v_held = s.rch_storage_start;
  const Inflow in = inflow_concentrations(
      s, [&](integer slot) { return s.hyd_day(slot, k); }, kept_frac, v_in);

  if (v_in > 0.0001f && s.rch_outflow_m3 / 86400.0f > 0.01f) {
    if (s.rch_cbod(j) < 1e-6f) s.rch_cbod(j) = 1e-6f;
    day_kinetics(s, j, without_traces(mix(held_by_reach(s, j), v_held, in.conc, v_in)));
    write_watqual_line(s, j, k, in);
  } else {
    // Too little water moves for the kinetics: the inflow only mixes with the water held,
    // so that nothing the reach holds or receives is lost.
    store_in_reach(s, j, without_traces(mix(held_by_reach(s, j), v_held, in.conc, v_in)));
    s.oxygen_saturation = 0.0f;
    // The line's inflow columns are what the kinetics started from: on a day without them
    // they are 0, as the saturation is; the reach columns show what the reach now holds.
    write_watqual_line(s, j, k, Inflow{});
  }
}

}  // namespace vorn
