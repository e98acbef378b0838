#include <bit>
#include <cmath>
#include <cstdint>

#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// What the water of the HRU-day needs of the HRU to carry nitrate out of a layer.
struct LeachSetting {
  const real* sat_water;  // water at saturation of each layer, mm
  real anion_share;       // of the pores anions reach
  real tile_mm;           // tile flow of the day
  real surface_coef;      // runoff and layer-1 lateral concentration over the percolate's
  integer drain_layer;    // the layer of the tile drain, 0 without one
};

// The nitrate one layer loses, kg N/ha.
struct LayerLoads {
  real no3_left;  // the layer's nitrate after its removals
  real lateral;   // with lateral flow, and tile flow in the drain layer
  real perc;      // with percolation, into the layer below
};

// Layer k's removals from its nitrate no3 (what percolated into it included): runoff (layer 1
// only, stored in hru_surq_no3), lateral and tile flow, percolation, each limited to what the
// layer still holds. Out of line: on most days the loop below takes a shorter way.
[[gnu::noinline]] LayerLoads leach_layer(ModelState& s, const LeachSetting& set, integer k,
                                         real no3, real perc_mm, real lat_mm) {
  const integer j = s.current_hru;
  const real runoff_mm = k == 1 ? s.hru_surq(j) : 0.0f;
  const real no3_now = no3;
  // No water leaves a layer that holds nitrate: every load below is a concentration times a
  // zero flow, the same signed zero for any finite concentration of at least 0, which a pool
  // between 0 and 1e20 gives (an overflow of the diluted one would stop the run). Then the
  // concentration, and its exponential, is not needed.
  const bool tile_layer = k > 1 && k == set.drain_layer;
  const bool no_outflow = runoff_mm == 0.0f && perc_mm == 0.0f && lat_mm == 0.0f &&
                          (!tile_layer || set.tile_mm == 0.0f) && no3_now > 0.0f &&
                          no3_now < 1.0e20f;
  real conc = 0.0f;  // kg N/ha per mm
  if (!no_outflow) {
    const real mobile_mm = runoff_mm + perc_mm + lat_mm + 1.e-10f;
    // Pore water that anions reach, mm. Without any (all excluded, or a layer that holds no
    // water at saturation) the mobile water mixes with the whole layer's nitrate: the limit
    // of the exponential below. The mobile share 1 - e^-x is taken as -expm1(-x) in double:
    // with only the 1e-10 mm of a drain layer that loses water to its tile alone, 1 - e^-x in
    // single precision is 0 and the tile would carry no nitrate.
    const real anion_pore_mm = set.anion_share * set.sat_water[k - 1];
    const real mobile_no3 =
        anion_pore_mm > 0.0f
            ? no3_now *
                  static_cast<real>(-std::expm1(static_cast<double>(-mobile_mm / anion_pore_mm)))
            : no3_now;
    conc = mobile_no3 / mobile_mm;
    if (conc < 0.0f) conc = 0.0f;
  }
  const real conc_surface = set.surface_coef * conc;

  if (k == 1) {
    real runoff_no3 = conc_surface * runoff_mm;
    if (runoff_no3 > no3) runoff_no3 = no3;
    s.hru_surq_no3(j) = runoff_no3;
    no3 -= runoff_no3;
  }

  real lateral_no3;
  if (k == 1)
    lateral_no3 = conc_surface * lat_mm;
  else if (k == set.drain_layer)
    lateral_no3 = conc * (set.tile_mm + lat_mm);
  else
    lateral_no3 = conc * lat_mm;
  if (lateral_no3 > no3) lateral_no3 = no3;
  no3 -= lateral_no3;

  real perc_no3 = conc * perc_mm;
  if (perc_no3 > no3) perc_no3 = no3;
  no3 -= perc_no3;
  return {no3, lateral_no3, perc_no3};
}

// Both flows are zero (+0 or -0), tested on their bits: a zero has none but the sign bit.
bool both_zero(real a_mm, real b_mm) {
  return ((std::bit_cast<std::uint32_t>(a_mm) | std::bit_cast<std::uint32_t>(b_mm)) << 1) == 0;
}

// 0 < x < 1e20, on the bits: positive floats order as their bits, and the bits of 0, of every
// negative value (sign bit set) and of a NaN all fall outside 1 .. bits(1e20) - 1.
bool between_0_and_1e20(real x) {
  return std::bit_cast<std::uint32_t>(x) - 1u < std::bit_cast<std::uint32_t>(1.0e20f) - 1u;
}

}  // namespace

// Nitrate carried out of each layer by the water that leaves it. The concentration of the
// mobile water is taken once per layer, before any removal; surface runoff and the lateral
// flow of the top layer carry it diluted by bsn_nitrate_perc_coef, tile flow at the full
// concentration. What percolates enters the next layer before that layer's own movement, so it
// can travel further down the same day. Amounts in kg N/ha, water in mm.
void nlch(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  if (layers < 1) {
    s.hru_no3_perc(j) = 0.0f;
    return;
  }
  // The HRU's layers of each array the loop reads or changes.
  real* const no3_n = layer_column(s.sol_no3, layers, j);
  const real* const perc = layer_column(s.sol_perc, layers, j);
  const real* const lat_flow = layer_column(s.sol_lat_flow, layers, j);
  const LeachSetting set{layer_column(s.sol_sat_water, layers, j), 1.0f - s.hru_anion_excl(j),
                         s.tile_flow_day, s.bsn_nitrate_perc_coef, s.hru_drain_layer(j)};
  const integer drain_layer = set.drain_layer;

  // The surface layer, with runoff; nothing percolates into it (+0 added, as to every layer).
  const LayerLoads top = leach_layer(s, set, 1, no3_n[0] + 0.0f, perc[0], lat_flow[0]);
  no3_n[0] = top.no3_left;
  real lat_no3_sum = s.hru_lat_no3(j) + top.lateral;  // kg N/ha
  real perc_from_above = top.perc;                    // kg N/ha

  for (integer k = 2; k <= layers; ++k) {
    // The layer's nitrate, with what percolated into it.
    const real no3 = no3_n[k - 1] + perc_from_above;
    const real perc_mm = perc[k - 1];
    const real lat_mm = lat_flow[k - 1];
    // Most layers on most days, away from a tile drain: no water leaves a layer that holds
    // nitrate (see leach_layer). Its loads are then the concentration +0 times the zero flows,
    // +0 x (+-0): each flow's own signed zero, which the layer's nitrate exceeds; so the layer
    // keeps its nitrate and passes the flows' zeros on.
    if (k != drain_layer && both_zero(perc_mm, lat_mm) && between_0_and_1e20(no3)) {
      lat_no3_sum += lat_mm;
      perc_from_above = perc_mm;
      no3_n[k - 1] = no3;
      continue;
    }
    const LayerLoads loads = leach_layer(s, set, k, no3, perc_mm, lat_mm);
    no3_n[k - 1] = loads.no3_left;
    lat_no3_sum += loads.lateral;
    perc_from_above = loads.perc;
  }

  s.hru_lat_no3(j) = lat_no3_sum;
  s.hru_no3_perc(j) = perc_from_above;
}

}  // namespace vorn
