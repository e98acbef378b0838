#include "soilchem/soilchem.hpp"

namespace vorn {

// Soluble P of the groundwater flow from the aquifer's fixed concentration: mg P/L times mm
// divided by 100 gives kg P/ha.
void gwnutr(ModelState& s) {
  const integer j = s.current_hru;
  s.hru_solp_gwq(j) = s.hru_gw_solp_conc(j) * s.hru_gwq(j) / 100.0f;
}

}  // namespace vorn
