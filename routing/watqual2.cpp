// watqual2: one day of in-stream kinetics in reach cmd_arg1 at the reach's own water
// temperature: the water held since yesterday is transformed first, then mixed with the
// day's inflow, its temperature with it.
#include "routing/kinetics_support.hpp"
#include "routing/routing.hpp"

namespace vorn {

namespace {

using namespace kinetics;

real floor_micro(real v) { return v < 1e-6f ? 0.0f : v; }
// Algae, CBOD, oxygen and organic N are never taken below this (mg/L).
real floor_trace(real v) { return v < 0.00001f ? 0.00001f : v; }

// The day's light factor of algal growth at depth d; a day without daylight still has a
// trace of light, a subbasin without HRUs has none.
real daily_light_factor(const ModelState& s, integer j, real extinction, real depth_m) {
  const integer h1 = s.sub_first_hru(j);
  if (h1 < 1) return 0.0f;
  const real day_length = s.hru_day_length(h1);
  const real light =
      day_length > 0.0f ? s.wq_par_fraction * s.hru_solar_rad(h1) / day_length : 0.00001f;
  const real factor = light_factor(s, extinction, depth_m, light);
  return 0.92f * (day_length / 24.0f) * factor;
}

// One day of kinetics on the water reach j held at temp_c; returns the transformed water.
Constituents held_water_kinetics(ModelState& s, integer j, real temp_c) {
  real saturation = oxygen_saturation_at(temp_c);
  if (saturation < 1e-6f) saturation = 0.0f;
  s.oxygen_saturation = saturation;

  const Constituents start = without_traces(held_by_reach(s, j));
  real algae = start.algae, nh4 = start.nh4;
  const real orgn = start.orgn, no2 = start.no2, no3 = start.no3, orgp = start.orgp;
  const real solp = start.solp, cbod = start.cbod;
  real dox = start.dox;
  if (dox <= 0.001f) dox = 0.001f;
  if (dox > 30.0f) dox = 30.0f;

  const real inhibition = nitrification_factor(dox);
  const real nh4_oxid = inhibition * s.ch_nh4_oxid_rate(j);
  const real no2_oxid = inhibition * s.ch_no2_oxid_rate(j);

  const real extinction = light_extinction(s, algae);
  const real fn = nitrogen_factor(s, nh4, no3);
  const real fp = phosphorus_factor(s, solp);
  const real depth = kinetic_depth(s.rch_flow_depth);
  const real growth = algal_growth_rate(s, daily_light_factor(s, j, extinction, depth), fn, fp);

  const ThetaAt theta_t(temp_c);
  const ReachRates r = reach_rates(s, j, theta_t);
  const StepShares share = step_shares(r);
  // Thin populations of algae and ammonium count as 0.001 mg/L in the oxygen, nitrogen and
  // phosphorus steps, their oxygen terms left out.
  const bool thin_algae = !(algae > 0.001f);
  const bool thin_nh4 = !(nh4 > 0.001f);
  const real algae_fed = thin_algae ? 0.001f : algae;
  const real nh4_fed = thin_nh4 ? 0.001f : nh4;
  // The growth the day's ammonium, nitrate and dissolved P feed, and the ammonium and nitrate
  // the algae take for it, of neither more than there is; nitrification takes at most the
  // ammonium they leave.
  const real growth_t =
      growth_the_water_feeds(s, theta_t.of<kGrowthCoef>(growth), algae_fed, nh4_fed + no3, solp);
  // At most all the algae held settle in a day.
  const AlgaeLosses algae_loss =
      algae_losses(r.resp, step_share(r.algae_settling / depth), growth_t);
  const real nh4_share = ammonium_uptake_share(s, nh4_fed, no3);
  const NitrogenUptake n_uptake =
      nitrogen_uptake(s.wq_algae_n_frac * growth_t * algae_fed, nh4_share, nh4_fed, no3);
  const real nh4_oxid_t =
      nitrified_share(nitrification_rate<kNH4OxidCoef>(nh4_oxid, theta_t), nh4_fed, n_uptake.nh4);
  const real no2_oxid_t = step_share(nitrification_rate<kNO2OxidCoef>(no2_oxid, theta_t));

  Constituents out;
  out.algae = floor_trace(algae + growth_t * algae - algae_loss.respired * algae -
                          algae_loss.settled * algae);
  out.cbod = floor_trace(cbod - (share.cbod_decay * cbod + share.cbod_settled * cbod));

  real algal_o2 = 0.0f;
  if (!thin_algae)
    algal_o2 = (s.wq_o2_prod_rate * growth_t - s.wq_o2_resp_rate * algae_loss.respired) * algae;
  algae = algae_fed;
  const real sediment_o2 = depth > 0.001f ? r.sed_o2_demand / (depth * 1000.0f) : 0.0f;
  const bool no_oxygen_left =
      (!thin_nh4 && uptake_beyond_any_oxygen(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4)) ||
      (no2 > 0.001f && uptake_beyond_any_oxygen(s.wq_o2_no2_ox_rate, no2_oxid_t, no2));
  const real nh4_o2 =
      !thin_nh4 && !no_oxygen_left ? oxygen_uptake(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) : 0.0f;
  nh4 = nh4_fed;
  const real no2_o2 =
      no2 > 0.001f && !no_oxygen_left ? oxygen_uptake(s.wq_o2_no2_ox_rate, no2_oxid_t, no2) : 0.0f;
  if (no_oxygen_left)
    out.dox = floor_trace(0.0f);  // all the oxygen is taken: its floor
  else
    out.dox = floor_trace(dox + share.reaeration * (saturation - dox) + algal_o2 -
                          share.cbod_decay * cbod - sediment_o2 - nh4_o2 - no2_o2);

  out.orgn = floor_trace(orgn + s.wq_algae_n_frac * algae_loss.respired * algae -
                         share.orgn_hydrol * orgn - share.orgn_settled * orgn);

  out.nh4 = floor_micro(nh4 + share.orgn_hydrol * orgn - nh4_oxid_t * nh4 +
                        r.benthic_nh4 / (depth * 1000.0f) - n_uptake.nh4);
  out.no2 = floor_micro(no2 + nh4_oxid_t * nh4 - no2_oxid_t * no2);
  out.no3 = floor_micro(no3 + no2_oxid_t * no2 - n_uptake.no3);

  out.orgp = floor_micro(orgp + s.wq_algae_p_frac * algae_loss.respired * algae -
                         share.orgp_mineral * orgp - share.orgp_settled * orgp);
  out.solp = floor_micro(solp + share.orgp_mineral * orgp + r.benthic_p / (depth * 1000.0f) -
                         s.wq_algae_p_frac * growth_t * algae);
  return out;
}

}  // namespace

void watqual2(ModelState& s) {
  const integer j = s.cmd_arg1;
  const integer k = s.cmd_arg2;
  const real kept_frac = 1.0f - s.cmd_real_arg;
  const real v_in = kept_frac * s.hyd_day(2, k);
  const real v_held = s.rch_storage_start;
  const bool kinetics_run = v_in > 0.001f && s.rch_outflow_m3 / 86400.0f > 0.01f;

  real temp_c = s.rch_water_temp(j);
  if (temp_c <= 0.0f) temp_c = 0.1f;

  Constituents held;
  if (kinetics_run) {
    held = held_water_kinetics(s, j, temp_c);
  } else {
    // Too little water moves for the kinetics: the inflow only mixes with the water held,
    // so that nothing the reach holds or receives is lost.
    held = held_by_reach(s, j);
    s.oxygen_saturation = 0.0f;
  }

  const Inflow in = inflow_concentrations(
      s, [&](integer slot) { return s.hyd_day(slot, k); }, kept_frac, v_in);
  // The water held mixes at the temperature its kinetics ran at (none below 0.1 degrees C);
  // without kinetics at the temperature it kept.
  const real held_temp = kinetics_run ? temp_c : s.rch_water_temp(j);
  const real v_total = v_in + v_held;
  if (v_in > 0.0f && v_total > 0.0f)
    s.rch_water_temp(j) = (held_temp * v_held + s.hyd_day(1, k) * v_in) / v_total;
  store_in_reach(s, j, without_traces(mix(held, v_held, in.conc, v_in)));
}

}  // namespace vorn
