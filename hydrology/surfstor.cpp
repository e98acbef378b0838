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
  auto& lag = s.hru_surf_lag;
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
  const integer pesticides = s.pesticide_count;
  if (pesticides < 1) return;
  // The HRU's pesticides through column pointers (checked at the last pesticide), the stores
  // in locals: through the state each value would be reloaded after every store.
  static_cast<void>(s.hru_pst_lag(pesticides, 2, j));
  static_cast<void>(s.hru_solpst_surq(pesticides, j));
  static_cast<void>(s.hru_sorpst_sed(pesticides, j));
  real* const soluble_lag = &s.hru_pst_lag(1, 1, j);
  real* const sorbed_lag = &s.hru_pst_lag(1, 2, j);
  real* const soluble = &s.hru_solpst_surq(1, j);
  real* const sorbed = &s.hru_sorpst_sed(1, j);
  for (integer k = 0; k < pesticides; ++k) {
    real soluble_store = soluble_lag[k] + soluble[k];
    if (soluble_store < 1e-10f) soluble_store = 0.0f;
    real sorbed_store = sorbed_lag[k] + sorbed[k];
    if (sorbed_store < 1e-10f) sorbed_store = 0.0f;
    const real soluble_out = soluble_store * release;
    const real sorbed_out = sorbed_store * release;
    soluble[k] = soluble_out;
    sorbed[k] = sorbed_out;
    soluble_lag[k] = soluble_store - soluble_out;
    sorbed_lag[k] = sorbed_store - sorbed_out;
  }
}

}  // namespace vorn
