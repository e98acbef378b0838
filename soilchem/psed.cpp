#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// Empties a pool driven below 0 and takes the shortfall off the load it went to.
void floor_pool(real& pool, real& load) {
  if (pool < 0.0f) {
    load += pool;
    pool = 0.0f;
  }
}

}  // namespace

// Organic and mineral P attached to the day's sediment yield, kg/ha, shared between the
// organic, active mineral and stable mineral pools of the surface layer by their sizes.
// unit_level 0 or below works on the HRU current_hru and its soil; a subbasin number uses
// that subbasin's area-weighted surface layer and changes no pool.
void psed(ModelState& s, integer unit_level) {
  const integer j = s.current_hru;

  if (unit_level > 0) {
    const integer sub = unit_level;
    const real total = s.sub_orgp_layer1(sub) + s.sub_minp_act_layer1(sub) +
                       s.sub_minp_sta_layer1(sub);  // kg P/ha
    const real layer_mass = s.sub_bd_layer1(sub) * s.sol_depth(1, j) / 100.0f;
    const real area_ha = s.bsn_area_ha * s.sub_area_frac(sub);
    real org_share = 0.0f, act_share = 0.0f, sta_share = 0.0f;
    if (total > 0.001f) {
      org_share = s.sub_orgp_layer1(sub) / total;
      act_share = s.sub_minp_act_layer1(sub) / total;
      sta_share = s.sub_minp_sta_layer1(sub) / total;
    }
    real sed_p = 0.0f;
    // A subbasin without soil or area under it carries nothing.
    if (layer_mass > 0.0f && area_ha > 0.0f)
      sed_p = 0.001f * (total * s.sed_enrich_ratio / layer_mass) * s.hru_sed_yield(j) / area_ha;
    s.hru_sed_orgp(j) = sed_p * org_share;
    s.hru_sed_active_minp(j) = sed_p * act_share;
    s.hru_sed_stable_minp(j) = sed_p * sta_share;
    return;
  }

  real& humus_p = s.sol_orgp(1, j);
  real& fresh_p = s.sol_orgp_fresh(1, j);
  real& active_p = s.sol_minp_active(1, j);
  real& stable_p = s.sol_minp_stable(1, j);
  const real organic = humus_p + fresh_p;
  const real total = organic + active_p + stable_p;  // kg P/ha
  real org_share = 0.0f, act_share = 0.0f, sta_share = 0.0f;
  if (total > 0.001f) {
    org_share = organic / total;
    act_share = active_p / total;
    sta_share = stable_p / total;
  }

  // The subbasin's area-weighted surface layer, before the sediment takes its share.
  const integer sub = s.cmd_arg1;
  const real frac = s.hru_area_frac(j);
  s.sub_orgp_layer1(sub) += organic * frac;
  s.sub_minp_act_layer1(sub) += active_p * frac;
  s.sub_minp_sta_layer1(sub) += stable_p * frac;

  const real layer_mass = s.sol_bulk_density(1, j) * s.sol_depth(1, j) / 100.0f;
  const real ratio = s.hru_er_orgp(j) > 0.001f ? s.hru_er_orgp(j) : s.sed_enrich_ratio;
  const real conc_g_t = total * ratio / layer_mass;
  const real sed_p = 0.001f * conc_g_t * s.hru_sed_yield(j) / s.hru_area_ha(j);
  real org_load = sed_p * org_share;
  real act_load = sed_p * act_share;
  real sta_load = sed_p * sta_share;

  // Every organic load comes out of the organic pools, however small they are: a load without
  // its loss would create phosphorus.
  if (organic > 0.0f) {
    const real humus_start = humus_p;
    const real fresh_start = fresh_p;
    humus_p -= org_load * humus_start / organic;
    fresh_p -= org_load * fresh_start / organic;
  }
  active_p -= act_load;
  stable_p -= sta_load;

  floor_pool(humus_p, org_load);
  floor_pool(fresh_p, org_load);
  floor_pool(active_p, act_load);
  floor_pool(stable_p, sta_load);

  s.hru_sed_orgp(j) = org_load;
  s.hru_sed_active_minp(j) = act_load;
  s.hru_sed_stable_minp(j) = sta_load;
}

}  // namespace vorn
