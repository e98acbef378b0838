#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

// The day's flows of one layer: solution to active (rmp1) and active to stable (roc), kg P/ha.
struct LayerFlows {
  real rmp1;
  real roc;
};

// One layer's pools moved by the day's sorption; `rto` is the solution P held in balance per
// kg of active P, unused when all added P stays in solution.
inline LayerFlows sorb_layer(real& solp, real& active, real& stable, bool all_in_solution,
                             real rto) {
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
  return {rmp1, roc};
}

#if defined(__SSE2__)
// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline __m128 select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// sorb_layer on four neighbouring layers at once, lane by lane the same operations and
// choices in the same order (not for an index of 1 or more, whose first flow differs), so
// each layer gets the very bits the one-layer step gives it. The columns point at the first
// of the four layers; the flows go to rmp1_out and roc_out, layer by layer.
inline void sorb_four_layers(real* solp_col, real* active_col, real* stable_col, real rto,
                             real* rmp1_out, real* roc_out) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 tenth = _mm_set1_ps(0.1f);
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 solp = _mm_loadu_ps(solp_col);
  const __m128 active = _mm_loadu_ps(active_col);
  const __m128 stable = _mm_loadu_ps(stable_col);

  __m128 rmp1 = _mm_sub_ps(solp, _mm_mul_ps(active, _mm_set1_ps(rto)));
  rmp1 = select(_mm_cmpgt_ps(rmp1, zero), _mm_mul_ps(rmp1, tenth), rmp1);
  rmp1 = select(_mm_cmpgt_ps(rmp1, solp), solp, rmp1);

  __m128 roc =
      _mm_mul_ps(_mm_set1_ps(0.0006f), _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(4.0f), active), stable));
  roc = select(_mm_cmplt_ps(roc, zero), _mm_mul_ps(roc, tenth), roc);
  roc = select(_mm_cmpgt_ps(roc, active), active, roc);

  const __m128 active_left = _mm_sub_ps(active, roc);
  rmp1 = select(_mm_cmpgt_ps(_mm_xor_ps(rmp1, sign), active_left), _mm_xor_ps(active_left, sign),
                rmp1);

  __m128 stable_new = _mm_add_ps(stable, roc);
  stable_new = select(_mm_cmplt_ps(stable_new, zero), zero, stable_new);
  __m128 active_new = _mm_add_ps(_mm_sub_ps(active, roc), rmp1);
  active_new = select(_mm_cmplt_ps(active_new, zero), zero, active_new);
  __m128 solp_new = _mm_sub_ps(solp, rmp1);
  solp_new = select(_mm_cmplt_ps(solp_new, zero), zero, solp_new);

  _mm_storeu_ps(stable_col, stable_new);
  _mm_storeu_ps(active_col, active_new);
  _mm_storeu_ps(solp_col, solp_new);
  _mm_storeu_ps(rmp1_out, rmp1);
  _mm_storeu_ps(roc_out, roc);
}
#endif

}  // namespace

// Sorption of mineral phosphorus in each soil layer of the HRU: the solution and the active
// pool move toward the balance set by the availability index, the active and the stable pool
// toward a stable pool four times the active one.
void pminrl(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  if (layers < 1) return;
  const bool summed = s.year_index > s.skip_years;
  const real area_frac = s.hru_area_frac(j);
  const real index = s.bsn_p_avail_index;
  // Solution P held in balance per kg of active P. An index of 1 (all added P stays in
  // solution) has no active P at balance.
  const bool all_in_solution = !(index < 1.0f);
  const real rto = all_in_solution ? 0.0f : index / (1.0f - index);

  // The HRU's layers as plain columns, layer 1 first; the checked build checks the last
  // layer's indices here.
  real* const solp_col = layer_column(s.sol_solp, layers, j);
  real* const active_col = layer_column(s.sol_minp_active, layers, j);
  real* const stable_col = layer_column(s.sol_minp_stable, layers, j);

  // Each layer's flows go into the sums layer by layer, as the layers are taken.
  const auto add_flows = [&s, area_frac](real rmp1, real roc) {
    s.out_bsn_p_act_to_sta += roc * area_frac;
    s.out_bsn_p_act_to_sol += rmp1 * area_frac;
    s.p_act_to_sta_day += roc;
    s.p_sol_to_act_day += rmp1;
  };

  integer k = 1;
#if defined(__SSE2__)
  // Four whole layers at a time; the one-layer step takes the rest.
  if (!all_in_solution) {
    for (; k + 3 <= layers; k += 4) {
      real rmp1[4];
      real roc[4];
      sorb_four_layers(solp_col + (k - 1), active_col + (k - 1), stable_col + (k - 1), rto, rmp1,
                       roc);
      if (summed) {
        for (int lane = 0; lane < 4; ++lane) add_flows(rmp1[lane], roc[lane]);
      }
    }
  }
#endif
  for (; k <= layers; ++k) {
    const LayerFlows flows =
        sorb_layer(solp_col[k - 1], active_col[k - 1], stable_col[k - 1], all_in_solution, rto);
    if (summed) add_flows(flows.rmp1, flows.roc);
  }
}

}  // namespace vorn
