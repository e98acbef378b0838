#include <cmath>

#include "soilchem/soilchem.hpp"

namespace vorn {

// Enrichment ratio of the day's eroded sediment: the finer, nutrient-rich particles leave
// first, the more so the less sediment the runoff carries. unit_level 0 or below works on the
// HRU current_hru; a subbasin number works on that subbasin's runoff (its soil is not changed).
void enrsb(ModelState& s, integer unit_level) {
  const integer j = s.current_hru;
  if (s.hru_sed_yield(j) < 1.e-4f) s.hru_sed_yield(j) = 0.0f;

  // Sediment concentration of the runoff, t/m3: t over ha x mm, 1 ha mm = 10 m3.
  real runoff_ha_mm;
  if (unit_level <= 0) {
    runoff_ha_mm = s.hru_area_ha(j) * s.hru_surq(j);
  } else {
    const integer sub = unit_level;
    runoff_ha_mm = s.bsn_area_ha * s.sub_area_frac(sub) * s.sub_surq_gen(sub);
  }
  const real conc_t_m3 = 0.1f * s.hru_sed_yield(j) / (runoff_ha_mm + 1.e-6f);

  real ratio = 0.0f;
  if (conc_t_m3 > 1.e-6f) ratio = 0.78f * std::pow(conc_t_m3, -0.2468f);
  if (ratio > 3.5f) ratio = 3.5f;
  s.sed_enrich_ratio = ratio;
}

}  // namespace vorn
