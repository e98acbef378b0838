// Basin budgets closed at the end of a pass: soil water with snow and irrigation, the ponds
// and the reservoirs. Each residual (start + inputs - outputs - end) replaces the start value
// it began from; no file prints them.
#include "output/output.hpp"

namespace vorn {

void swbl(ModelState& s, real final_snow, real irrigation) {
  const Array1<real>& bsn = s.out_bsn_aa;
  // mm over the basin: precipitation in; runoff, lateral flow, ET and percolation out;
  // transmission losses come back to the soil's side of the budget.
  s.bsn_sw_balance = s.bsn_sw_balance + s.bsn_snow_init - final_snow + bsn(1) - bsn(3) - bsn(4) -
                     bsn(7) - bsn(5) - s.out_bsn_day(35) + bsn(38) + irrigation;
}

void vbl(real evaporation, real seepage, real rainfall, real inflow, real outflow,
         real& start_volume, real& start_sediment, real sediment_in, real sediment_out,
         real sediment_settled, real final_volume, real final_sediment, real area_ha) {
  const real water =
      start_volume - evaporation - seepage + inflow + rainfall - outflow - final_volume;  // m3
  const real sediment =
      start_sediment + sediment_in - sediment_out - sediment_settled - final_sediment;  // t
  start_volume = water * 0.1f / area_ha;  // m3 over ha into mm
  start_sediment = sediment / area_ha;    // t/ha
}

void finalbal(ModelState& s) {
  // Run totals, not yet averaged: irrigation applied from a source, mm over the basin.
  real irrigation = 0.0f;
  real snow = 0.0f;
  for (integer j = 1; j <= s.hru_count; ++j) {
    if (s.hru_irr_source(j) >= 1) irrigation += s.out_hru_irr_aa(j) * s.hru_area_frac(j);
  }
  for (integer j = 1; j <= s.hru_count; ++j) snow += s.hru_snow_water(j) * s.hru_area_frac(j);
  swbl(s, snow, irrigation);

  const Array1<real>& bsn = s.out_bsn_aa;
  if (s.bsn_pnd_area_ha > 0.0001f) {
    real volume = 0.0f;
    real sediment = 0.0f;
    for (integer j = 1; j <= s.hru_count; ++j) {
      volume += s.pnd_volume(j);
      sediment += s.pnd_volume(j) * s.pnd_sed_conc(j);
    }
    vbl(bsn(19), bsn(20), bsn(21), bsn(22), bsn(23), s.bsn_pnd_vol_init, s.bsn_pnd_sed_init,
        bsn(13), bsn(14), bsn(15), volume, sediment, s.bsn_pnd_area_ha);
  }

  if (s.bsn_res_check_area > 0.0001f) {
    real evaporation = 0.0f, seepage = 0.0f, rainfall = 0.0f, inflow = 0.0f, outflow = 0.0f;
    real sediment_in = 0.0f, sediment_out = 0.0f;
    real volume = 0.0f, sediment = 0.0f;
    for (integer r = 1; r <= s.reservoir_count; ++r) {
      evaporation += s.out_res_aa(17, r);
      seepage += s.out_res_aa(18, r);
      rainfall += s.out_res_aa(19, r);
      inflow += s.out_res_aa(20, r);
      outflow += s.out_res_aa(21, r);
      sediment_in += s.out_res_aa(3, r);
      sediment_out += s.out_res_aa(4, r);
      volume += s.res_volume(r);
      sediment += s.res_volume(r) * s.res_sed_conc(r);
    }
    // Irrigation draws, withdrawals and transfers are not in this budget, and the area is
    // reservoir count x basin area: the figure is indicative only and printed nowhere.
    vbl(evaporation, seepage, rainfall, inflow, outflow, s.bsn_res_vol_init, s.bsn_res_sed_init,
        sediment_in, sediment_out, 0.0f, volume, sediment, s.bsn_res_check_area);
  }
}

}  // namespace vorn
