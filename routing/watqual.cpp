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

  const real algae = start.algae, orgn = start.orgn, nh4 = start.nh4, no2 = start.no2;
  const real no3 = start.no3, orgp = start.orgp, solp = start.solp, cbod = start.cbod;
  real dox = start.dox;
  if (dox <= 0.001f) dox = 0.001f;
  if (dox > 30.0f) dox = 30.0f;

  // Nitrification slows as oxygen runs out.
  const real inhibition = nitrification_factor(dox);
  const real nh4_oxid = inhibition * s.ch_nh4_oxid_rate(j);
  const real no2_oxid = inhibition * s.ch_no2_oxid_rate(j);

  // Self-shading never darkens the water beyond its own extinction here; shading
  // coefficients of 0 or more only add to it, so the cap is the answer without the power.
  real extinction = s.wq_light_ext_base;
  if (!(s.wq_light_ext_linear >= 0.0f && s.wq_light_ext_nonlinear >= 0.0f)) {
    extinction = light_extinction(s, algae);
    if (extinction > s.wq_light_ext_base) extinction = s.wq_light_ext_base;
  }
  const real fn = nitrogen_factor(s, nh4, no3);
  const real fp = phosphorus_factor(s, solp);
  const real depth = kinetic_depth(s.rch_flow_depth);
  const real growth = algal_growth_rate(s, daily_light_factor(s, j, extinction, depth), fn, fp);

  const ThetaAt theta_t(temp_c, s.reach_theta);
  const ReachRates r = reach_rates(s, j, theta_t);
  const StepShares share = step_shares(r);
  // The growth the day's ammonium, nitrate and dissolved P feed, and the ammonium and nitrate
  // the algae take for it, of neither more than there is; nitrification takes at most the
  // ammonium they leave.
  const real growth_t =
      growth_the_water_feeds(s, theta_t.of<kGrowthCoef>(growth), algae, nh4 + no3, solp);
  const AlgaeLosses algae_loss = algae_losses(r.resp, r.algae_settling / depth, growth_t);
  const real nh4_share = ammonium_uptake_share(s, nh4, no3);
  const NitrogenUptake n_uptake =
      nitrogen_uptake(s.wq_algae_n_frac * growth_t * algae, nh4_share, nh4, no3);
  const real nh4_oxid_t =
      nitrified_share(nitrification_rate<kNH4OxidCoef>(nh4_oxid, theta_t), nh4, n_uptake.nh4);
  const real no2_oxid_t = step_share(nitrification_rate<kNO2OxidCoef>(no2_oxid, theta_t));

  s.rch_algae(j) = floor_micro(algae + growth_t * algae - algae_loss.respired * algae -
                               algae_loss.settled * algae);
  s.rch_chla(j) = s.wq_chla_algae_ratio * s.rch_algae(j) / 1000.0f;

  s.rch_cbod(j) = floor_micro(cbod - (share.cbod_decay * cbod + share.cbod_settled * cbod));

  // Benthic fluxes (mg/m2 per step) over a water column of d m give mg/L after / (d x 1000).
  if (uptake_beyond_any_oxygen(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) ||
      uptake_beyond_any_oxygen(s.wq_o2_no2_ox_rate, no2_oxid_t, no2)) {
    s.rch_do(j) = 0.0f;
  } else {
    s.rch_do(j) = floor_micro(
        dox + share.reaeration * (saturation - dox) +
        (s.wq_o2_prod_rate * growth_t - s.wq_o2_resp_rate * algae_loss.respired) * algae -
        share.cbod_decay * cbod - r.sed_o2_demand / (depth * 1000.0f) -
        oxygen_uptake(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) -
        oxygen_uptake(s.wq_o2_no2_ox_rate, no2_oxid_t, no2));
  }

  s.rch_orgn(j) = floor_micro(orgn + s.wq_algae_n_frac * algae_loss.respired * algae -
                              share.orgn_hydrol * orgn - share.orgn_settled * orgn);

  s.rch_nh4(j) = floor_micro(nh4 + share.orgn_hydrol * orgn - nh4_oxid_t * nh4 +
                             r.benthic_nh4 / (depth * 1000.0f) - n_uptake.nh4);
  s.rch_no2(j) = floor_micro(no2 + nh4_oxid_t * nh4 - no2_oxid_t * no2);
  s.rch_no3(j) = floor_micro(no3 + no2_oxid_t * no2 - n_uptake.no3);

  s.rch_orgp(j) = floor_micro(orgp + s.wq_algae_p_frac * algae_loss.respired * algae -
                              share.orgp_mineral * orgp - share.orgp_settled * orgp);
  s.rch_solp(j) = floor_micro(solp + share.orgp_mineral * orgp + r.benthic_p / (depth * 1000.0f) -
                              s.wq_algae_p_frac * growth_t * algae);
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
