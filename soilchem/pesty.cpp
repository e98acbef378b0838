#include "soilchem/soilchem.hpp"

namespace vorn {

// Pesticide sorbed to the day's eroded sediment, taken from soil layer 1. Sorbed pesticide
// leaves only from an HRU's own surface: a subbasin-level call has nothing to move.
void pesty(ModelState& s, integer unit_level) {
  if (unit_level >= 1) return;
  const integer j = s.current_hru;
  if (s.hru_has_pesticide(j) == 0) return;
  const real sed_t = s.hru_sed_yield(j);
  const real area_ha = s.hru_area_ha(j);
  for (integer k = 1; k <= s.pesticide_count; ++k) {
    const integer n = s.pesticide_db_index(k);
    if (n < 1) continue;
    const real pool_kg_ha = s.sol_pst(k, j, 1);
    if (pool_kg_ha < 0.0001f) continue;
    // Sorbed concentration of the surface soil, g per t of soil, from layer 1's holding
    // capacity as pestlch left it today.
    // A partition coefficient of 0 or less (a Koc of 0 or less in the database) sorbs nothing.
    const real kd = s.sol_pst_kd(k, j, 1);
    const real sorbed_g_t =
        kd > 0.0f ? 100.0f * kd * pool_kg_ha / (s.hru_pst_surf_cap(k, j) + 1.0e-10f) : 0.0f;
    const real enrichment =
        s.hru_pst_enrich_ratio(k, j) > 0.0f ? s.hru_pst_enrich_ratio(k, j) : s.sed_enrich_ratio;
    real sed_kg_ha = 0.001f * sed_t * sorbed_g_t * enrichment / area_ha;
    if (sed_kg_ha < 0.0f) sed_kg_ha = 0.0f;
    if (sed_kg_ha > pool_kg_ha) sed_kg_ha = pool_kg_ha;
    s.hru_sorpst_sed(k, j) = sed_kg_ha;
    s.sol_pst(k, j, 1) = pool_kg_ha - sed_kg_ha;
  }
}

}  // namespace vorn
