#include <cmath>

#include "soilchem/soilchem.hpp"
#include "state/pesticide_holding.hpp"

namespace vorn {

// Dissolved pesticide leaving each soil layer with the water that moves through it: surface
// runoff (layer 1), lateral flow and percolation. What percolates out of a layer enters the
// next one before that layer is treated, so it can go on down the same day; out of the last
// layer it leaves the profile. Moving pesticide does not use up water: every pesticide of a
// layer sees the same water depths.
void pestlch(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_has_pesticide(j) == 0) return;
  const integer layers = s.hru_layer_count(j);
  const real surq_mm = s.hru_surq(j);
  // Runoff and layer-1 lateral flow carry this share of the percolate's concentration.
  const real surface_ratio = s.bsn_pest_perc_coef;
  real top_mm = 0.0f;
  for (integer layer = 1; layer <= layers; ++layer) {
    const real bottom_mm = s.sol_depth(layer, j);
    const real thickness_mm = bottom_mm - top_mm;
    top_mm = bottom_mm;
    const real runoff_mm = layer == 1 ? surq_mm : 0.0f;
    const real perc_mm = s.sol_perc(layer, j);
    const real lat_mm = s.sol_lat_flow(layer, j);
    const real mobile_mm = runoff_mm + perc_mm + lat_mm;
    // No pesticide leaves a layer that no water leaves; only layer 1 keeps its capacity.
    if (layer > 1 && mobile_mm <= 0.0f) continue;
    for (integer k = 1; k <= s.pesticide_count; ++k) {
      const integer n = s.pesticide_db_index(k);
      if (n < 1) continue;
      real pool_kg_ha = s.sol_pst(k, j, layer);
      const bool stays = mobile_mm <= 0.0f || pool_kg_ha < 0.0001f;
      // pesty reads layer 1's capacity whether or not anything moves today, but only for a
      // pool of 0.0001 kg/ha or more: an empty layer 1 (a pesticide the HRU never received) needs
      // none; deeper layers need theirs only when pesticide moves.
      if (stays && (layer > 1 || pool_kg_ha == 0.0f)) continue;
      // Water the layer holds for the pesticide, mm; the soil set-up refused a layer where it
      // passes single precision for pores up to the layer's thickness.
      const real capacity_mm =
          pesticide_holding(s.sol_sat_water(layer, j), s.sol_pst_kd(k, j, layer),
                            s.sol_bulk_density(layer, j), thickness_mm)
              .mm;
      if (layer == 1) s.hru_pst_surf_cap(k, j) = capacity_mm;
      if (stays) continue;

      // Beyond 20 layer volumes of water exp(-v) is below half a unit in the last place of
      // 1: everything dissolves (and exp does not underflow). A layer that holds nothing (a
      // negative Koc in the database) is the limit of a vanishing capacity: all dissolves too.
      const real holding_mm = capacity_mm + 1.0e-6f;
      const real volumes = holding_mm > 0.0f ? mobile_mm / holding_mm : 0.0f;
      const real dissolved_kg_ha = holding_mm <= 0.0f || volumes > 20.0f
                                       ? pool_kg_ha
                                       : pool_kg_ha * (1.0f - std::exp(-volumes));
      // Concentration in the mobile water, kg/ha per mm.
      real conc = layer == 1
                      ? dissolved_kg_ha / ((runoff_mm + lat_mm) * surface_ratio + perc_mm + 1.0e-6f)
                      : dissolved_kg_ha / (perc_mm + lat_mm + 1.0e-6f);
      // Solubility in mg/L as kg/ha per mm of water.
      const real solubility = s.pest_solubility(n) / 100.0f;
      if (solubility < conc) conc = solubility;
      // A negative solubility in the database dissolves nothing: no flow carries pesticide
      // back into the layer.
      if (conc < 0.0f) conc = 0.0f;
      const real side_conc = layer == 1 ? conc * surface_ratio : conc;

      real perc_kg_ha = conc * perc_mm;
      if (perc_kg_ha > pool_kg_ha) perc_kg_ha = pool_kg_ha;
      pool_kg_ha -= perc_kg_ha;
      if (layer < layers) {
        s.sol_pst(k, j, layer + 1) += perc_kg_ha;
      } else {
        s.pst_perc_day(k) = perc_kg_ha;
      }

      if (layer == 1) {
        real runoff_kg_ha = side_conc * runoff_mm;
        if (runoff_kg_ha > pool_kg_ha) runoff_kg_ha = pool_kg_ha;
        pool_kg_ha -= runoff_kg_ha;
        s.hru_solpst_surq(k, j) = runoff_kg_ha;
      }

      real lat_kg_ha = side_conc * lat_mm;
      if (lat_kg_ha > pool_kg_ha) lat_kg_ha = pool_kg_ha;
      pool_kg_ha -= lat_kg_ha;
      s.pst_latq_day(k) += lat_kg_ha;

      s.sol_pst(k, j, layer) = pool_kg_ha;
    }
  }
}

}  // namespace vorn
