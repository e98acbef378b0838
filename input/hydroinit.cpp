// hydroinit: the timing of the land-phase hydrology. Times of concentration of every HRU and
// subbasin, the daily release fractions of the surface-runoff, lateral-flow and tile-flow lag
// storages, the reaches' travel-time tables and bank recession, and, with sub-daily rainfall,
// each subbasin's hourly unit hydrograph.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "input/channel.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Hours of the longest unit hydrograph, and its ordinates (one per hour, the last one 0).
constexpr real kMaxBaseTime = 48.0f;
constexpr integer kMaxOrdinates = 49;

std::string hru_text(integer j) { return "hydrology set-up: HRU " + std::to_string(j); }

// The same, after the file and line of value v of the HRU.
std::string hru_at(const ModelState& s, HruValue v, integer j) {
  return at_read(s, v, j, hru_text(j));
}

// 1 - exp(-a / t): the share of a lag storage with time constant t that a day releases. The
// limits are explicit: t of 0 releases everything, an infinite t nothing; once a / t passes 100,
// exp(-a / t) is below the resolution of a real next to 1 and the share is exactly 1.
real release_fraction(real a, real t) {
  if (!(a > 0.0f)) return 0.0f;
  if (!(t > a / 100.0f)) return 1.0f;
  return 1.0f - std::exp(-(a / t));
}

// Channel flow time, h: 0.62 L n^0.75 / (A^0.125 S^0.375), with the channel length L (km),
// Manning's n, the area drained A (km2) and the slope S (m/m). A channel of no length, or
// draining no area (an HRU of no area has no share of the tributary), takes no time.
real channel_time(real length_km, real manning_n, real area_km2, real slope,
                  const std::string& what) {
  if (!(length_km > 0.0f) || !(area_km2 > 0.0f)) return 0.0f;
  const real numerator =
      checked_mul(checked_mul(0.62f, length_km, what), std::pow(manning_n, 0.75f), what);
  const real denominator = std::pow(area_km2, 0.125f) * std::pow(slope, 0.375f);
  return checked_div(numerator, denominator, what);
}

// The subbasin numbers that HRU and subbasin loops may index: every array by subbasin that
// this set-up reads or writes.
integer subbasin_limit(const ModelState& s) {
  return std::min({s.sub_tconc.extent(), s.sub_area_frac.extent(), s.sub_first_hru.extent(),
                   s.ch_slope.extent(2), s.ch_manning_n.extent(2), s.ch_length.extent(),
                   s.ch_bank_alpha.extent(), s.ch_bank_recession.extent(), s.sub_uh_count.extent(),
                   s.sub_uh_ordinates.extent(1)});
}

integer hru_limit(const ModelState& s) {
  return std::min({s.hru_subbasin.extent(), s.hru_slope_length.extent(), s.hru_slope.extent(),
                   s.hru_overland_n.extent(), s.hru_trib_ch_length.extent(),
                   s.hru_area_frac.extent(), s.hru_tconc_overland.extent(), s.hru_tconc.extent(),
                   s.hru_surf_lag_frac.extent(), s.hru_lat_ttime.extent(),
                   s.hru_lat_slope_length.extent(), s.hru_layer_count.extent(),
                   s.sol_ksat.extent(2), s.hru_drain_layer.extent(), s.hru_drain_lag.extent(),
                   s.hru_tile_lag_frac.extent(), s.hru_gw_alpha.extent()});
}

// Overland-flow time of concentration, h: 0.0556 (slope length x n)^0.6 / slope^0.3.
real overland_time(const ModelState& s, integer j) {
  const real slope_length = s.hru_slope_length(j);
  const real overland_n = s.hru_overland_n(j);
  const real slope = s.hru_slope(j);
  if (!(slope > 0.0f) || !(slope_length >= 0.0f) || !(overland_n >= 0.0f))
    fatal(hru_at(s,
                 !(slope > 0.0f)             ? HruValue::slope
                 : !(slope_length >= 0.0f) ? HruValue::slope_length
                                           : HruValue::overland_n,
                 j) +
          ": the overland flow time needs a slope greater than 0 and a slope " +
          "length and Manning's n of 0 or more, found slope " + real_text(slope) +
          ", slope length " + real_text(slope_length) + " m, n " + real_text(overland_n));
  const std::string what = hru_at(s, HruValue::slope_length, j) + ": the overland flow time";
  const real roughness_length = checked_mul(slope_length, overland_n, what);
  return checked_div(0.0556f * std::pow(roughness_length, 0.6f), std::pow(slope, 0.3f), what);
}

// Daily release fraction of the lateral-flow lag storage from the travel time (days); a travel
// time not given is estimated from the lateral slope length and the most permeable layer.
real lateral_fraction(const ModelState& s, integer j) {
  const real given = s.hru_lat_ttime(j);
  if (given > 0.0f) return release_fraction(1.0f, given);

  const integer layers = s.hru_layer_count(j);
  if (layers > s.sol_ksat.extent(1))
    fatal(hru_text(j) + ": " + std::to_string(layers) + " soil layers, but the layer arrays hold " +
          std::to_string(s.sol_ksat.extent(1)));
  real ksat_max = 0.0f;
  for (integer layer = 1; layer <= layers; ++layer)
    if (s.sol_ksat(layer, j) > ksat_max) ksat_max = s.sol_ksat(layer, j);
  // Impermeable soil: an infinite travel time, nothing released.
  if (!(ksat_max > 0.0f)) return 0.0f;
  const real length = s.hru_lat_slope_length(j);
  if (!(length >= 0.0f))
    fatal(hru_at(s, HruValue::lat_slope_length, j) + ": a lateral flow slope length of " + real_text(length) +
          " m; it must be 0 or more");
  // 10.4 x slope length (m) / conductivity (mm/h) is the travel time in days. One beyond single
  // precision releases nothing a real can hold.
  const real scaled =
      checked_mul(10.4f, length, hru_at(s, HruValue::lat_slope_length, j) + ": the lateral travel time");
  if (static_cast<double>(scaled) / static_cast<double>(ksat_max) > FLT_MAX) return 0.0f;
  return release_fraction(1.0f, scaled / ksat_max);
}

// Hourly ordinates of the triangular unit hydrograph of subbasin i: base time tb = 0.5 +
// 0.6 x time of concentration + adjustment (h, at most 48), peak at 0.375 tb; each ordinate
// is the mean of the triangle at the start and the end of its hour, scaled to sum to 1.
void unit_hydrograph(ModelState& s, integer i) {
  for (integer h = 1; h <= kMaxOrdinates; ++h) s.sub_uh_ordinates(i, h) = 0.0f;

  // In double first only to keep an absurd adjustment or time from overflowing; the base time
  // itself is the single-precision sum.
  const double wide =
      0.5 + 0.6 * static_cast<double>(s.sub_tconc(i)) + static_cast<double>(s.bsn_uh_basetime_adj);
  real base_time = kMaxBaseTime;
  if (!(wide > kMaxBaseTime)) base_time = 0.5f + 0.6f * s.sub_tconc(i) + s.bsn_uh_basetime_adj;
  if (base_time > kMaxBaseTime) base_time = kMaxBaseTime;

  // A base time of an hour or less (0 or less after a negative adjustment) leaves no hour
  // inside the triangle, and every ordinate would be 0: the runoff all arrives in its hour.
  if (!(base_time > 1.0f)) {
    s.sub_uh_count(i) = 1;
    s.sub_uh_ordinates(i, 1) = 1.0f;
    return;
  }

  const real peak_time = 0.375f * base_time;
  const integer count = std::min(static_cast<integer>(base_time) + 1, kMaxOrdinates);
  s.sub_uh_count(i) = count;
  real previous = 0.0f;
  real sum = 0.0f;
  for (integer h = 1; h <= count; ++h) {
    const real hour = static_cast<real>(h);
    real q = hour < peak_time ? hour / peak_time : (base_time - hour) / (base_time - peak_time);
    q = std::max(0.0f, q);
    const real ordinate = (q + previous) / 2.0f;
    s.sub_uh_ordinates(i, h) = ordinate;
    previous = q;
    sum += ordinate;
  }
  if (!(sum > 0.0f)) {
    s.sub_uh_count(i) = 1;
    s.sub_uh_ordinates(i, 1) = 1.0f;
    return;
  }
  for (integer h = 1; h <= count; ++h) s.sub_uh_ordinates(i, h) = s.sub_uh_ordinates(i, h) / sum;
}

}  // namespace

void hydroinit(ModelState& s) {
  if (s.hru_count > hru_limit(s))
    fatal("hydrology set-up: " + std::to_string(s.hru_count) + " HRUs, but the HRU arrays hold " +
          std::to_string(hru_limit(s)));
  const integer subbasins = subbasin_limit(s);
  if (s.sub_uh_ordinates.extent(2) < kMaxOrdinates)
    fatal("hydrology set-up: the unit hydrograph table holds " +
          std::to_string(s.sub_uh_ordinates.extent(2)) + " ordinates a subbasin, not 49");

  for (integer j = 1; j <= s.hru_count; ++j) {
    const integer i = s.hru_subbasin(j);
    if (i < 1 || i > subbasins)
      fatal(hru_at(s, HruValue::files, j) + ": subbasin " + std::to_string(i) + " lies outside the subbasins 1 to " +
            std::to_string(subbasins));
    const real sub_frac = s.sub_area_frac(i);
    const real sub_area = s.bsn_area_km2 * sub_frac;
    if (!(s.bsn_area_km2 > 0.0f) || !(sub_frac > 0.0f))
      fatal(at_read(s, SubbasinValue::area, i, hru_text(j)) + ": subbasin " + std::to_string(i) +
            " has no area (watershed " +
            real_text(s.bsn_area_km2) + " km2, fraction " + real_text(sub_frac) +
            "); the routing set-up derives the fractions first");
    const real trib_n = s.ch_manning_n(1, i);
    const real trib_slope = s.ch_slope(1, i);
    const real trib_length = s.hru_trib_ch_length(j);
    if (!(trib_n > 0.0f) || !(trib_slope > 0.0f) || !(trib_length >= 0.0f))
      fatal(at_read(s,
                    !(trib_n > 0.0f)       ? SubbasinValue::trib_n
                    : !(trib_slope > 0.0f) ? SubbasinValue::trib_slope
                                           : SubbasinValue::trib_length,
                    i, hru_text(j)) +
            ": the tributary channel of subbasin " + std::to_string(i) +
            " needs a Manning's n and slope greater than 0 and a length of 0 or more, found n " +
            real_text(trib_n) + ", slope " + real_text(trib_slope) + ", length " +
            real_text(trib_length) + " km");

    // Subbasin: the tributary over the whole subbasin plus the overland time; the subbasin
    // keeps the value of its last HRU.
    const real overland = overland_time(s, j);
    s.hru_tconc_overland(j) = overland;
    const std::string trib_at = at_read(s, SubbasinValue::trib_length, i, hru_text(j));
    s.sub_tconc(i) = channel_time(trib_length, trib_n, sub_area, trib_slope,
                                  trib_at + ": the channel flow time of subbasin " +
                                      std::to_string(i)) +
                     overland;

    // HRU: its share of the tributary, by its share of the subbasin area.
    const real hru_frac = s.hru_area_frac(j);
    const real hru_length = checked_div(checked_mul(trib_length, hru_frac, trib_at), sub_frac,
                                        trib_at + ": the share of the tributary length");
    s.hru_trib_ch_length(j) = hru_length;
    const real hru_area = s.bsn_area_km2 * hru_frac;
    s.hru_tconc(j) = channel_time(hru_length, trib_n, hru_area, trib_slope,
                                  trib_at + ": the channel flow time") +
                     overland;

    s.hru_surf_lag_frac(j) = release_fraction(s.bsn_surlag, s.hru_tconc(j));
    s.hru_lat_ttime(j) = lateral_fraction(s, j);
    s.hru_tile_lag_frac(j) = s.hru_drain_layer(j) > 0 && s.hru_drain_lag(j) > 0.01f
                                 ? release_fraction(24.0f, s.hru_drain_lag(j))
                                 : 0.0f;

    // The reach numbered like the subbasin; its table is the same for every HRU, so it is made
    // at the first HRU of a run of the subbasin's HRUs.
    if (s.ch_length(i) > 0.0f && (j == 1 || s.hru_subbasin(j - 1) != i)) ttcoef(s, i);

    if (j == s.sub_first_hru(i)) {
      if (s.ch_bank_alpha(i) <= 0.0f) s.ch_bank_alpha(i) = s.hru_gw_alpha(j);
      s.ch_bank_recession(i) = std::exp(-s.ch_bank_alpha(i));
    }
  }

  // Sub-daily rainfall: the hourly unit hydrograph of every subbasin number.
  if (s.rain_runoff_route_opt > 1) {
    const integer last = std::min(s.max_subbasins - 1, subbasins);
    for (integer i = 1; i <= last; ++i) unit_hydrograph(s, i);
  }
}

}  // namespace vorn
