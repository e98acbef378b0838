#include <initializer_list>

#include "soilchem/soilchem.hpp"

namespace vorn {

// Organic N attached to the day's sediment yield, kg/ha, taken from the three organic N pools
// of the surface layer in proportion to their sizes. unit_level 0 or below works on the HRU
// current_hru and its soil; a subbasin number uses that subbasin's area-weighted surface layer
// and changes no pool.
void orgn(ModelState& s, integer unit_level) {
  const integer j = s.current_hru;

  if (unit_level > 0) {
    const integer sub = unit_level;
    // Soil mass of the surface layer per unit concentration, kg/ha per g/t.
    const real layer_mass = s.sub_bd_layer1(sub) * s.sol_depth(1, j) / 100.0f;
    const real area_ha = s.bsn_area_ha * s.sub_area_frac(sub);
    // A subbasin without soil or area under it carries nothing.
    if (!(layer_mass > 0.0f) || !(area_ha > 0.0f)) {
      s.hru_sed_orgn(j) = 0.0f;
      return;
    }
    const real conc_g_t = s.sub_orgn_layer1(sub) * s.sed_enrich_ratio / layer_mass;
    s.hru_sed_orgn(j) = 0.001f * conc_g_t * s.hru_sed_yield(j) / area_ha;
    return;
  }

  real& active = s.sol_orgn_active(1, j);
  real& stable = s.sol_orgn_stable(1, j);
  real& fresh = s.sol_orgn_fresh(1, j);
  const real total = active + stable + fresh;  // kg N/ha

  const real layer_mass = s.sol_bulk_density(1, j) * s.sol_depth(1, j) / 100.0f;
  const real ratio = s.hru_er_orgn(j) > 0.001f ? s.hru_er_orgn(j) : s.sed_enrich_ratio;
  const real conc_g_t = total * ratio / layer_mass;
  real load = 0.001f * conc_g_t * s.hru_sed_yield(j) / s.hru_area_ha(j);

  // Every load comes out of the pools, however small they are: a load without its loss would
  // create nitrogen. A pool driven below 0 is emptied and the load loses the shortfall.
  if (total > 0.0f) {
    const real active_start = active;
    const real stable_start = stable;
    const real fresh_start = fresh;
    active -= load * active_start / total;
    stable -= load * stable_start / total;
    fresh -= load * fresh_start / total;
    for (real* pool : {&active, &stable, &fresh}) {
      if (*pool < 0.0f) {
        load += *pool;
        *pool = 0.0f;
      }
    }
  }
  s.hru_sed_orgn(j) = load;
}

}  // namespace vorn
