// soil_phys: the water-holding properties of every soil layer of the HRU in sim_day
// (wilting point, field capacity, porosity and the water they stand for), its starting
// water, percolation travel time and crack volume, the profile totals, the time-invariant
// erosion factor, the tile-drain layer, the Green-Ampt wetting-front suction, the HRU's
// share of the basin's starting water and snow, and last its curve numbers.
#include <cmath>
#include <limits>
#include <string>

#include "input/curves.hpp"
#include "input/readers.hpp"
#include "input/soil_reshape.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

constexpr const char* kSetup = "soil physical set-up";

// Particle density of mineral soil, Mg/m3: porosity = 1 - bulk density / 2.65.
constexpr real kParticleDensity = 2.65f;
// Largest exponent of the suction regression whose result, 10 exp(x) mm, a real holds
// (the largest real is about exp(88.7)).
constexpr real kMaxSuctionExponent = 86.0f;

}  // namespace

real perc_travel_time(real drainable_mm, real ksat_mm_h) {
  constexpr real kInfinite = std::numeric_limits<real>::infinity();
  if (!(ksat_mm_h > 0.0f)) return kInfinite;
  // The time in double first: the quotient of two reals neither overflows nor underflows
  // there. Beyond the largest real it is infinite; below 1 h it is 1 h, so that the single
  // precision quotient, taken only from 1 h up, can underflow no more than overflow.
  const double hours = static_cast<double>(drainable_mm) / static_cast<double>(ksat_mm_h);
  if (hours > static_cast<double>(std::numeric_limits<real>::max())) return kInfinite;
  if (hours < 1.0) return 1.0f;
  return drainable_mm / ksat_mm_h;
}

void soil_phys(ModelState& s) {
  const integer j = soil_setup_hru(s, kSetup);
  // The rock content turns into its factor in place and the HRU adds to basin totals:
  // once per reading of its soil, however often it is called.
  if (soil_derived(s, j, kSoilPhysDerived)) return;
  const integer n = soil_setup_layers(s, j, kSetup);
  const std::string hru = std::string(kSetup) + ": HRU " + std::to_string(j);

  // Coarse fragments shield the soil from erosion: factor exp(-0.053 rock %).
  const real rock = s.hru_rock_top(j);
  if (!(rock >= 0.0f && rock <= 100.0f))
    fatal(hru + ": rock fragment content of the top layer " + real_text(rock) +
          " % is outside 0 to 100");
  if (!(s.bsn_area_km2 > 0.0f))
    fatal(hru + ": the watershed area is " + real_text(s.bsn_area_km2) +
          " km2; the HRU's share of the basin's starting soil water needs an area above 0");
  const real coarse_factor = std::exp(-0.053f * rock);
  s.hru_rock_top(j) = coarse_factor;
  s.hru_musle_kpls(j) =
      11.8f * coarse_factor * s.hru_usle_k(j) * s.hru_usle_p(j) * s.hru_usle_ls(j);

  real sat_sum = 0.0f, fc_sum = 0.0f, water_sum = 0.0f, wp_sum = 0.0f, porosity_depth = 0.0f;
  real above = 0.0f;
  for (integer k = 1; k <= n; ++k) {
    const real bulk_density = s.sol_bulk_density(k, j);
    if (!(bulk_density > 0.0f && bulk_density < kParticleDensity))
      fatal(hru + ": bulk density of soil layer " + std::to_string(k) + " " +
            real_text(bulk_density) +
            " Mg/m3 leaves no pore space (it must lie above 0 and below " +
            real_text(kParticleDensity) + ")");
    const real awc = s.sol_awc(k, j);

    // Water contents, mm/mm. The wilting point from the clay; a field capacity at or above
    // porosity is pulled below it, keeping the available water where it can.
    real wp = 0.4f * s.sol_clay(k, j) * bulk_density / 100.0f;
    if (wp <= 0.0f) wp = 0.005f;
    real fc = wp + awc;
    const real porosity = 1.0f - bulk_density / kParticleDensity;
    if (fc >= porosity) {
      fc = porosity - 0.05f;
      wp = fc - awc;
      if (wp <= 0.0f) {
        fc = 0.75f * porosity;
        wp = 0.25f * porosity;
      }
    }
    s.sol_wp(k, j) = wp;
    s.sol_fc(k, j) = fc;
    s.sol_porosity(k, j) = porosity;

    // Water amounts, mm, above the wilting point except the wilting-point water itself.
    const real bottom = s.sol_depth(k, j);
    const real thickness = bottom - above;
    above = bottom;
    const real sat_water = (porosity - wp) * thickness;
    const real fc_water = (fc - wp) * thickness;
    const real water = fc_water * s.hru_sw_init_frac(j);
    s.sol_sat_water(k, j) = sat_water;
    s.sol_fc_water(k, j) = fc_water;
    s.sol_water(k, j) = water;
    s.sol_perc_ttime(k, j) = perc_travel_time(sat_water - fc_water, s.sol_ksat(k, j));
    s.sol_wp_water(k, j) = thickness * wp;

    // Cracks open as the layer dries below field capacity; their potential shrinks with
    // depth (bottom of the layer, mm). A layer that holds no water has no cracks.
    const real crack_max =
        0.916f * s.hru_crack_vol_potential(j) * std::exp(-0.0012f * bottom) * thickness;
    s.sol_crack_max(k, j) = crack_max;
    s.sol_crack_vol(k, j) = fc_water > 0.0f ? crack_max * (fc_water - water) / fc_water : 0.0f;

    sat_sum += sat_water;
    fc_sum += fc_water;
    water_sum += water;
    wp_sum += thickness * wp;
    porosity_depth += thickness * porosity;
  }
  s.hru_soil_sat(j) = sat_sum;
  s.hru_soil_fc(j) = fc_sum;
  s.hru_soil_water(j) = water_sum;
  s.hru_soil_wp(j) = wp_sum;

  // Profile means, weighted by thickness; the profile bottom lies below the surface.
  s.hru_soil_por_avg(j) = porosity_depth / s.sol_depth(n, j);
  s.hru_soil_bd_avg(j) = kParticleDensity * (1.0f - s.hru_soil_por_avg(j));

  // The tile drain lies in the first layer whose bottom is below it.
  integer drain_layer = 0;
  if (s.hru_drain_depth(j) > 0.0f) {
    for (integer k = 1; k <= n; ++k) {
      if (s.hru_drain_depth(j) < s.sol_depth(k, j)) {
        drain_layer = k;
        break;
      }
    }
  }
  s.hru_drain_layer(j) = drain_layer;

  // Wetting-front suction of the top layer for Green-Ampt infiltration: the regression of
  // Rawls and Brakensiek on porosity, clay and sand (cm), in mm.
  if (s.rain_runoff_route_opt > 0) {
    const real p = s.sol_porosity(1, j);
    const real clay = s.sol_clay(1, j);
    const real sand = 100.0f - clay - s.hru_silt_top(j);
    const real exponent = 6.5309f - 7.32561f * p + 3.809479f * p * p + 0.001583f * clay * clay +
                          0.000344f * sand * clay - 0.049837f * sand * p +
                          0.001608f * sand * sand * p * p + 0.001602f * clay * clay * p * p -
                          0.0000136f * sand * sand * clay - 0.003479f * clay * clay * p -
                          0.000799f * sand * sand * p;
    if (!(exponent < kMaxSuctionExponent))
      fatal(hru + ": the wetting-front suction of clay " + real_text(clay) + " %, silt " +
            real_text(s.hru_silt_top(j)) + " % and sand " + real_text(sand) +
            " % in the top layer exceeds every real; the texture must lie within 0 to 100 %");
    s.hru_ga_suction(j) = 10.0f * std::exp(exponent);
  }

  // The HRU's share of the basin's starting soil water and snow, mm over the watershed.
  const real share = s.hru_area_km2(j) / s.bsn_area_km2;
  s.bsn_sw_balance += s.hru_soil_water(j) * share;
  s.bsn_snow_init += s.hru_snow_water(j) * share;

  curno(s, s.hru_cn2(j), j);
  mark_soil_derived(s, j, kSoilPhysDerived);
}

}  // namespace vorn
