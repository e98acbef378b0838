#include "soilchem/soilchem.hpp"

namespace vorn {

// Sorption of mineral phosphorus in each soil layer of the HRU: the solution and the active
// pool move toward the balance set by the availability index, the active and the stable pool
// toward a stable pool four times the active one.
void pminrl(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  const bool summed = s.year_index > s.skip_years;
  const real area_frac = s.hru_area_frac(j);
  const real index = s.bsn_p_avail_index;
  // Solution P held in balance per kg of active P. An index of 1 (all added P stays in
  // solution) has no active P at balance.
  const bool all_in_solution = !(index < 1.0f);
  const real rto = all_in_solution ? 0.0f : index / (1.0f - index);

  for (integer k = 1; k <= layers; ++k) {
    real& solp = s.sol_solp(k, j);           // kg P/ha
    real& active = s.sol_minp_active(k, j);  // kg P/ha
    real& stable = s.sol_minp_stable(k, j);  // kg P/ha

    // Solution to active, positive into the active pool: a surplus in solution sorbs at a
    // tenth of the imbalance a day, a deficit is refilled in full.
    real rmp1 = all_in_solution ? -active : solp - active * rto;
    if (rmp1 > 0.0f) rmp1 *= 0.1f;
    if (rmp1 > solp) rmp1 = solp;

    // Active to stable: 0.0006 of the imbalance a day, a tenth of that back.
    real roc = 0.0006f * (4.0f * active - stable);
    if (roc < 0.0f) roc *= 0.1f;
    if (roc > active) roc = active;

    // The solution draws no more than the active pool holds after its flow to the stable pool.
    const real active_left = active - roc;
    if (-rmp1 > active_left) rmp1 = -active_left;

    stable += roc;
    if (stable < 0.0f) stable = 0.0f;
    active = active - roc + rmp1;
    if (active < 0.0f) active = 0.0f;
    solp -= rmp1;
    if (solp < 0.0f) solp = 0.0f;

    if (summed) {
      s.out_bsn_p_act_to_sta += roc * area_frac;
      s.out_bsn_p_act_to_sol += rmp1 * area_frac;
      s.p_act_to_sta_day += roc;
      s.p_sol_to_act_day += rmp1;
    }
  }
}

}  // namespace vorn
