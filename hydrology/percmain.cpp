// Percolation, lateral flow and tile drainage through the soil profile of the HRU current_hru.
// All water amounts are mm over the HRU.
#include <algorithm>
#include <cmath>

#include "hydrology/hydrology.hpp"
#include "soilchem/layer_column.hpp"

namespace vorn {
namespace {

// Thickness of layer `layer` of HRU j, mm (the surface is depth 0).
real layer_thickness(const ModelState& s, integer layer, integer j) {
  const real above = layer > 1 ? s.sol_depth(layer - 1, j) : 0.0f;
  return s.sol_depth(layer, j) - above;
}

// Water leaving through the bottom of the profile: recharge of the aquifers and the bottom
// layer's percolation.
void leave_profile(ModelState& s, integer j, integer bottom, real water) {
  s.hru_perc_bottom(j) += water;
  s.sol_perc(bottom, j) += water;
}

// Tile drainage of the day from the perched water table. `profile_water` is the profile water
// as last summed before today's percolation: the water table is judged on the day's start.
void tile_drainage(ModelState& s, integer j, integer layers, real profile_water) {
  s.tile_flow_day = 0.0f;
  // Tiles run only while the soil below the skin layer is thawed; a one-layer profile has
  // only its own layer to judge by.
  const integer thaw_layer = std::min<integer>(2, layers);
  if (layers < 1 || s.sol_temp(thaw_layer, j) <= 0.0f) return;

  const real fc = s.hru_soil_fc(j);
  const real drain_height = s.hru_impervious_depth(j) - s.hru_drain_depth(j);  // mm
  if (!(profile_water > fc)) return;
  const real full = std::max(0.5f * s.hru_soil_sat(j), 1.1f * fc);
  // Saturated share of the profile above field capacity; a profile without drainable
  // porosity is saturated by any water above field capacity.
  const real span = full - fc;
  const real saturated = span > 0.0f ? std::min((profile_water - fc) / span, 1.0f) : 1.0f;
  const real table_height = saturated * s.hru_impervious_depth(j);  // mm above the impervious layer
  if (!(s.hru_drain_depth(j) > 0.0f)) return;
  if (!(table_height > drain_height) || !(table_height > 0.0f)) return;
  const real drainable = (profile_water - fc) * (table_height - drain_height) / table_height;
  s.tile_flow_day = drainable * (1.0f - std::exp(-24.0f / s.hru_drain_time(j)));

  if (!(s.tile_flow_day > 0.0f)) return;
  // The drains take the water above field capacity, from the top layer down; a layer at or
  // below field capacity gives nothing.
  real still_to_take = s.tile_flow_day;
  for (integer ly = 1; ly <= layers && still_to_take > 0.0f; ++ly) {
    const real excess = s.sol_water(ly, j) - s.sol_fc_water(ly, j);
    if (excess > still_to_take) {
      s.sol_water(ly, j) -= still_to_take;
      still_to_take = 0.0f;
    } else if (excess > 0.0f) {
      s.sol_water(ly, j) = s.sol_fc_water(ly, j);
      still_to_take -= excess;
    }
  }
  s.tile_flow_day = std::max(s.tile_flow_day - still_to_take, 0.0f);
}

// exp(-24 h / travel time) of layer `layer`: the soil's travel time, not the day, sets it, so
// it is kept beside the travel time it was computed from.
real perc_travel_exp(ModelState& s, integer layer, integer j) {
  const real ttime = s.sol_perc_ttime(layer, j);
  KeptSoilTerm* kept = j <= s.sol_perc_exp.extent(2) && layer <= s.sol_perc_exp.extent(1)
                           ? &s.sol_perc_exp(layer, j)
                           : nullptr;
  return kept_or_compute(kept, ttime, [ttime] { return std::exp(-24.0f / ttime); });
}

// exp(8.833 - 2.598 gap) of the bottom layer's gap to the impervious layer (m), kept beside it.
real impervious_gap_exp(ModelState& s, integer j, real gap) {
  KeptSoilTerm* kept = j <= s.hru_perc_gap_exp.extent() ? &s.hru_perc_gap_exp(j) : nullptr;
  return kept_or_compute(kept, gap, [gap] { return std::exp(8.833f - 2.598f * gap); });
}

}  // namespace

void percmain(ModelState& s) {
  const integer j = s.current_hru;
  const integer layers = s.hru_layer_count(j);
  const real profile_water_at_entry = s.hru_soil_water(j);

  // Water entering layer 1; with crack flow the crack volume bypasses the soil matrix.
  s.layer_perc = s.infiltration_day;
  if (s.crack_flow_code == 1) {
    s.layer_perc = std::max(0.0f, s.infiltration_day - s.crack_volume);
    percmacro(s);
  }

  // The HRU's layers through one pointer per array, indexed [ly - 1]: the offsets are not
  // re-derived in every step (percmicro and sat_excess are calls that may write the state).
  real* const water = layer_column(s.sol_water, layers, j);
  const real* const fc_water = layer_column(s.sol_fc_water, layers, j);
  real* const lat_flow = layer_column(s.sol_lat_flow, layers, j);
  real* const perc = layer_column(s.sol_perc, layers, j);
  // Most layers hold no water above field capacity: for them the water passing down, the
  // lateral flow and the HRU's lateral sum stay in registers (the state's layer_* values
  // would be reloaded after every store to a layer); percmicro and sat_excess, which read
  // and write them, get them in the state. Same operations in the same order.
  real entering = s.layer_perc;  // mm entering the layer from above
  real lateral = 0.0f;
  real excess = 0.0f;
  real hru_latq = s.hru_latq(j);
  for (integer ly = 1; ly <= layers; ++ly) {
    const real held = water[ly - 1] + entering;
    water[ly - 1] = held;
    excess = held - fc_water[ly - 1];
    entering = 0.0f;
    lateral = 0.0f;
    if (excess > 0.00001f) {
      s.layer_excess_water = excess;
      s.layer_perc = 0.0f;
      s.layer_lat_flow = 0.0f;
      percmicro(s, ly);
      water[ly - 1] -= s.layer_perc + s.layer_lat_flow;
      if (water[ly - 1] < 1e-6f) water[ly - 1] = 1e-6f;
      sat_excess(s, ly);
      entering = s.layer_perc;
      lateral = s.layer_lat_flow;
    }
    hru_latq += lateral;
    lat_flow[ly - 1] = lateral;
    perc[ly - 1] += entering;
  }
  s.hru_latq(j) = hru_latq;
  if (layers >= 1) {
    s.hru_perc_bottom(j) += entering;
    s.layer_excess_water = excess;
    s.layer_perc = entering;
    s.layer_lat_flow = lateral;
  }

  tile_drainage(s, j, layers, profile_water_at_entry);

  sum_soil_water(s, j);
}

void percmacro(ModelState& s) {
  const integer j = s.current_hru;
  const integer bottom = s.hru_layer_count(j);
  real crack_water = std::min(s.crack_volume, s.infiltration_day);
  if (!(crack_water > 0.0001f)) {
    // Too little to route through the cracks: layer 1 receives the whole infiltration, which
    // percmain had reduced by the crack volume.
    s.layer_perc = s.infiltration_day;
    return;
  }
  if (bottom < 1) return;

  for (integer ly = bottom; ly >= 1; --ly) {
    if (ly == bottom) {
      // Cracks reaching through the bottom layer let part of the water leave the profile.
      const real thickness = layer_thickness(s, ly, j);
      const real direct =
          thickness > 0.0f ? 0.5f * s.sol_crack_vol(ly, j) / thickness * s.crack_volume : 0.0f;
      const real out = direct < crack_water ? direct : crack_water;
      crack_water = direct < crack_water ? crack_water - direct : 0.0f;
      leave_profile(s, j, bottom, out);
      s.crack_bypass_flow = out;
    }
    const real deficit = s.sol_fc_water(ly, j) - s.sol_water(ly, j);
    if (deficit > 0.0f) {
      const real taken = std::min(crack_water, deficit);
      s.sol_water(ly, j) += taken;
      crack_water -= taken;
      // Water reaching a layer counts as percolation out of the layer above it.
      if (ly > 1) s.sol_perc(ly - 1, j) += taken;
      s.crack_bypass_flow = taken;
    }
    if (crack_water < 1e-6f) break;
  }
  // Whatever the layers could not hold leaves through the bottom of the profile.
  if (crack_water > 0.0f) leave_profile(s, j, bottom, crack_water);
}

void percmicro(ModelState& s, integer layer) {
  const integer j = s.current_hru;
  // A frozen layer holds its water.
  if (s.sol_temp(layer, j) <= 0.0f) {
    s.layer_perc = 0.0f;
    return;
  }
  const real excess = s.layer_excess_water;

  // Lateral flow from the saturated thickness of the layer (mm), Darcy flow down the slope:
  // mm/h x 24 h / 1000 mm/m over the slope length in m.
  const real porosity_water = s.sol_sat_water(layer, j) - s.sol_fc_water(layer, j);
  real saturated_thickness = 0.0f;
  if (porosity_water != 0.0f)
    saturated_thickness = 2.0f * excess / (porosity_water / layer_thickness(s, layer, j));
  real lateral = saturated_thickness * s.sol_ksat(layer, j) * s.hru_slope(j) /
                 s.hru_lat_slope_length(j) * 0.024f;
  lateral = std::min(std::max(lateral, 0.0f), excess);

  real perc = excess * (1.0f - perc_travel_exp(s, layer, j));

  if (layer == s.hru_layer_count(j)) {
    // Percolation out of the profile slows as the impervious layer comes near; m below the
    // bottom of the soil.
    const real gap = (s.hru_impervious_depth(j) - s.sol_depth(layer, j)) / 1000.0f;
    if (gap < 0.0001f)
      perc = 0.0f;
    else
      perc = perc * gap / (gap + impervious_gap_exp(s, j, gap));
  }

  if (perc + lateral > excess) {
    const real share = perc / (perc + lateral);
    perc = share * excess;
    lateral = (1.0f - share) * excess;
  }
  s.layer_perc = perc;
  s.layer_lat_flow = lateral;
}

void sat_excess(ModelState& s, integer layer) {
  const integer j = s.current_hru;
  const integer bottom = s.hru_layer_count(j);
  real surplus = s.sol_water(layer, j) - s.sol_sat_water(layer, j);
  if (!(surplus > 0.0001f)) return;

  if (layer < bottom) {
    // Pushed down with the percolation into the next layer.
    s.layer_perc += surplus;
    s.sol_water(layer, j) = s.sol_sat_water(layer, j);
    return;
  }
  // Nothing passes the bottom: the water backs up through the layers above. What even the
  // top layer cannot hold stays in it and moves on with later days' percolation.
  if (bottom < 2) return;
  s.sol_water(layer, j) = s.sol_sat_water(layer, j);
  for (integer ly = bottom - 1; ly >= 1 && surplus > 0.0f; --ly) {
    s.sol_water(ly, j) += surplus;
    const real over = s.sol_water(ly, j) - s.sol_sat_water(ly, j);
    if (ly > 1 && over > 0.0f) {
      s.sol_water(ly, j) = s.sol_sat_water(ly, j);
      surplus = over;
    } else {
      surplus = 0.0f;
    }
  }
}

}  // namespace vorn
