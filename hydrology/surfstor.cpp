// Lag of what surface runoff carries: sediment, sediment-attached and soluble nutrients,
// bacteria and pesticides join the HRU's surface stores and leave them at the release
// fraction of the runoff water.
#include "hydrology/hydrology.hpp"

namespace vorn {
namespace {

// The day's `amount` joins `store`, which releases the share `release` of itself as the
// day's new amount. Like the water store, these stores never run quite dry (1e-6).
inline void lag_through(real& store, real& amount, real release) {
  real held = store + amount;
  if (held < 1e-6f) held = 1e-6f;
  amount = held * release;
  store = held - amount;
}

}  // namespace

void surfstor(ModelState& s) {
  const integer j = s.current_hru;
  const real release = s.hru_surf_lag_frac(j);

  // Slots 2 to 12 of hru_surf_lag and the day's values they replace by what they release;
  // a call each rather than a loop over pointers, so that each value stays in a register.
  Array2<real>& lag = s.hru_surf_lag;
  lag_through(lag(2, j), s.hru_sed_yield(j), release);        // sediment, t
  lag_through(lag(3, j), s.hru_sed_orgn(j), release);         // organic N on sediment, kg N/ha
  lag_through(lag(4, j), s.hru_sed_orgp(j), release);         // organic P on sediment, kg P/ha
  lag_through(lag(5, j), s.hru_surq_no3(j), release);         // nitrate in runoff, kg N/ha
  lag_through(lag(6, j), s.hru_surq_solp(j), release);        // soluble P in runoff, kg P/ha
  lag_through(lag(7, j), s.hru_sed_stable_minp(j), release);  // stable mineral P on sediment
  lag_through(lag(8, j), s.hru_sed_active_minp(j), release);  // active mineral P on sediment
  // Bacteria, count/ha: less-persistent and persistent in runoff, then on sediment.
  lag_through(lag(9, j), s.bact_lp_surq_day, release);
  lag_through(lag(10, j), s.bact_p_surq_day, release);
  lag_through(lag(11, j), s.bact_lp_sed_day, release);
  lag_through(lag(12, j), s.bact_p_sed_day, release);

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
