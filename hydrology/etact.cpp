#include <cmath>

#include "state/weather_random.hpp"
#include "hydrology/hydrology.hpp"
#include "hydrology/residue_cover.hpp"

namespace vorn {

namespace {

constexpr int kBands = 10;

// Sublimation of the HRU's snow against the soil evaporation demand (mm), which it lowers;
// adds to sublimation_day and takes the snow from the pack (and its elevation bands).
void sublimate(ModelState& s, integer j, real& demand) {
  const integer sub = s.hru_subbasin(j);
  // Bands are in use, as the weather and the snow pack see them, only with an elevation too.
  if (!(s.sub_band_elev(1, sub) > 0.0f && s.sub_band_frac(1, sub) > 0.0f)) {
    if (s.hru_tmean(j) <= 0.0f) return;
    if (s.hru_snow_water(j) < demand) {
      demand -= s.hru_snow_water(j);
      s.sublimation_day += s.hru_snow_water(j);
      s.hru_snow_water(j) = 0.0f;
    } else {
      s.hru_snow_water(j) -= demand;
      s.sublimation_day += demand;
      demand = 0.0f;
    }
    return;
  }

  // Only the bands above freezing sublimate; the bands end at the first one without area.
  int band_count = 0;
  while (band_count < kBands && s.sub_band_frac(band_count + 1, sub) > 0.0f) ++band_count;
  real warm_snow = 0.0f;
  for (int b = 1; b <= band_count; ++b)
    if (s.hru_band_tmean(b, j) > 0.0f) warm_snow += s.hru_band_snow(b, j) * s.sub_band_frac(b, sub);

  if (warm_snow > 0.01f && warm_snow >= demand) {
    const real share = demand / warm_snow;
    for (int b = 1; b <= band_count; ++b) {
      if (s.hru_band_tmean(b, j) <= 0.0f) continue;
      s.sublimation_day += share * s.hru_band_snow(b, j) * s.sub_band_frac(b, sub);
      s.hru_band_snow(b, j) -= share * s.hru_band_snow(b, j);
    }
  } else {
    for (int b = 1; b <= band_count; ++b) {
      if (s.hru_band_tmean(b, j) <= 0.0f) continue;
      s.sublimation_day += s.hru_band_snow(b, j) * s.sub_band_frac(b, sub);
      s.hru_band_snow(b, j) = 0.0f;
    }
  }
  demand -= s.sublimation_day;
  s.hru_snow_water(j) -= s.sublimation_day;
}

// Denominator z + exp(2.374 - 0.00713 z) of the evaporation depth curve at the depth z (mm)
// of a layer's bottom: the depth's alone, so it is kept with z in the basin's table.
real evap_depth_denominator(ModelState& s, real z) {
  return kept_or_compute(&s.evap_depth_terms[static_cast<std::size_t>(evap_depth_slot(z))], z,
                         [z] { return z + std::exp(2.374f - 0.00713f * z); });
}

}  // namespace

void etact(ModelState& s) {
  const integer j = s.current_hru;

  // Water on the canopy evaporates first, at the potential rate.
  real demand = s.pet_day - s.hru_canopy_water(j);
  if (demand < 0.0f) {
    s.hru_canopy_water(j) = -demand;
    s.canopy_evap_day = s.pet_day;
    s.transp_max_day = 0.0f;
    demand = 0.0f;
  } else {
    s.canopy_evap_day = s.hru_canopy_water(j);
    s.hru_canopy_water(j) = 0.0f;
  }
  if (demand <= 1e-6f) return;

  // Maximum transpiration grows with the leaf area up to a full canopy at LAI 3
  // (Penman-Monteith has its own, from the plant's canopy).
  if (s.pet_method != 1) {
    const real lai = s.hru_lai(j);
    real transp = lai <= 3.0f ? demand * lai / 3.0f : demand;
    if (transp < 0.0f) transp = 0.0f;
    s.transp_max_day = transp;
  }

  // Maximum soil evaporation: the share of the demand that reaches the ground through residue
  // or snow cover, limited so that soil evaporation and transpiration stay within the demand.
  const real cover = s.hru_snow_water(j) < 0.5f ? residue_bare_share(s, j) : 0.5f;
  real soil_max = demand * cover;
  const real shared = soil_max * demand / (soil_max + s.transp_max_day + 1e-10f);
  if (shared < soil_max) soil_max = shared;
  if (soil_max < 0.0f) soil_max = 0.0f;
  if (soil_max + s.transp_max_day > s.pet_day) {
    soil_max = s.pet_day - s.transp_max_day;
    if (soil_max + s.transp_max_day > demand) {
      soil_max = demand * soil_max / (soil_max + s.transp_max_day);
      s.transp_max_day = demand * s.transp_max_day / (soil_max + s.transp_max_day);
    }
  }

  real soil_demand = soil_max;
  sublimate(s, j, soil_demand);

  // Soil evaporation by depth: the demand reaching depth z follows z / (z + exp(2.374 -
  // 0.00713 z)); each layer supplies its increment (less what the compensation factor lets
  // it leave to deeper layers), reduced when the layer is drier than field capacity.
  const real demand_at_top = soil_demand;
  real upper_evz = 0.0f;
  const real comp = s.hru_soil_evap_comp(j);
  // The HRU's layers as plain columns, layer 1 first (the layer index varies fastest), so that
  // the loop does not re-derive the HRU's offset in each array layer by layer; the checked
  // build checks the last layer's indices here.
  const integer layers = s.hru_layer_count(j);
  const real* depth_col = nullptr;
  const real* fc_col = nullptr;
  real* water_col = nullptr;
  if (layers >= 1) {
    static_cast<void>(s.sol_depth(layers, j));
    static_cast<void>(s.sol_fc_water(layers, j));
    static_cast<void>(s.sol_water(layers, j));
    depth_col = &s.sol_depth(1, j);
    fc_col = &s.sol_fc_water(1, j);
    water_col = &s.sol_water(1, j);
  }
  // The profile's water summed from the top as the loop leaves each layer (its water final),
  // in the order of sum_soil_water.
  real profile = 0.0f;
  for (integer ly = 1; ly <= layers; ++ly) {
    const real top_depth = ly == 1 ? depth_col[0] : depth_col[ly - 2];
    real sev = 0.0f;
    if (top_depth < 500.0f) {
      const real z = depth_col[ly - 1];
      const real evz = demand_at_top * z / evap_depth_denominator(s, z);
      sev = evz - upper_evz * comp;
      upper_evz = evz;

      real& water = water_col[ly - 1];
      const real fc = fc_col[ly - 1];
      if (water < fc) sev = sev * expo(2.5f * (water - fc) / fc);
      if (sev > 0.8f * water) sev = 0.8f * water;
      if (sev < 0.0f) sev = 0.0f;
      if (sev > soil_demand) sev = soil_demand;
      if (water > sev) {
        soil_demand -= sev;
        water = water - sev;
        if (water < 1e-6f) water = 1e-6f;
      } else {
        soil_demand -= water;
        water = 0.0f;
      }
    }

    // Nitrate rises from layer 2 into layer 1 with the water evaporating from layer 2.
    if (ly == 2) {
      real moved = 0.1f * sev * s.sol_no3(2, j) / (s.sol_water(2, j) + 1e-6f);
      if (moved > s.sol_no3(2, j)) moved = s.sol_no3(2, j);
      s.out_bsn_no3_evap_up += moved * s.hru_area_frac(j);
      s.sol_no3(2, j) -= moved;
      s.sol_no3(1, j) += moved;
    }
    profile += water_col[ly - 1];
  }
  s.hru_soil_water(j) = profile;

  // What the soil demand lost to sublimation and to the layers; sublimation included.
  const real evaporated = soil_max - soil_demand;
  s.soil_evap_day = evaporated < 0.0f ? 0.0f : evaporated;
}

}  // namespace vorn
