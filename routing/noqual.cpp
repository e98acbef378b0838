// noqual: the day's inflow mixed by volume with the water the reach held, without any
// transformation; the mixture is the concentration of the outflow and of the water kept.
#include "routing/routing.hpp"

namespace vorn {

namespace {

// The nine mixed constituents of a reach, mg/L (algae as biomass, not as chlorophyll-a).
enum Constituent { kAlgae, kOrgN, kNH4, kNO2, kNO3, kOrgP, kMinP, kCBOD, kDO, kConstituents };

// Inflow water below this (m3) carries no concentration worth mixing: the held water keeps
// its own, as in the kinetics, which give such an inflow no concentration either.
constexpr real kMinMixedInflow = 0.001f;

}  // namespace

void noqual(ModelState& s) {
  const integer reach = s.cmd_arg1;
  const integer inflow_at = s.cmd_arg2;
  const real kept_frac = 1.0f - s.cmd_real_arg;
  const real v_in = kept_frac * s.hyd_day(2, inflow_at);
  const real v_held = s.rch_storage_start;
  const real v_total = v_in + v_held;

  // Mixing needs water coming in; on low-flow days the inflow mixes all the same, and a reach
  // that receives (next to) nothing keeps what it held.
  const bool flowing = v_in > 0.01f && s.rch_outflow_m3 / 86400.0f > 0.01f;
  if (!flowing && !(v_in > kMinMixedInflow)) return;
  if (!(v_total > 0.0f)) return;

  // Inflow concentrations, mg/L: kg x 1000 / m3; algae from the chlorophyll-a it carries.
  auto inflow_conc = [&](integer slot) {
    return 1000.0f * kept_frac * s.hyd_day(slot, inflow_at) / v_in;
  };
  real conc_in[kConstituents];
  conc_in[kAlgae] = 1000.0f * inflow_conc(13) / s.wq_chla_algae_ratio;
  conc_in[kOrgN] = inflow_conc(4);
  conc_in[kNH4] = inflow_conc(14);
  conc_in[kNO2] = inflow_conc(15);
  conc_in[kNO3] = inflow_conc(6);
  conc_in[kOrgP] = inflow_conc(5);
  conc_in[kMinP] = inflow_conc(7);
  conc_in[kCBOD] = inflow_conc(16);
  conc_in[kDO] = inflow_conc(17);

  real* const held[kConstituents] = {&s.rch_algae(reach), &s.rch_orgn(reach), &s.rch_nh4(reach),
                                     &s.rch_no2(reach),   &s.rch_no3(reach),  &s.rch_orgp(reach),
                                     &s.rch_solp(reach),  &s.rch_cbod(reach), &s.rch_do(reach)};
  for (integer c = 0; c < kConstituents; ++c) {
    // Traces in the held water count as none.
    real stored = *held[c];
    if (stored < 1e-6f) stored = 0.0f;
    real mixed = (v_held * stored + v_in * conc_in[c]) / v_total;
    if (mixed < 1e-6f) mixed = 0.0f;
    *held[c] = mixed;
  }
  s.rch_chla(reach) = s.wq_chla_algae_ratio * s.rch_algae(reach) / 1000.0f;
}

}  // namespace vorn
