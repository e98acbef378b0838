// soil_phys: the water-holding properties of every soil layer of the HRU in sim_day
// (wilting point, field capacity, porosity and the water they stand for), its starting
// water, percolation travel time and crack volume, the profile totals, the time-invariant
// erosion factor, the tile-drain layer, the Green-Ampt wetting-front suction, the HRU's
// share of the basin's starting water and snow, and last its curve numbers.
#include <cmath>
#include <limits>
#include <string>

#include "input/curves.hpp"
#include "input/origins.hpp"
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

namespace {

// The water-holding properties of layer k of HRU j, whose top lies at `top` mm; every
// product that can leave single precision is checked, a stop naming `at`.
struct LayerWater {
  real wp, fc, porosity, sat_water, fc_water, water, wp_water, crack_max, crack_vol;
};

// at() makes the start of the message, only when a check stops the run.
template <class At>
LayerWater layer_water(const ModelState& s, integer j, integer k, real top, const At& at) {
  LayerWater w{};
  const real bulk_density = s.sol_bulk_density(k, j);
  const real awc = s.sol_awc(k, j);

  // Water contents, mm/mm. The wilting point from the clay; a field capacity at or above
  // porosity is pulled below it, keeping the available water where it can.
  real wp = 0.4f * s.sol_clay(k, j) * bulk_density / 100.0f;
  if (wp <= 0.0f) wp = 0.005f;
  real fc = checked_add(wp, awc, [&] {
    return at() + "its field capacity, wilting point plus available water";
  });
  const real porosity = 1.0f - bulk_density / kParticleDensity;
  if (fc >= porosity) {
    fc = porosity - 0.05f;
    wp = fc - awc;
    if (wp <= 0.0f) {
      fc = 0.75f * porosity;
      wp = 0.25f * porosity;
    }
  }
  w.wp = wp;
  w.fc = fc;
  w.porosity = porosity;

  // Water amounts, mm, above the wilting point except the wilting-point water itself.
  const real bottom = s.sol_depth(k, j);
  const real thickness = bottom - top;
  w.sat_water = (porosity - wp) * thickness;
  w.fc_water = (fc - wp) * thickness;
  w.water = checked_mul(w.fc_water, s.hru_sw_init_frac(j), [&] {
    return at() + "its starting water, field capacity times the starting fraction " +
           real_text(s.hru_sw_init_frac(j));
  });
  w.wp_water = thickness * wp;

  // Cracks open as the layer dries below field capacity; their potential shrinks with
  // depth (bottom of the layer, mm). A layer that holds no water has no cracks.
  auto crack = [&] {
    return at() + "its crack volume with the crack volume potential " +
           real_text(s.hru_crack_vol_potential(j));
  };
  w.crack_max = checked_mul(0.916f * s.hru_crack_vol_potential(j) * std::exp(-0.0012f * bottom),
                            thickness, crack);
  w.crack_vol =
      w.fc_water > 0.0f
          ? checked_div(checked_mul(w.crack_max, w.fc_water - w.water, crack), w.fc_water, crack)
          : 0.0f;
  return w;
}

// The start of a message about layer k of HRU j with the values its water is made of.
std::string layer_text(const ModelState& s, integer j, integer k, real top,
                       const std::string& where) {
  return where + ": the soil layer from " + real_text(top) + " to " + real_text(s.sol_depth(k, j)) +
         " mm (bulk density " + real_text(s.sol_bulk_density(k, j)) +
         " Mg/m3, available water capacity " + real_text(s.sol_awc(k, j)) + " mm/mm, clay " +
         real_text(s.sol_clay(k, j)) + " %): ";
}

// The time-invariant factor of the erosion equation: 11.8 x coarse-fragment factor x K x P x
// LS.
template <class What>
real musle_kpls(real coarse_factor, real usle_k, real usle_p, real usle_ls, const What& what) {
  return checked_mul(checked_mul(checked_mul(11.8f * coarse_factor, usle_k, what), usle_p, what),
                     usle_ls, what);
}

std::string erosion_text(const ModelState& s, integer j, const std::string& where) {
  return where + ": the erosion factor 11.8 x coarse-fragment factor x K " +
         real_text(s.hru_usle_k(j)) + " x P " + real_text(s.hru_usle_p(j)) + " x LS " +
         real_text(s.hru_usle_ls(j));
}

}  // namespace

void check_soil_phys_products(const ModelState& s, integer h, integer n,
                              const std::string& where_layers, const std::string& where_erosion) {
  const real rock = s.hru_rock_top(h);
  if (rock >= 0.0f)
    (void)musle_kpls(std::exp(-0.053f * rock), s.hru_usle_k(h), s.hru_usle_p(h), s.hru_usle_ls(h),
                     [&] { return erosion_text(s, h, where_erosion); });
  real top = 0.0f;
  for (integer k = 1; k <= n; ++k) {
    (void)layer_water(s, h, k, top, [&] { return layer_text(s, h, k, top, where_layers); });
    top = s.sol_depth(k, h);
  }
}

void soil_phys(ModelState& s) {
  const integer j = soil_setup_hru(s, kSetup);
  // The rock content turns into its factor in place and the HRU adds to basin totals:
  // once per reading of its soil, however often it is called.
  if (soil_derived(s, j, kSoilPhysDerived)) return;
  const integer n = soil_setup_layers(s, j, kSetup);
  const std::string hru =
      at_read(s, HruValue::soil, j, std::string(kSetup) + ": HRU " + std::to_string(j));

  // Coarse fragments shield the soil from erosion: factor exp(-0.053 rock %). A negative
  // content would make a factor above 1, beyond every real below -1670 %.
  const real rock = s.hru_rock_top(j);
  if (!(rock >= 0.0f))
    fatal(hru + ": rock fragment content of the top layer " + real_text(rock) + " % is below 0");
  if (!(s.bsn_area_km2 > 0.0f))
    fatal(hru + ": the watershed area is " + real_text(s.bsn_area_km2) +
          " km2; the HRU's share of the basin's starting soil water needs an area above 0");
  const real coarse_factor = std::exp(-0.053f * rock);
  s.hru_rock_top(j) = coarse_factor;
  s.hru_musle_kpls(j) = musle_kpls(coarse_factor, s.hru_usle_k(j), s.hru_usle_p(j),
                                   s.hru_usle_ls(j), [&] { return erosion_text(s, j, hru); });

  real sat_sum = 0.0f, fc_sum = 0.0f, water_sum = 0.0f, wp_sum = 0.0f, porosity_depth = 0.0f;
  real above = 0.0f;
  for (integer k = 1; k <= n; ++k) {
    const real bulk_density = s.sol_bulk_density(k, j);
    if (!(bulk_density > 0.0f && bulk_density < kParticleDensity))
      fatal(hru + ": bulk density of soil layer " + std::to_string(k) + " " +
            real_text(bulk_density) +
            " Mg/m3 leaves no pore space (it must lie above 0 and below " +
            real_text(kParticleDensity) + ")");
    const real top = above;
    auto at = [&] { return layer_text(s, j, k, top, hru); };
    const LayerWater w = layer_water(s, j, k, above, at);
    const real thickness = s.sol_depth(k, j) - above;
    above = s.sol_depth(k, j);
    s.sol_wp(k, j) = w.wp;
    s.sol_fc(k, j) = w.fc;
    s.sol_porosity(k, j) = w.porosity;
    s.sol_sat_water(k, j) = w.sat_water;
    s.sol_fc_water(k, j) = w.fc_water;
    s.sol_water(k, j) = w.water;
    s.sol_perc_ttime(k, j) = perc_travel_time(w.sat_water - w.fc_water, s.sol_ksat(k, j));
    s.sol_wp_water(k, j) = w.wp_water;
    s.sol_crack_max(k, j) = w.crack_max;
    s.sol_crack_vol(k, j) = w.crack_vol;

    sat_sum += w.sat_water;
    fc_sum += w.fc_water;
    water_sum =
        checked_add(water_sum, w.water, [&] { return at() + "the profile's starting water"; });
    wp_sum += w.wp_water;
    porosity_depth += thickness * w.porosity;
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
  const std::string basin = hru + ": its share of the basin's starting ";
  const real share = checked_div(s.hru_area_km2(j), s.bsn_area_km2, basin + "soil water");
  s.bsn_sw_balance =
      checked_add(s.bsn_sw_balance, checked_mul(s.hru_soil_water(j), share, basin + "soil water"),
                  basin + "soil water");
  s.bsn_snow_init = checked_add(
      s.bsn_snow_init, checked_mul(s.hru_snow_water(j), share, basin + "snow"), basin + "snow");

  curno(s, s.hru_cn2(j), j);
  mark_soil_derived(s, j, kSoilPhysDerived);
}

}  // namespace vorn
