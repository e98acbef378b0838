// Lag of what surface runoff carries: sediment, sediment-attached and soluble nutrients,
// bacteria and pesticides join the HRU's surface stores and leave them at the release
// fraction of the runoff water.
#include "hydrology/hydrology.hpp"

namespace vorn {

void surfstor(ModelState& s) {
  const integer j = s.current_hru;
  const real release = s.hru_surf_lag_frac(j);

  // The day's value of slots 2 to 12 of hru_surf_lag, replaced by what the store releases.
  real* const day[11] = {
      &s.hru_sed_yield(j),        // 2 sediment, t
      &s.hru_sed_orgn(j),         // 3 organic N on sediment, kg N/ha
      &s.hru_sed_orgp(j),         // 4 organic P on sediment, kg P/ha
      &s.hru_surq_no3(j),         // 5 nitrate in runoff, kg N/ha
      &s.hru_surq_solp(j),        // 6 soluble P in runoff, kg P/ha
      &s.hru_sed_stable_minp(j),  // 7 stable mineral P on sediment, kg P/ha
      &s.hru_sed_active_minp(j),  // 8 active mineral P on sediment, kg P/ha
      &s.bact_lp_surq_day,        // 9 less-persistent bacteria in runoff, count/ha
      &s.bact_p_surq_day,         // 10 persistent bacteria in runoff, count/ha
      &s.bact_lp_sed_day,         // 11 less-persistent bacteria on sediment, count/ha
      &s.bact_p_sed_day,          // 12 persistent bacteria on sediment, count/ha
  };
  for (integer slot = 2; slot <= 12; ++slot) {
    real& amount = *day[slot - 2];
    // Like the water store, these stores never run quite dry (1e-6).
    real store = s.hru_surf_lag(slot, j) + amount;
    if (store < 1e-6f) store = 1e-6f;
    amount = store * release;
    s.hru_surf_lag(slot, j) = store - amount;
  }

  if (s.hru_has_pesticide(j) != 1) return;
  for (integer k = 1; k <= s.pesticide_count; ++k) {
    real& soluble_store = s.hru_pst_lag(k, 1, j);
    real& sorbed_store = s.hru_pst_lag(k, 2, j);
    soluble_store += s.hru_solpst_surq(k, j);
    if (soluble_store < 1e-10f) soluble_store = 0.0f;
    sorbed_store += s.hru_sorpst_sed(k, j);
    if (sorbed_store < 1e-10f) sorbed_store = 0.0f;
    s.hru_solpst_surq(k, j) = soluble_store * release;
    s.hru_sorpst_sed(k, j) = sorbed_store * release;
    soluble_store -= s.hru_solpst_surq(k, j);
    sorbed_store -= s.hru_sorpst_sed(k, j);
  }
}

}  // namespace vorn
