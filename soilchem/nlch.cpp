#include <cmath>

#include "soilchem/layer_column.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

// Nitrate carried out of each layer by the water that leaves it. The concentration of the
// mobile water is taken once per layer, before any removal; surface runoff and the lateral
// flow of the top layer carry it diluted by bsn_nitrate_perc_coef, tile flow at the full
// concentration. What percolates enters the next layer before that layer's own movement, so it
// can travel further down the same day. Amounts in kg N/ha, water in mm.
void nlch(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  const integer drain_layer = s.hru_drain_layer(j);
  real perc_from_above = 0.0f;  // kg N/ha
  // The HRU's layers of each array the loop reads or changes.
  real* const no3_n = layer_column(s.sol_no3, layers, j);
  const real* const perc = layer_column(s.sol_perc, layers, j);
  const real* const lat_flow = layer_column(s.sol_lat_flow, layers, j);
  const real* const sat_water = layer_column(s.sol_sat_water, layers, j);
  const real anion_share = 1.0f - s.hru_anion_excl(j);  // of the pores anions reach
  real lat_no3_sum = s.hru_lat_no3(j);                  // kg N/ha
  const real tile_mm = s.tile_flow_day;
  const real surface_coef = s.bsn_nitrate_perc_coef;

  for (integer k = 1; k <= layers; ++k) {
    // The layer's nitrate, carried in a local through the layer's removals and stored once.
    real no3 = no3_n[k - 1] + perc_from_above;

    const real runoff_mm = k == 1 ? s.hru_surq(j) : 0.0f;
    const real perc_mm = perc[k - 1];
    const real lat_mm = lat_flow[k - 1];
    const real no3_now = no3;
    // No water leaves a layer that holds nitrate: every load below is a concentration times a
    // zero flow, the same signed zero for any finite concentration of at least 0, which a pool
    // between 0 and 1e20 gives (an overflow of the diluted one would stop the run). Then the
    // concentration, and its exponential, is not needed.
    const bool tile_layer = k > 1 && k == drain_layer;
    const bool no_outflow = runoff_mm == 0.0f && perc_mm == 0.0f && lat_mm == 0.0f &&
                            (!tile_layer || tile_mm == 0.0f) && no3_now > 0.0f && no3_now < 1.0e20f;
    real conc = 0.0f;  // kg N/ha per mm
    if (!no_outflow) {
      const real mobile_mm = runoff_mm + perc_mm + lat_mm + 1.e-10f;
      // Pore water that anions reach, mm. Without any (all excluded, or a layer that holds no
      // water at saturation) the mobile water mixes with the whole layer's nitrate: the limit
      // of the exponential below.
      const real anion_pore_mm = anion_share * sat_water[k - 1];
      const real mobile_no3 =
          anion_pore_mm > 0.0f ? no3_now * (1.0f - std::exp(-mobile_mm / anion_pore_mm)) : no3_now;
      conc = mobile_no3 / mobile_mm;
      if (conc < 0.0f) conc = 0.0f;
    }
    const real conc_surface = surface_coef * conc;

    if (k == 1) {
      real runoff_no3 = conc_surface * runoff_mm;
      if (runoff_no3 > no3) runoff_no3 = no3;
      s.hru_surq_no3(j) = runoff_no3;
      no3 -= runoff_no3;
    }

    real lateral_no3;
    if (k == 1)
      lateral_no3 = conc_surface * lat_mm;
    else if (k == drain_layer)
      lateral_no3 = conc * (tile_mm + lat_mm);
    else
      lateral_no3 = conc * lat_mm;
    if (lateral_no3 > no3) lateral_no3 = no3;
    lat_no3_sum += lateral_no3;
    no3 -= lateral_no3;

    perc_from_above = conc * perc_mm;
    if (perc_from_above > no3) perc_from_above = no3;
    no3 -= perc_from_above;
    no3_n[k - 1] = no3;
  }

  s.hru_lat_no3(j) = lat_no3_sum;
  s.hru_no3_perc(j) = perc_from_above;
}

}  // namespace vorn
