// Lag of subsurface flow: lateral flow with its nitrate and pesticide, and tile flow, join the
// HRU's subsurface stores and leave them at their daily release fractions.
#include "hydrology/hydrology.hpp"

namespace vorn {

void substor(ModelState& s) {
  const integer j = s.current_hru;
  const real lat_release = s.hru_lat_ttime(j);  // fraction of the store per day
  const real tile_release = s.hru_tile_lag_frac(j);

  s.lat_lag_water_start = s.hru_subsurf_lag(1, j);
  // The three stores in locals, stored back at the end: as state values they would be
  // reloaded after every store to the state.
  real lat_store = s.hru_subsurf_lag(1, j) + s.hru_latq(j);     // mm
  real no3_store = s.hru_subsurf_lag(2, j) + s.hru_lat_no3(j);  // kg N/ha
  real tile_store = s.hru_subsurf_lag(3, j) + s.tile_flow_day;  // mm
  if (lat_store < 1e-6f) lat_store = 0.0f;
  if (no3_store < 1e-6f) no3_store = 0.0f;
  if (tile_store < 1e-6f) tile_store = 0.0f;

  // Releases too small to count stay in their store.
  real lat_out = lat_store * lat_release;
  real no3_out = no3_store * lat_release;
  real tile_out = tile_store * tile_release;
  if (lat_out < 1e-6f) lat_out = 0.0f;
  if (no3_out < 1e-6f) no3_out = 0.0f;
  if (tile_out < 1e-6f) tile_out = 0.0f;
  s.hru_latq(j) = lat_out;
  s.hru_lat_no3(j) = no3_out;
  s.tile_flow_day = tile_out;

  // The lateral-flow pesticide: its store takes the day's load and releases at the lateral
  // rate. Nothing above reads or writes it, so one pass over the pesticides does it all.
  const integer pesticides = s.hru_has_pesticide(j) == 1 ? s.pesticide_count : 0;
  if (pesticides >= 1) {
    static_cast<void>(s.hru_pst_lag(pesticides, 3, j));
    static_cast<void>(s.pst_latq_day(pesticides));
    real* const lag = &s.hru_pst_lag(1, 3, j);
    real* const day = &s.pst_latq_day(1);
    for (integer k = 0; k < pesticides; ++k) {
      real store = lag[k];
      if (store < 1e-6f) store = 0.0f;
      store += day[k];
      const real out = store * lat_release;
      day[k] = out;
      lag[k] = store - out;
    }
  }
  s.hru_subsurf_lag(1, j) = lat_store - lat_out;
  s.hru_subsurf_lag(2, j) = no3_store - no3_out;
  s.hru_subsurf_lag(3, j) = tile_store - tile_out;
}

}  // namespace vorn
