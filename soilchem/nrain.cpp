#include "soilchem/soilchem.hpp"

namespace vorn {

// Nitrate and ammonium of the day's rain into the surface layer: a concentration in mg N/L over
// a depth of water in mm gives kg N/ha by the factor 0.01.
void nrain(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);
  const real no3_kg_ha = 0.01f * s.sub_rain_no3_conc(sub) * s.precip_day;
  const real nh4_kg_ha = 0.01f * s.sub_rain_nh4_conc(sub) * s.precip_day;
  s.rain_no3_day = no3_kg_ha;
  s.sol_no3(1, j) += no3_kg_ha;
  s.sol_nh4(1, j) += nh4_kg_ha;
  if (s.year_index > s.skip_years) s.out_bsn_no3_rain += no3_kg_ha * s.hru_area_frac(j);
}

}  // namespace vorn
