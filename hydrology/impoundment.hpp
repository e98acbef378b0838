#pragma once
// What ponds and wetlands do alike: the surface-area law, the nutrient pools that the drained
// loads fill and the outflow empties, nutrient settling, and chlorophyll-a and clarity from
// total phosphorus. Their balances themselves differ (thresholds, order) and stay apart.
#include <algorithm>
#include <cmath>

#include "state/model_state.hpp"

namespace vorn::impoundment {

// Surface area, ha, of an impoundment holding `volume` m3.
inline real surface_area(real coefficient, real volume, real exponent) {
  return coefficient * std::pow(volume, exponent);
}

// The eight nutrient pools of one impoundment of HRU j, kg.
struct Pools {
  real& solp_surq;  // soluble P of runoff and stable mineral P of sediment
  real& minp_sed;   // active mineral P of sediment
  real& orgp;
  real& solp;  // soluble P of groundwater flow
  real& orgn;
  real& no3_surq;
  real& no3_latq;
  real& no3_gw;
};

// Calls f on each phosphorus pool, then on each nitrogen pool: one call per pool, which the
// compiler inlines into straight code (a loop over a list of pointers costs several times more).
template <class F>
inline void for_p_pools(const Pools& p, F&& f) {
  f(p.solp_surq);
  f(p.minp_sed);
  f(p.orgp);
  f(p.solp);
}
template <class F>
inline void for_n_pools(const Pools& p, F&& f) {
  f(p.orgn);
  f(p.no3_surq);
  f(p.no3_latq);
  f(p.no3_gw);
}
template <class F>
inline void for_pools(const Pools& p, F&& f) {
  for_p_pools(p, f);
  for_n_pools(p, f);
}

// Pools below `floor` kg are emptied.
inline void clear_below(const Pools& p, real floor) {
  for_pools(p, [floor](real& pool) {
    if (pool < floor) pool = 0.0f;
  });
}
inline void clear(const Pools& p) {
  for_pools(p, [](real& pool) { pool = 0.0f; });
}

// The day's evaporation, seepage and rain over the water surface of `area_ha`, m3: 1 mm over
// 1 ha is 10 m3, evaporation at 0.6 of the PET, seepage over 24 h.
struct SurfaceFluxes {
  real evap, seep, precip;
};
inline SurfaceFluxes surface_fluxes(real pet, real precip, real bottom_k, real area_ha) {
  return {6.0f * pet * area_ha, 240.0f * bottom_k * area_ha, 10.0f * precip * area_ha};
}

// The drained share of HRU j's water and sediment yields leaves the HRU; the impoundment takes
// in what fell on the drained area less its own surface, on which it counts the rain itself. A
// surface larger than the drained area takes nothing in (it cannot drain the impoundment).
inline void drain_yields(ModelState& s, integer j, real drain, real surface_ha, real& inflow,
                         real& sed_in) {
  const real area_ha = s.hru_area_ha(j);
  inflow = std::max(0.0f, (area_ha * drain - surface_ha) * s.hru_wyld(j) * 10.0f);
  s.hru_wyld(j) = s.hru_wyld(j) - s.hru_wyld(j) * drain;
  sed_in = std::max(0.0f, (drain - surface_ha / area_ha) * s.hru_sed_yield(j));
  s.hru_sed_yield(j) = s.hru_sed_yield(j) - s.hru_sed_yield(j) * drain;
}

// An impoundment left with `volume` below 0.001 m3 dries: the remainder goes to seepage, a
// deficit beyond the seepage to evaporation.
inline void dry_out(real volume, real& seep, real& evap) {
  seep += volume;
  if (seep < 0.0f) {
    evap += seep;
    seep = 0.0f;
  }
}

// Suspended sediment above equilibrium settles but for the HRU's settling factor, t/m3.
inline real settled_concentration(real conc, real normal_conc, real settle_frac) {
  return conc > normal_conc ? (conc - normal_conc) * settle_frac + normal_conc : conc;
}

// Seepage (m3) into HRU j's shallow aquifer; returns it as mm over the HRU.
inline real seep_to_aquifer(ModelState& s, integer j, real seep_m3) {
  const real cnv = 10.0f * s.hru_area_ha(j);  // m3 per mm over the HRU
  s.hru_shallow_aq(j) += seep_m3 / cnv;
  return seep_m3 / cnv;
}

// Neither yield of HRU j leaves the day negative.
inline void clamp_yields(ModelState& s, integer j) {
  if (s.hru_wyld(j) < 0.0f) s.hru_wyld(j) = 0.0f;
  if (s.hru_sed_yield(j) < 0.0f) s.hru_sed_yield(j) = 0.0f;
}

// The loads (kg/ha) drained from `drained_ha` of HRU j join the pools; the HRU keeps the
// share of its loads that does not drain. Stable mineral P enters as soluble P.
[[gnu::always_inline]] inline void take_in(ModelState& s, integer j, const Pools& p,
                                           real drain_frac, real drained_ha) {
  p.solp_surq += drained_ha * (s.hru_surq_solp(j) + s.hru_sed_stable_minp(j));
  p.minp_sed += drained_ha * s.hru_sed_active_minp(j);
  p.orgp += drained_ha * s.hru_sed_orgp(j);
  p.solp += drained_ha * s.hru_solp_gwq(j);
  p.orgn += drained_ha * s.hru_sed_orgn(j);
  p.no3_surq += drained_ha * s.hru_surq_no3(j);
  p.no3_latq += drained_ha * s.hru_lat_no3(j);
  p.no3_gw += drained_ha * s.hru_no3_gwq(j);
  const real kept = 1.0f - drain_frac;
  const auto keep = [kept](real& load) { load = load * kept; };
  keep(s.hru_sed_orgn(j));
  keep(s.hru_surq_no3(j));
  keep(s.hru_lat_no3(j));
  keep(s.hru_no3_gwq(j));
  keep(s.hru_sed_orgp(j));
  keep(s.hru_sed_stable_minp(j));
  keep(s.hru_sed_active_minp(j));
  keep(s.hru_surq_solp(j));
  keep(s.hru_solp_gwq(j));
}

// Index of the settling rate: 1 from the first to the last month of the settling season (the
// season does not wrap past the year end), 2 in the other months.
inline integer settling_season(const ModelState& s, integer j) {
  const integer m = s.current_month;
  return s.pnd_settle_begin_mon(j) <= m && m <= s.pnd_settle_end_mon(j) ? 1 : 2;
}

// Share of a pool that settles in a day: the layer a settling velocity (m/day) sweeps over a
// surface of `area_ha`, over the water held, at most all of it. An impoundment left with
// (almost) no water settles nothing: its pools go with the outflow.
inline real settled_fraction(real area_ha, real velocity, real volume) {
  if (volume < 0.001f) return 0.0f;
  return std::min(1.0f, area_ha * 10000.0f * velocity / volume);
}

inline void settle(const Pools& p, real p_frac, real n_frac) {
  const real p_kept = 1.0f - p_frac;
  const real n_kept = 1.0f - n_frac;
  for_p_pools(p, [p_kept](real& pool) { pool = pool * p_kept; });
  for_n_pools(p, [n_kept](real& pool) { pool = pool * n_kept; });
}

// Total phosphorus of the pools, kg.
inline real total_p(const Pools& p) { return p.solp_surq + p.orgp + p.minp_sed + p.solp; }

// Chlorophyll-a (kg in `water` m3) and Secchi depth (m) from the total phosphorus
// concentration `tp` (mg/m3); both 0 for water without phosphorus or algae.
struct Clarity {
  real chla = 0.0f;
  real secchi = 0.0f;
};
inline Clarity clarity(real tp, real water, real chla_coef, real secchi_coef) {
  Clarity c;
  real chla_conc = 0.0f;  // mg/m3
  if (tp > 0.0001f) {
    chla_conc = chla_coef * 0.551f * std::pow(tp, 0.76f);
    c.chla = water * chla_conc * 1e-6f;
  }
  if (chla_conc > 0.0001f) c.secchi = secchi_coef * 6.35f * std::pow(chla_conc, -0.473f);
  return c;
}

// f(load, pool) for each load of HRU j (kg/ha) and the pool (kg) an outflow returns to it.
template <class F>
inline void for_loads(ModelState& s, integer j, const Pools& p, F&& f) {
  f(s.hru_surq_solp(j), p.solp_surq);
  f(s.hru_sed_active_minp(j), p.minp_sed);
  f(s.hru_sed_orgp(j), p.orgp);
  f(s.hru_solp_gwq(j), p.solp);
  f(s.hru_sed_orgn(j), p.orgn);
  f(s.hru_surq_no3(j), p.no3_surq);
  f(s.hru_lat_no3(j), p.no3_latq);
  f(s.hru_no3_gwq(j), p.no3_gw);
}

// The outflow's share f of each pool returns to the HRU's load it pairs with (kg/ha); the
// pools keep the rest.
inline void release(ModelState& s, integer j, const Pools& p, real share) {
  const real area_ha = s.hru_area_ha(j);
  for_loads(s, j, p, [share, area_ha](real& load, real pool) { load += share * pool / area_ha; });
  const real kept = 1.0f - share;
  for_pools(p, [kept](real& pool) { pool = pool * kept; });
}

// What release with a share of +0 does to the loads of HRU j when every pool is finite and
// at least +0: each gains +0 (the pools keep their bits under a factor of 1).
inline void add_nothing(ModelState& s, integer j, const Pools& p) {
  for_loads(s, j, p, [](real& load, real) { load += 0.0f; });
}

}  // namespace vorn::impoundment
