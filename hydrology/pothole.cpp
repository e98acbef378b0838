// Potholes: the cone-shaped depression of a subbasin's pothole HRU stores part of the surface
// runoff of the subbasin's HRUs (and, while it covers its HRU's surface, all the rain and run-on
// of that HRU), gains rain on its water surface, loses water by seepage into
// the pothole HRU's soil, by evaporation, by tiles and by spilling, and lets its sediment
// settle toward an equilibrium concentration. Volumes in m3, water surface in ha, sediment in
// t, nitrate in kg N; 1 mm over 1 ha is 10 m3.
#include <cmath>
#include <limits>

#include "hydrology/hydrology.hpp"

namespace vorn {

namespace {

// Water surface of a cone holding volume_m3 whose side slope is the HRU's slope, in ha, at
// most the HRU's area. The constants are those the pothole parameters were calibrated with.
real cone_surface_ha(real volume_m3, real slope, real area_ha) {
  constexpr real kPi = 3.1416f;
  // A side slope so flat that the cone's radius passes what a real holds: it covers the HRU.
  // (Formed so that no ordinary volume underflows: a small slope's product stays below a real.)
  const real cone_base = kPi * slope;
  if (cone_base < 1.0f && 3.0f * volume_m3 >= cone_base * std::numeric_limits<real>::max())
    return area_ha;
  const real surface_ha = kPi * std::pow(3.0f * volume_m3 / cone_base, 0.66666f) / 10000.0f;
  return surface_ha < area_ha ? surface_ha : area_ha;
}

// Share of the saturated rate at which the pothole seeps into its soil: all of it while the
// profile holds less than half its field capacity, then falling to nothing at field
// capacity. A profile that holds no water at field capacity takes no seepage.
real seepage_factor(real soil_water_mm, real field_capacity_mm) {
  if (!(field_capacity_mm > 0.0f)) return 0.0f;
  const real ratio = soil_water_mm / field_capacity_mm;
  if (ratio < 0.5f) return 1.0f;
  if (ratio < 1.0f) return 1.0f - ratio;
  return 0.0f;
}

// Water above saturation moves down layer by layer. The bottom layer keeps its excess:
// percolation passes it on later days (the aquifers have already taken today's percolation).
void saturation_cascade(ModelState& s, integer j) {
  const integer layers = s.hru_layer_count(j);
  real layer_top_mm = 0.0f;
  for (integer layer = 1; layer < layers; ++layer) {
    const real saturated_mm = (s.sol_depth(layer, j) - layer_top_mm) * s.sol_porosity(layer, j);
    layer_top_mm = s.sol_depth(layer, j);
    if (s.sol_water(layer, j) <= saturated_mm) return;
    s.sol_water(layer + 1, j) += s.sol_water(layer, j) - saturated_mm;
    s.sol_water(layer, j) = saturated_mm;
  }
}

// Routing of the fraction f of the HRU's released surface runoff, its sediment and its
// surface nitrate into the pothole of HRU k.
void route_into_pothole(ModelState& s, integer j, integer k, real cnv) {
  const real f = std::fabs(s.hru_pot_frac(j));
  const real water_m3 = f * s.runoff_to_channel * cnv;
  s.pot_volume(k) += water_m3;
  s.hru_pot_inflow(k) += water_m3;
  s.runoff_to_channel = (1.0f - f) * s.runoff_to_channel;

  const real sediment_t = f * s.hru_sed_yield(j);
  s.pot_sed(k) += sediment_t;
  s.hru_pot_sed_in(k) += sediment_t;
  s.hru_sed_yield(j) = (1.0f - f) * s.hru_sed_yield(j);

  s.pot_no3(k) += f * s.hru_surq_no3(j) * s.hru_area_ha(j);
  s.hru_surq_no3(j) = (1.0f - f) * s.hru_surq_no3(j);
}

// Sediment and nitrate leaving with outflow_m3 at the concentration of volume_m3, never more
// than the pothole holds; they join the HRU's yields of the day. An outflow above the volume
// takes all there is (worked out, a load over a tiny volume, such as the spill of a pothole
// whose largest volume is 1e-38 mm, would overflow).
void carry_out(ModelState& s, integer j, real outflow_m3, real volume_m3) {
  const bool all = outflow_m3 > volume_m3;
  real sediment_t = all ? s.pot_sed(j) : outflow_m3 * s.pot_sed(j) / volume_m3;
  if (sediment_t > s.pot_sed(j)) sediment_t = s.pot_sed(j);
  s.pot_sed(j) -= sediment_t;
  s.pot_sed_out_day += sediment_t;
  s.hru_sed_yield(j) += sediment_t;

  real no3_kg = all ? s.pot_no3(j) : outflow_m3 * s.pot_no3(j) / volume_m3;
  if (no3_kg > s.pot_no3(j)) no3_kg = s.pot_no3(j);
  s.pot_no3(j) -= no3_kg;
  s.hru_surq_no3(j) += no3_kg / s.hru_area_ha(j);
}

}  // namespace

void pothole(ModelState& s) {
  const integer j = s.current_hru;
  const integer k = s.hru_pothole_hru(j);
  const integer year = s.hru_rot_year(j);
  const integer pointer = s.hru_pothole_index(j);
  const real area_ha = s.hru_area_ha(j);
  const real cnv = 10.0f * area_ha;  // m3 per mm over the HRU
  real rain_m3 = 0.0f;
  real evap_m3 = 0.0f;
  real seep_m3 = 0.0f;
  real outflow_m3 = 0.0f;
  // On the pothole HRU's days without surface processes the depression, the HRU's low point,
  // collects all the water reaching the HRU's surface: told before the routing can fill it.
  const bool collects_land_water = k == j && !surface_runs(s, j);

  // The state in force (0 impound, 1 release) is read from the pothole HRU's action table at
  // this HRU's own rotation year and pointer.
  if (s.sched_pot_action(year, pointer, k) == 0) route_into_pothole(s, j, k, cnv);

  // The pothole's own day, on the pothole HRU. It goes on in the release state too: the
  // stored water keeps draining, seeping and evaporating until the release empties it.
  real& volume = s.pot_volume(j);
  const real land_water_mm = collects_land_water ? s.hru_precip(j) + s.hru_runon(j) : 0.0f;
  if (volume > 0.0f || land_water_mm > 0.0f) {
    real& surface_ha = s.pot_surface_area(j);
    surface_ha = cone_surface_ha(volume, s.hru_slope(j), area_ha);

    rain_m3 = 10.0f * s.hru_precip(j) * surface_ha;
    volume += rain_m3;
    if (collects_land_water) {
      // The rain on the HRU's land around the water, and the run-on, run into the pothole: no
      // surface process takes them up today.
      const real run_in_m3 =
          10.0f * s.hru_precip(j) * (area_ha - surface_ha) + s.hru_runon(j) * cnv;
      volume += run_in_m3;
      s.hru_pot_inflow(j) += run_in_m3;
    }

    // Spill above the largest volume, with sediment and nitrate at the full pothole's
    // concentration.
    if (volume > s.pot_volume_max(j)) {
      const real spill_m3 = volume - s.pot_volume_max(j);
      outflow_m3 += spill_m3;
      volume = s.pot_volume_max(j);
      s.runoff_to_channel += spill_m3 / cnv;
      carry_out(s, j, spill_m3, volume);
    }

    // Seepage through the bottom at the top layer's saturated conductivity (mm/h x 24 h x
    // 10 m3 per mm ha), slowed as the profile wets up.
    seep_m3 = seepage_factor(s.hru_soil_water(j), s.hru_soil_fc(j)) * s.sol_ksat(1, j) *
              surface_ha * 240.0f;
    if (seep_m3 > volume) seep_m3 = volume;
    volume -= seep_m3;
    s.sol_water(1, j) += seep_m3 / cnv;
    saturation_cascade(s, j);
    sum_soil_water(s, j);

    // Evaporation from the open water (half the potential rate), shaded out by the crop.
    if (s.hru_lai(j) < s.bsn_evap_lai_limit) {
      evap_m3 = (1.0f - s.hru_lai(j) / s.bsn_evap_lai_limit) * s.pet_day * 5.0f * surface_ha;
      if (evap_m3 > volume) evap_m3 = volume;
      volume -= evap_m3;
    }

    if (s.sched_pot_action(year, pointer, j) == 1 &&
        s.day_of_year == s.sched_pot_day(year, pointer, j)) {
      // Release: the whole store leaves to the channel in one day.
      outflow_m3 += volume;
      s.runoff_to_channel += volume / cnv;
      s.pot_sed_out_day += s.pot_sed(j);
      s.hru_sed_yield(j) += s.pot_sed(j);
      s.hru_surq_no3(j) += s.pot_no3(j) / area_ha;
      volume = 0.0f;
      s.pot_sed(j) = 0.0f;
      s.pot_no3(j) = 0.0f;
    } else {
      real tile_m3 = s.pot_tile_max(j);
      if (tile_m3 > volume) tile_m3 = volume;
      outflow_m3 += tile_m3;
      volume -= tile_m3;
      s.runoff_to_channel += tile_m3 / cnv;
      // Loads leave with the tile water at the concentration of what remains; with 1 m3 or
      // less left that concentration means nothing, and the loads stay in the pothole.
      if (volume > 1.0f) carry_out(s, j, tile_m3, volume);
    }

    // Sediment moves toward its equilibrium mass (mg/l x m3 / 1e6 = t) from either side;
    // nitrate decays.
    const real equilibrium_t = s.pot_sed_normal_conc(j) * volume / 1000000.0f;
    real settled_t = (s.pot_sed(j) - equilibrium_t) * s.hru_sed_settle_frac(j);
    if (settled_t > s.pot_sed(j)) settled_t = s.pot_sed(j);
    s.pot_sed(j) -= settled_t;
    if (s.pot_sed(j) < 0.0f) s.pot_sed(j) = 0.0f;
    s.pot_no3(j) = (1.0f - s.pot_no3_decay(j)) * s.pot_no3(j);
  }

  s.pot_precip_day = rain_m3 / cnv;
  s.pot_evap_day = evap_m3 / cnv;
  s.pot_seep_day = seep_m3 / cnv;
  s.pot_outflow_day = outflow_m3 / cnv;

  if (s.year_index > s.skip_years) {
    const real weight = s.hru_area_frac(j);
    s.out_bsn_impnd_outflow += s.pot_outflow_day * weight;
    s.out_bsn_impnd_evap += s.pot_evap_day * weight;
    s.out_bsn_impnd_seep += s.pot_seep_day * weight;
    s.out_bsn_impnd_rain += s.pot_precip_day * weight;
  }
}

}  // namespace vorn
