#include "soilchem/soilchem.hpp"

namespace vorn {

// Rain washes part of the pesticide on the foliage onto the soil surface (layer 1).
void washp(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_has_pesticide(j) == 0) return;
  for (integer k = 1; k <= s.pesticide_count; ++k) {
    const integer n = s.pesticide_db_index(k);
    if (n < 1) continue;
    const real foliage_kg_ha = s.hru_pst_foliage(k, j);
    if (foliage_kg_ha < 0.0001f) continue;
    // A negative wash-off fraction in the database washes nothing (rather than lifting
    // pesticide from the soil onto the leaves).
    real washed_kg_ha = s.pest_washoff_frac(n) * foliage_kg_ha;
    if (washed_kg_ha > foliage_kg_ha) washed_kg_ha = foliage_kg_ha;
    if (washed_kg_ha < 0.0f) washed_kg_ha = 0.0f;
    s.sol_pst(k, j, 1) += washed_kg_ha;
    s.hru_pst_foliage(k, j) = foliage_kg_ha - washed_kg_ha;
  }
}

}  // namespace vorn
