// Sediment carried by lateral and groundwater flow, added to the HRU's sediment yield before
// the surface lag.
#include "hydrology/hydrology.hpp"

namespace vorn {

void latsed(ModelState& s) {
  const integer j = s.current_hru;
  // mm x km2 x (mg/l x 0.001) gives t: 1 mm over 1 km2 is 1000 m3, at 1 mg/l 0.001 t.
  real sediment = s.hru_sed_yield(j) +
                  (s.hru_latq(j) + s.hru_gwq(j)) * s.hru_area_km2(j) * s.hru_lat_sed_conc(j);
  if (sediment < 0.0f) sediment = 0.0f;
  s.hru_sed_yield(j) = sediment;
}

}  // namespace vorn
