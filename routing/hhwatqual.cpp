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
  const real algae = start.algae, orgn = start.orgn, nh4 = start.nh4, no2 = start.no2;
  const real no3 = start.no3, orgp = start.orgp, solp = start.solp, cbod = start.cbod;
  const real dox = start.dox;

  const real inhibition = nitrification_factor(dox);
  const real nh4_oxid = inhibition * s.ch_nh4_oxid_rate(j);
  const real no2_oxid = inhibition * s.ch_no2_oxid_rate(j);

  const real fn = nitrogen_factor(s, nh4, no3);
  const real fp = phosphorus_factor(s, solp);
  const real light_f = lit ? light_factor(s, light_extinction(s, algae), depth, light) : 0.0f;
  const real growth = algal_growth_rate(s, light_f, fn, fp);

  const StepShares share = step_shares(r);
  // The growth the hour's ammonium, nitrate and dissolved P feed, and the ammonium and nitrate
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

  Constituents out;
  out.algae = floor_trace(algae + growth_t * algae - algae_loss.respired * algae -
                          algae_loss.settled * algae);
  out.cbod = floor_trace(cbod - (share.cbod_decay * cbod + share.cbod_settled * cbod));
  if (uptake_beyond_any_oxygen(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) ||
      uptake_beyond_any_oxygen(s.wq_o2_no2_ox_rate, no2_oxid_t, no2)) {
    out.dox = 0.0f;
  } else {
    out.dox = floor_trace(dox + share.reaeration * (saturation - dox) +
                          (s.wq_o2_prod_rate * growth_t - s.wq_o2_resp_rate * algae_loss.respired) *
                              algae -
                          share.cbod_decay * cbod - r.sed_o2_demand / (depth * 1000.0f) -
                          oxygen_uptake(s.wq_o2_nh4_ox_rate, nh4_oxid_t, nh4) -
                          oxygen_uptake(s.wq_o2_no2_ox_rate, no2_oxid_t, no2));
  }
  out.orgn = floor_trace(orgn + s.wq_algae_n_frac * algae_loss.respired * algae -
                         share.orgn_hydrol * orgn - share.orgn_settled * orgn);

  out.nh4 = floor_trace(nh4 + share.orgn_hydrol * orgn - nh4_oxid_t * nh4 +
                        r.benthic_nh4 / (depth * 1000.0f) - n_uptake.nh4);
  out.no2 = floor_trace(no2 + nh4_oxid_t * nh4 - no2_oxid_t * no2);
  out.no3 = floor_trace(no3 + no2_oxid_t * no2 - n_uptake.no3);

  out.orgp = floor_trace(orgp + s.wq_algae_p_frac * algae_loss.respired * algae -
                         share.orgp_mineral * orgp - share.orgp_settled * orgp);
  out.solp = floor_trace(solp + share.orgp_mineral * orgp + r.benthic_p / (depth * 1000.0f) -
                         s.wq_algae_p_frac * growth_t * algae);
  return out;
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
