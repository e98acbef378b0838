#include <cmath>

#include "hydrology/hydrology.hpp"
#include "plants/crop_daily.hpp"
#include "plants/plants.hpp"

namespace vorn {

// Plant water uptake of the day: the rooting depth, the waterlogging factor, the transpiration
// taken from the soil layers down to the root tip, and the water stress.
void swu(ModelState& s) {
  const integer j = s.current_hru;
  const integer plant = s.sched_plant_code(s.hru_rot_year(j), s.hru_crop_index(j), j);
  const integer crop_class = crop_daily(s, plant).crop_class;

  // Annuals root deeper as they develop (at least 10 mm); perennials and trees use the profile.
  const real root_max = s.hru_root_depth_max(j);  // mm
  real root = root_max;
  if (crop_class == 1 || crop_class == 2 || crop_class == 4 || crop_class == 5) {
    root = 2.5f * s.hru_phu_frac(j) * root_max;
    if (root > root_max) root = root_max;
    if (root < 10.0f) root = 10.0f;
  }
  s.plant_root_depth = root;

  const real demand = s.transp_max_day;  // mm
  if (demand <= 0.01f) {
    s.hru_stress_water(j) = 1.0f;
    return;
  }

  // Waterlogging: the share of the profile's drainable pore space that is filled. A profile
  // without drainable pore space (saturation at field capacity) is taken as saturated.
  if (s.hru_soil_water(j) > s.hru_soil_fc(j)) {
    const real drainable = s.hru_soil_sat(j) - s.hru_soil_fc(j);
    const real filled =
        drainable > 0.0f ? (s.hru_soil_water(j) - s.hru_soil_fc(j)) / drainable : 1.0f;
    s.hru_stress_aeration(j) = 1.0f - filled / (filled + std::exp(0.176f - 4.544f * filled));
  } else {
    s.hru_stress_aeration(j) = 1.0f;
  }

  // Layers from the top to the root tip; each supplies its share of the potential uptake plus
  // the compensated part of what the layers above failed to supply.
  const real dist = s.bsn_water_uptake_dist;
  const real norm = s.bsn_water_uptake_norm;
  const real comp = s.hru_plant_uptake_comp(j);
  real potential_above = 0.0f;  // cumulative potential uptake, mm
  real actual_above = 0.0f;     // cumulative actual uptake, mm
  // The HRU's layers as plain columns, layer 1 first (the layer index varies fastest), so
  // that the loop does not re-derive the HRU's offset in each array layer by layer; the
  // checked build checks the last layer's indices here.
  const integer layers = s.hru_layer_count(j);
  real* water_col = nullptr;
  const real* depth_col = nullptr;
  KeptSoilTerm* kept_col = nullptr;  // null in a state sized without the kept terms
  if (layers >= 1) {
    static_cast<void>(s.sol_water(layers, j));
    static_cast<void>(s.sol_depth(layers, j));
    water_col = &s.sol_water(1, j);
    depth_col = &s.sol_depth(1, j);
    if (layers <= s.sol_uptake_exp.extent(1) && j <= s.sol_uptake_exp.extent(2))
      kept_col = &s.sol_uptake_exp(1, j);
  }
  // The profile's water summed from the top as each layer is left, then the layers below
  // the root tip, mm: the sum of hru_soil_water in one pass over the column.
  real profile = 0.0f;
  integer below_roots = layers + 1;
  for (integer ly = 1; ly <= layers; ++ly) {
    const bool root_tip = root <= depth_col[ly - 1];
    const real depth = root_tip ? root : depth_col[ly - 1];
    const real potential =
        root <= 0.01f ? demand / norm
                      : demand *
                            (1.0f - kept_exp(kept_col != nullptr ? kept_col + (ly - 1) : nullptr,
                                             -dist * depth / root)) /
                            norm;
    const real layer_demand =
        (potential - potential_above) + comp * (potential_above - actual_above);
    potential_above = potential;
    real& water = water_col[ly - 1];
    const real uptake = layer_demand < water ? layer_demand : water;
    water = water - uptake > 1e-6f ? water - uptake : 1e-6f;
    profile += water;
    actual_above += uptake;
    if (root_tip) {
      below_roots = ly + 1;
      break;
    }
  }
  for (integer ly = below_roots; ly <= layers; ++ly) profile += water_col[ly - 1];
  s.hru_soil_water(j) = profile;
  s.hru_stress_water(j) = actual_above * s.hru_stress_aeration(j) / demand;
  s.transpiration_day = actual_above;
}

}  // namespace vorn
