#pragma once
// The layered uptake of a soil nutrient pool by the roots, shared by nitrogen and phosphorus
// uptake.
#include <cmath>
#include <type_traits>

#include "state/model_state.hpp"

namespace vorn {

// Takes up to `demand` (kg/ha) from pool(layer, j) of the layers down to the root tip, the
// share available down to depth d being (1 - exp(-dist d / R)) / norm of the demand; what a
// layer cannot supply passes on whole to the layers below. Adds the uptake to `uptake` and
// takes it from the pool. A root of 0.01 mm or less draws on layer 1 alone, with the whole
// demand available there and no more (a rooting depth of 0 would make the shares 0/0, and
// demand / norm would take more than the plant asks for when norm < 1). `kept` picks the
// nutrient's exponentials of sol_nutrient_uptake_exp, kept per layer of the HRU.
template <class Pool>
void uptake_by_layer(ModelState& s, integer j, Pool& pool, real demand, real dist, real norm,
                     real& uptake, KeptSoilTerm KeptNutrientUptake::*kept) {
  const real root = s.plant_root_depth;  // mm
  const integer layers = s.hru_layer_count(j);
  if (layers < 1) return;
  // The HRU's layers as plain columns, layer 1 first (the layer index varies fastest), so that
  // the loop does not re-derive the HRU's offset layer by layer; the checked build checks the
  // last layer's indices here.
  static_cast<void>(pool(layers, j));
  static_cast<void>(s.sol_depth(layers, j));
  real* const pool_col = &pool(1, j);
  const real* const depth_col = &s.sol_depth(1, j);
  // The HRU's kept exponentials, layer 1 first; null in a state sized without them.
  KeptNutrientUptake* kept_layers = nullptr;
  if (layers <= s.sol_nutrient_uptake_exp.extent(1) && j <= s.sol_nutrient_uptake_exp.extent(2))
    kept_layers = &s.sol_nutrient_uptake_exp(1, j);
  // The layer loop, made apart for the usual case (roots deeper than 0.01 mm, kept terms) so
  // that it tests neither in each layer. The running total stays in a register: the pool's
  // stores in the loop cannot reach it.
  const auto layer_loop = [&](auto rooted_with_kept) {
    real total = uptake;
    for (integer ly = 1; ly <= layers; ++ly) {
      const bool root_tip = root <= depth_col[ly - 1];
      const real depth = root_tip ? root : depth_col[ly - 1];
      real potential = demand;
      if (decltype(rooted_with_kept)::value || !(root <= 0.01f)) {
        const real x = -dist * depth / root;
        const real e = decltype(rooted_with_kept)::value
                           ? kept_exp(&(kept_layers[ly - 1].*kept), x)
                           : kept_exp(kept_layers != nullptr ? &(kept_layers[ly - 1].*kept)
                                                             : nullptr,
                                      x);
        potential = (1.0f - e) * demand / norm;
      }
      real taken = potential - total;
      real& available = pool_col[ly - 1];
      if (available < taken) taken = available;
      total += taken;
      available -= taken;
      if (root_tip) break;
    }
    uptake = total;
  };
  if (kept_layers != nullptr && !(root <= 0.01f))
    layer_loop(std::true_type{});
  else
    layer_loop(std::false_type{});
}

// Optimal nutrient fraction of the biomass (kg/kg) at heat-unit fraction h: falls along an
// S-curve from the emergence value to the maturity value.
inline real optimal_fraction(real emergence, real maturity, real shape1, real shape2, real h) {
  return (emergence - maturity) * (1.0f - h / (h + std::exp(shape1 - shape2 * h))) + maturity;
}

}  // namespace vorn
