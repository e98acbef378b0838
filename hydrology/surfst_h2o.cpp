// Lag of surface runoff: the day's runoff joins the HRU's surface store, and the store's
// daily release fraction reaches the main channel.
#include "hydrology/hydrology.hpp"

namespace vorn {

void surfst_h2o(ModelState& s) {
  const integer j = s.current_hru;
  s.surf_lag_water_start = s.hru_surf_lag(1, j);
  // The store never runs quite dry (1e-6 mm).
  real store = s.hru_surf_lag(1, j) + s.hru_surq(j);
  if (store < 1e-6f) store = 1e-6f;
  s.runoff_to_channel = store * s.hru_surf_lag_frac(j);
  s.hru_surf_lag(1, j) = store - s.runoff_to_channel;
}

}  // namespace vorn
