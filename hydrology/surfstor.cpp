// Lag of what surface runoff carries: sediment, sediment-attached and soluble nutrients,
// bacteria and pesticides join the HRU's surface stores and leave them at the release
// fraction of the runoff water.
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "hydrology/hydrology.hpp"

namespace vorn {
namespace {

// The day's `amount` joins `store`, which releases the share `release` of itself as the
// day's new amount. Like the water store, these stores never run quite dry (1e-6).
[[maybe_unused]] inline void lag_through(real& store, real& amount, real release) {
  real held = store + amount;
  if (held < 1e-6f) held = 1e-6f;
  amount = held * release;
  store = held - amount;
}

}  // namespace

void surfstor(ModelState& s) {
  const integer j = s.current_hru;
  const real release = s.hru_surf_lag_frac(j);

  // Slots 2 to 12 of hru_surf_lag (the HRU's column, checked at slot 12) and the day's values
  // they replace by what they release.
  static_cast<void>(s.hru_surf_lag(12, j));
  real* const lag = &s.hru_surf_lag(1, j);
  real& sed = s.hru_sed_yield(j);                // sediment, t
  real& orgn = s.hru_sed_orgn(j);                // organic N on sediment, kg N/ha
  real& orgp = s.hru_sed_orgp(j);                // organic P on sediment, kg P/ha
  real& no3 = s.hru_surq_no3(j);                 // nitrate in runoff, kg N/ha
  real& solp = s.hru_surq_solp(j);               // soluble P in runoff, kg P/ha
  real& stable_minp = s.hru_sed_stable_minp(j);  // stable mineral P on sediment
  real& active_minp = s.hru_sed_active_minp(j);  // active mineral P on sediment
  // Bacteria, count/ha: less-persistent and persistent in runoff, then on sediment.
#if defined(__SSE2__)
  // Four slots at a time, lane by lane the very operations of lag_through (the floor as
  // max(1e-6, held), which keeps held unless 1e-6 > held); slots 9 to 12 overlap the second
  // group in slot 9, whose lane is put back as that group left it.
  {
    const __m128 rel = _mm_set1_ps(release);
    const __m128 floor = _mm_set1_ps(1e-6f);
    const auto step = [rel, floor](real* store, __m128 amount) {
      const __m128 held = _mm_max_ps(floor, _mm_add_ps(_mm_loadu_ps(store), amount));
      const __m128 out = _mm_mul_ps(held, rel);
      _mm_storeu_ps(store, _mm_sub_ps(held, out));
      return out;
    };
    alignas(16) real out[4];
    _mm_store_ps(out, step(lag + 1, _mm_setr_ps(sed, orgn, orgp, no3)));
    sed = out[0];
    orgn = out[1];
    orgp = out[2];
    no3 = out[3];
    _mm_store_ps(out,
                 step(lag + 5, _mm_setr_ps(solp, stable_minp, active_minp, s.bact_lp_surq_day)));
    solp = out[0];
    stable_minp = out[1];
    active_minp = out[2];
    s.bact_lp_surq_day = out[3];
    const __m128 slot9 = _mm_load_ss(lag + 8);
    _mm_store_ps(out, step(lag + 8, _mm_setr_ps(0.0f, s.bact_p_surq_day, s.bact_lp_sed_day,
                                                s.bact_p_sed_day)));
    _mm_store_ss(lag + 8, slot9);
    s.bact_p_surq_day = out[1];
    s.bact_lp_sed_day = out[2];
    s.bact_p_sed_day = out[3];
  }
#else
  lag_through(lag[1], sed, release);
  lag_through(lag[2], orgn, release);
  lag_through(lag[3], orgp, release);
  lag_through(lag[4], no3, release);
  lag_through(lag[5], solp, release);
  lag_through(lag[6], stable_minp, release);
  lag_through(lag[7], active_minp, release);
  lag_through(lag[8], s.bact_lp_surq_day, release);
  lag_through(lag[9], s.bact_p_surq_day, release);
  lag_through(lag[10], s.bact_lp_sed_day, release);
  lag_through(lag[11], s.bact_p_sed_day, release);
#endif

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
