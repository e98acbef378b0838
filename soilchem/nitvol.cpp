#include <cmath>

#include "soilchem/layer_column.hpp"
#include "soilchem/nitvol_threshold.hpp"
#include "soilchem/soilchem.hpp"

namespace vorn {

namespace {

// Volatilisation depth factor at the centre of a layer, dmid mm below the surface.
real depth_factor(real dmid) {
  // Below a centre of about 3 m the exponential falls under the smallest normal float: the
  // factor is 0 there in any case, so take it without an underflowing exp.
  const real depth_exponent = 4.706f - 0.0305f * dmid;
  return depth_exponent < -87.0f ? 0.0f : 1.0f - dmid / (dmid + std::exp(depth_exponent));
}

// The depth factor of a layer, which depends on the layer's centre alone: kept while the
// centre stays dmid (a state without the kept terms passes null and works it out).
real kept_depth_factor(KeptSoilTerm* kept, real dmid) {
  return kept_or_compute(kept, dmid, [dmid] { return depth_factor(dmid); });
}

// The layers from `first` on, `first` being the first layer that nitrifies (below).
[[gnu::noinline]] void nitvol_layers(ModelState& s, integer j, integer layers, integer first) {
  const bool summed = s.year_index > s.skip_years;
  const real area_frac = s.hru_area_frac(j);
  // Weight of the volatilisation rate, a constant of the model.
  constexpr real kVolatilisationFactor = 0.15f;
  // The HRU's layers of each array the loop reads or changes.
  real* const nh4_n = layer_column(s.sol_nh4, layers, j);             // kg N/ha
  real* const no3_n = layer_column(s.sol_no3, layers, j);             // kg N/ha
  const real* const temp = layer_column(s.sol_temp, layers, j);       // deg C
  const real* const wp_mm = layer_column(s.sol_wp_water, layers, j);  // mm
  const real* const fc_mm = layer_column(s.sol_fc_water, layers, j);  // mm
  const real* const water = layer_column(s.sol_water, layers, j);     // mm
  const real* const depth = layer_column(s.sol_depth, layers, j);     // mm
  // The kept depth factors of the layers; null in a state sized without them.
  KeptSoilTerm* const kept =
      layers <= s.sol_volat_depth_term.extent(1) && j <= s.sol_volat_depth_term.extent(2)
          ? layer_column(s.sol_volat_depth_term, layers, j)
          : nullptr;
  // The basin sums, carried in locals and added to layer by layer as before.
  real volat_sum = s.out_bsn_volat;
  real nitrif_sum = s.out_bsn_nitrif;

  for (integer k = first; k <= layers; ++k) {
    real& nh4 = nh4_n[k - 1];  // kg N/ha
    if (temp[k - 1] < kNitrifyMinTemp || nh4 <= 0.0f) continue;
    const real tf = nitrify_temp_factor(temp[k - 1]);

    // Water factor: full from a quarter of the field-capacity water above wilting point.
    const real wp = wp_mm[k - 1];  // mm
    const real sw25 = wp + 0.25f * fc_mm[k - 1];
    const real swwp = wp + water[k - 1];
    real wf = 1.0f;
    if (swwp < sw25) wf = sw25 > wp ? (swwp - wp) / (sw25 - wp) : 0.0f;

    // Depth factor at the centre of the layer, mm below the surface.
    const real top = k > 1 ? depth[k - 2] : 0.0f;
    const real dmid = (top + depth[k - 1]) / 2.0f;
    const real dpf = kept_depth_factor(kept != nullptr ? kept + (k - 1) : nullptr, dmid);

    const real akn = tf * wf;
    const real akv = tf * dpf * kVolatilisationFactor;
    // A rate of exactly 0 (a dry layer, or one too deep to volatilise) keeps exp(-0) = 1,
    // and the sum of the rates is then the other rate itself: no exponential is repeated.
    const real keep_n = akn == 0.0f ? 1.0f : std::exp(-akn);
    const real keep_v = akv == 0.0f ? 1.0f : std::exp(-akv);
    const real keep_nv = akv == 0.0f ? keep_n : akn == 0.0f ? keep_v : std::exp(-(akn + akv));
    const real rnv = nh4 * (1.0f - keep_nv);  // kg N/ha lost from ammonium
    real rnit = 1.0f - keep_n;
    real rvol = 1.0f - keep_v;

    if (rnit + rvol > 1.0e-6f) {
      // The combined loss split in proportion to the two first-order fractions.
      rvol = rnv * rvol / (rvol + rnit);
      rnit = rnv - rvol;
      if (rnit < 0.0f) rnit = 0.0f;
    }
    // Below 1e-6 the fractions themselves are the amounts moved; the nitrified amount leaves
    // the ammonium in either case.
    nh4 -= rnit;
    if (nh4 < 1.0e-6f) nh4 = 1.0e-6f;
    no3_n[k - 1] += rnit;
    nh4 -= rvol;
    if (nh4 < 1.0e-6f) nh4 = 1.0e-6f;

    if (summed) {
      volat_sum += rvol * area_frac;
      nitrif_sum += rnit * area_frac;
    }
  }
  if (summed) {
    s.out_bsn_volat = volat_sum;
    s.out_bsn_nitrif = nitrif_sum;
  }
}

}  // namespace

// Nitrification of ammonium to nitrate and volatilisation of ammonia in each soil layer of the
// HRU: both grow with temperature above 5 deg C; nitrification needs water, volatilisation
// fades with the depth of the layer's centre. A layer too cold for the temperature factor to
// reach 0.001, or without ammonium, is left alone; on most HRU-days every layer is, and only
// temperature and ammonium are read.
void nitvol(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  const real* const temp = layer_column(s.sol_temp, layers, j);  // deg C
  const real* const nh4_n = layer_column(s.sol_nh4, layers, j);  // kg N/ha
  for (integer k = 1; k <= layers; ++k) {
    if (temp[k - 1] < kNitrifyMinTemp || nh4_n[k - 1] <= 0.0f) continue;
    nitvol_layers(s, j, layers, k);
    return;
  }
}

}  // namespace vorn
