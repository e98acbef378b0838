// The table of changeable parameters, how each change is made in its file's units, and the
// user's list rendered from it.
#include "calibration/parameter_codes.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "input/curves.hpp"
#include "input/input_limits.hpp"
#include "input/readers.hpp"
#include "input/soil_reshape.hpp"
#include "input/water_quality_bounds.hpp"
#include "input/weather_limits.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// A value that the state keeps otherwise than its input file gives it (in other units, or with
// something the reader derives from it): the file's value of a kept one (close to it where the
// conversion rounds), and the kept value of a file's one. A change applies to the file's value,
// within bounds in the file's units, so that it acts as the same value written into the file.
struct FileUnits {
  real (*in_file)(const ModelState& s, integer u, real kept);
  real (*as_kept)(const ModelState& s, integer u, real in_file);
  // Where the reader also keeps the file's value as given (the conversion loses it), it is
  // taken from there and the changed value kept there again.
  Array1<real> ModelState::*as_read = nullptr;
};

// The file's value of unit u as its reader kept it, where that still gives the kept value
// (nothing has changed the kept value since).
bool file_value_kept(const ModelState& s, integer u, real kept, const FileUnits& units,
                     real& in_file) {
  if (units.as_read == nullptr) return false;
  const Array1<real>& values = s.*units.as_read;
  if (u < 1 || u > values.extent()) return false;
  if (units.as_kept(s, u, values(u)) != kept) return false;
  in_file = values(u);
  return true;
}

// Reach and algal rates are per day in their files; the readers keep them per hour where the
// reaches (or the algae) are routed by the hour.
const FileUnits kReachRate = {[](const ModelState& s, integer, real kept) {
                                return rate_per_day(kept, reach_rates_per_hour(s));
                              },
                              [](const ModelState& s, integer, real per_day) {
                                return rate_as_kept(per_day, reach_rates_per_hour(s));
                              }};
const FileUnits kAlgaeRate = {[](const ModelState& s, integer, real kept) {
                                return rate_per_day(kept, algae_rates_per_hour(s));
                              },
                              [](const ModelState& s, integer, real per_day) {
                                return rate_as_kept(per_day, algae_rates_per_hour(s));
                              }};
const FileUnits kLightHalfSat = {
    [](const ModelState&, integer, real kept) { return light_half_sat_in_file(kept); },
    [](const ModelState&, integer, real in_file) { return light_half_sat_as_kept(in_file); }};
const FileUnits kCurveNumber = {curve_number_in_file, curve_number_as_kept};
// The groundwater file gives the aquifer's nitrate as a concentration (mg/l); the reader
// keeps its mass in the aquifer's water (kg/ha).
const FileUnits kAquiferNitrate = {[](const ModelState& s, integer u, real kept) {
                                     return shallow_aquifer_no3_concentration(kept,
                                                                              s.hru_shallow_aq(u));
                                   },
                                   [](const ModelState& s, integer u, real concentration) {
                                     return shallow_aquifer_no3(concentration, s.hru_shallow_aq(u));
                                   }};
const FileUnits kSoilAlbedo = {
    [](const ModelState&, integer, real kept) { return kept; },
    [](const ModelState&, integer, real in_file) { return soil_albedo_as_kept(in_file); },
    &ModelState::hru_soil_albedo_read};
// The groundwater reader keeps the daily retention of the aquifer's nitrate, and the file's
// half-life beside it.
const FileUnits kNitrateHalfLife = {
    [](const ModelState&, integer, real factor) {
      return factor > 0.0f && factor < 1.0f ? 0.693f / -std::log(factor) : 365.0f;
    },
    [](const ModelState&, integer, real half_life) { return aquifer_no3_retention(half_life); },
    &ModelState::hru_gw_no3_half_life};
// The plant reader keeps the logarithm of the minimum cover factor, of at least 0.0001 (less
// takes 0.001).
const FileUnits kUsleCover = {
    [](const ModelState&, integer, real ln_cover) { return std::exp(ln_cover); },
    [](const ModelState&, integer, real cover) {
      return std::log(cover < 0.0001f ? 0.001f : cover);
    }};

// The file's value whose kept form is `kept` exactly, where the conversion's rounding lets
// the approximate inverse miss it by a step or two of single precision.
real value_in_file(const ModelState& s, integer u, real kept, const FileUnits& units) {
  if (real as_read = 0.0f; file_value_kept(s, u, kept, units, as_read)) return as_read;
  const real approx = units.in_file(s, u, kept);
  if (units.as_kept(s, u, approx) == kept) return approx;
  real down = approx;
  real up = approx;
  for (int step = 0; step < 4; ++step) {
    down = std::nextafter(down, -HUGE_VALF);
    up = std::nextafter(up, HUGE_VALF);
    if (units.as_kept(s, u, up) == kept) return up;
    if (units.as_kept(s, u, down) == kept) return down;
  }
  return approx;
}

// The change of a kept value of unit u (any u for a basin value) made on its file's value.
void change_in_file(ModelState& s, integer u, real& kept, const ChangeBounds& bounds,
                    const FileUnits* units, ValueChange& change) {
  if (units == nullptr) {
    change(kept, bounds);
    return;
  }
  const real before = value_in_file(s, u, kept, *units);
  real in_file = before;
  change(in_file, bounds);
  if (in_file == before) return;
  kept = units->as_kept(s, u, in_file);
  if (units->as_read != nullptr) {
    Array1<real>& values = s.*units->as_read;
    if (u >= 1 && u <= values.extent()) values(u) = in_file;
  }
}

// A basin-wide value, a value of unit u, and the values of the soil layers of HRU u, each
// named by its member of the state; nothing else is derived from them at once.
template <auto Value, const FileUnits* Units = nullptr>
void change_basin(ModelState& s, integer, const ParameterCode& row, ValueChange& change) {
  change_in_file(s, 0, s.*Value, row.bounds, Units, change);
}

template <auto Values, const FileUnits* Units = nullptr>
void change_value(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change_in_file(s, u, (s.*Values)(u), row.bounds, Units, change);
}

// Every layer of the HRU's profile (layers beyond it are no part of its soil), or layer L.
template <auto Values>
void change_layers(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  auto& values = s.*Values;
  const integer layers = std::min(s.hru_layer_count(u), values.extent(1));
  for (integer k = 1; k <= layers; ++k) change(values(k, u), row.bounds);
}

template <auto Values>
void change_one_layer(ModelState& s, integer layer, integer u, const ParameterCode& row,
                      ValueChange& change) {
  auto& values = s.*Values;
  if (layer > s.hru_layer_count(u) || layer > values.extent(1)) return;
  change(values(layer, u), row.bounds);
}

// The layer depths: where the soil gives no rooting depth, the soil reader takes the profile
// bottom's, which follows a moved bottom.
void change_depths(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change_layers<&ModelState::sol_depth>(s, u, row, change);
  root_depth_from_bottom(s, u);
}

void change_one_depth(ModelState& s, integer layer, integer u, const ParameterCode& row,
                      ValueChange& change) {
  change_one_layer<&ModelState::sol_depth>(s, layer, u, row, change);
  if (layer == s.hru_layer_count(u)) root_depth_from_bottom(s, u);
}

// The algal respiration rate, per day in its file: the reader takes at most 1 per day where
// the algae are routed by the day, 24 (1 per hour) where by the hour.
void change_algae_resp(ModelState& s, integer, const ParameterCode& row, ValueChange& change) {
  ChangeBounds bounds = row.bounds;
  if (!algae_rates_per_hour(s))
    bounds.upper = std::min(bounds.upper, wq_bounds::kMostDailyRespiration);
  change_in_file(s, 0, s.wq_algae_resp_rate, bounds, &kAlgaeRate, change);
}

// The channel's sediment transport capacity at the 5 m/s that the routing caps the velocity at,
// coefficient x 5^exponent (t/m3), is at most 2.65 t/m3, as the basin reader checks it: a change
// of either value that passes it is pulled back to the largest value that keeps it.
bool transport_capacity_fits(float coef, float exponent) {
  using namespace input_limits;
  return exponent <= kMostSedTransportExp &&
         static_cast<double>(coef) *
                 std::pow(kCappedChannelVelocity, static_cast<double>(exponent)) <=
             kMostSedTransportCapacity;
}

template <bool Exponent>
void change_sed_transport(ModelState& s, integer, const ParameterCode& row, ValueChange& change) {
  float& value = Exponent ? s.bsn_sed_transport_exp : s.bsn_sed_transport_coef;
  change(value, row.bounds);
  const float coef = s.bsn_sed_transport_coef;
  const float exponent = s.bsn_sed_transport_exp;
  if (transport_capacity_fits(coef, exponent)) return;
  using namespace input_limits;
  double limit = Exponent ? std::log(kMostSedTransportCapacity / static_cast<double>(coef)) /
                                std::log(kCappedChannelVelocity)
                          : kMostSedTransportCapacity /
                                std::pow(kCappedChannelVelocity, static_cast<double>(exponent));
  limit = std::max(limit, row.bounds.lower);
  value = static_cast<float>(limit);
  while (!transport_capacity_fits(s.bsn_sed_transport_coef, s.bsn_sed_transport_exp) &&
         value > row.bounds.lower)
    value = std::nextafter(value, -HUGE_VALF);
  change.pulled_back();
}

// Snow cover through 50 % at the new half-cover point and 95 % at 0.95, as the basin reader
// fits it.
void change_snow_cover_50(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change_basin<&ModelState::bsn_snow_cover_50>(s, u, row, change);
  (void)ascrv(s, 0.5f, 0.95f, s.bsn_snow_cover_50, 0.95f, s.bsn_snow_cover_shape1,
              s.bsn_snow_cover_shape2,
              parameter_place(change.entry(), change.index()) +
                  ": snow-cover curve of bsn_snow_cover_50 = " + real_text(s.bsn_snow_cover_50));
}

void change_gw_alpha(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change(s.hru_gw_alpha(u), row.bounds);
  s.hru_gw_alpha_exp(u) = std::exp(-s.hru_gw_alpha(u));
}

void change_gw_delay(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change(s.hru_gw_delay(u), row.bounds);
  s.hru_gw_delay_exp(u) = std::exp(-1.0f / (s.hru_gw_delay(u) + 1e-6f));
}

void change_revap_coef(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change(s.hru_revap_coef(u), row.bounds);
  // The reach of the HRU's subbasin has the coefficient of the subbasin's last HRU.
  const integer i = s.hru_subbasin(u);
  if (i >= 1 && i <= s.ch_bank_revap_coef.extent() && bank_revap_hru(s, i) == u)
    s.ch_bank_revap_coef(i) = s.hru_revap_coef(u);
}

// Slope steepness and length: the USLE topographic factor (and a lateral slope length that
// follows the slope length) derived again.
template <auto Value>
void change_slope(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change((s.*Value)(u), row.bounds);
  derive_from_slope(s, u);
}

// A pesticide half-life and the daily decay factor kept from it.
template <auto HalfLife, auto Decay>
void change_half_life(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change((s.*HalfLife)(u), row.bounds);
  (s.*Decay)(u) = daily_decay((s.*HalfLife)(u));
}

void change_solubility(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change(s.pest_solubility(u), row.bounds);
  // Until the derived set-up, bsn_routed_pst is the routed pesticide's database number;
  // its solubility is kept in mg/m3.
  if (u == s.bsn_routed_pst) s.bsn_routed_pst_sol = s.pest_solubility(u) * 1000.0f;
}

// The main channel's values are the second of the two per number.
template <auto Values>
void change_main_channel(ModelState& s, integer u, const ParameterCode& row, ValueChange& change) {
  change((s.*Values)(2, u), row.bounds);
}

constexpr std::string_view kWwq = "watershed water quality (.wwq)";
constexpr std::string_view kBsn = "basin (.bsn)";
constexpr std::string_view kGw = "HRU groundwater (.gw)";
constexpr std::string_view kHru = "HRU (.hru)";
// The basin file's compensation factors stand for an HRU whose file gives 0.
constexpr std::string_view kHruOrBsn = "HRU (.hru); basin (.bsn) where that gives 0";
constexpr std::string_view kMgt = "HRU management (.mgt)";
constexpr std::string_view kSol = "soil (.sol)";
constexpr std::string_view kChm = "soil chemistry (.chm)";
constexpr std::string_view kSwq = "reach water quality (.swq)";
constexpr std::string_view kRte = "reach (.rte)";
constexpr std::string_view kSub = "subbasin (.sub)";
constexpr std::string_view kPlant = "plant database";
constexpr std::string_view kPest = "pesticide database";

using M = ModelState;
using namespace input_limits;
using weather_limits::kHighestAirTemp;
constexpr ChangeUnit kBasin = ChangeUnit::none;
constexpr ChangeUnit kHruUnit = ChangeUnit::hru;
constexpr ChangeUnit kReach = ChangeUnit::reach;

// The bounds admit every value the reader accepts from the file, and where it accepts any, the
// quantity's physical range. A value whose 0 or less takes a default is above 0 (the least
// positive float), or 0 where a 0 changed in stays 0.
constexpr double kAbove0 = std::numeric_limits<float>::min();
// The management reader takes a curve number below 100 (at 100 the maximum retention is 0);
// the soil set-up one of 1e-20 or more (below it the retention overflows).
constexpr double kMostCurveNumber = 99.99999237060546875;  // the float below 100
constexpr double kLeastCurveNumber = static_cast<double>(1e-20f);
// A half-life beyond some 2.3e7 days leaves a daily decay factor of 1 in single precision:
// no decay at all, which a file may give by any larger number.
constexpr double kMostHalfLife = 1.0e30;
// The float next to a positive one above it, and the largest float at most v: bounds that
// stand just inside a value their reader refuses.
constexpr double float_above(float v) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) + 1);
}
constexpr double float_at_most(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) <= v ? f
                                     : std::bit_cast<float>(std::bit_cast<std::uint32_t>(f) - 1);
}
// A layer bottom at 0.001 mm or less ends the soil file's profile.
constexpr double kAbove0001 = float_above(input_limits::kNoDepth);
// The channel's sediment transport capacity at 5 m/s, coefficient x 5^exponent, within its
// most as the basin reader takes it in single precision: the coefficient's most with the least
// positive exponent (5^exponent is 1 in double precision), and the exponent's most with the
// least positive coefficient, log5(2.65 / 1.17549435e-38), to the float.
constexpr double kMostSedCoef = float_at_most(input_limits::kMostSedTransportCapacity);
constexpr double kMostSedExponent = 54.870773315429688;
// The values of the watershed and stream water-quality files that their readers keep as given
// (in the files' units), from the readers' own table: where a value of 0 or less takes a
// default, the least is above 0.
constexpr ChangeBounds watershed_bounds(int line) {
  const wq_bounds::Bounds& b = wq_bounds::kWatershed[static_cast<std::size_t>(line)];
  return {b.least, b.most};
}
constexpr ChangeBounds stream_bounds(int line) {
  const wq_bounds::Bounds& b = wq_bounds::kStream[static_cast<std::size_t>(line)];
  return {b.least, b.most};
}

// Codes 1 to 17 are lines 4 to 20 of the watershed water-quality file (code k on line k + 3).
// clang-format off
constexpr ParameterCode kCodes[] = {
    {1, kBasin, kWwq, "chlorophyll a per algal biomass (ug chl-a/mg algae)", watershed_bounds(4),
     change_basin<&M::wq_chla_algae_ratio>},
    {2, kBasin, kWwq, "nitrogen fraction of algal biomass", watershed_bounds(5),
     change_basin<&M::wq_algae_n_frac>},
    {3, kBasin, kWwq, "phosphorus fraction of algal biomass", watershed_bounds(6),
     change_basin<&M::wq_algae_p_frac>},
    {4, kBasin, kWwq, "oxygen produced per unit of algal growth", watershed_bounds(7),
     change_basin<&M::wq_o2_prod_rate>},
    {5, kBasin, kWwq, "oxygen taken up per unit of algal respiration", watershed_bounds(8),
     change_basin<&M::wq_o2_resp_rate>},
    {6, kBasin, kWwq, "oxygen taken up per unit of ammonium oxidised", watershed_bounds(9),
     change_basin<&M::wq_o2_nh4_ox_rate>},
    {7, kBasin, kWwq, "oxygen taken up per unit of nitrite oxidised", watershed_bounds(10),
     change_basin<&M::wq_o2_no2_ox_rate>},
    {8, kBasin, kWwq, "maximum algal growth rate (1/day)", watershed_bounds(11),
     change_basin<&M::wq_algae_max_growth, &kAlgaeRate>},
    {9, kBasin, kWwq,
     "algal respiration rate (1/day; at most 1 where the algae are routed by the day)",
     watershed_bounds(12), change_algae_resp},
    {10, kBasin, kWwq, "fraction of solar radiation that is photosynthetically active",
     watershed_bounds(13), change_basin<&M::wq_par_fraction>},
    {11, kBasin, kWwq, "half-saturation coefficient for light (kJ/(m2 min))",
     watershed_bounds(14), change_basin<&M::wq_light_half_sat, &kLightHalfSat>},
    {12, kBasin, kWwq, "half-saturation coefficient for nitrogen (mg/l)", watershed_bounds(15),
     change_basin<&M::wq_n_half_sat>},
    {13, kBasin, kWwq, "half-saturation coefficient for phosphorus (mg/l)", watershed_bounds(16),
     change_basin<&M::wq_p_half_sat>},
    {14, kBasin, kWwq, "non-algal light extinction (1/m)", watershed_bounds(17),
     change_basin<&M::wq_light_ext_base>},
    {15, kBasin, kWwq, "linear algal self-shading", watershed_bounds(18),
     change_basin<&M::wq_light_ext_linear>},
    {16, kBasin, kWwq, "non-linear algal self-shading", watershed_bounds(19),
     change_basin<&M::wq_light_ext_nonlinear>},
    {17, kBasin, kWwq, "algal preference for ammonium", watershed_bounds(20),
     change_basin<&M::wq_nh4_preference>},
    // With the exponent the coefficient x 5^exponent is at most 2.65 t/m3 (below); with an
    // exponent near 0 (5^exponent near 1) the coefficient alone may come near 2.65.
    {30, kBasin, kBsn,
     "linear coefficient of channel sediment transport (with code 31 its capacity at 5 m/s, "
     "coefficient x 5^exponent, is at most 2.65 t/m3)",
     {0.0, kMostSedCoef}, change_sed_transport<false>, 0, nullptr, true},
    {31, kBasin, kBsn, "exponent of channel sediment transport (with code 30, as there)",
     {kAbove0, kMostSedExponent}, change_sed_transport<true>},
    {33, kBasin, kBsn, "surface runoff lag coefficient", {0.0, 4000.0},
     change_basin<&M::bsn_surlag>, 0, nullptr, true},
    {34, kBasin, kBsn, "melt factor of 21 December (mm/(deg C day))", {0.0, kMostMeltFactor},
     change_basin<&M::bsn_melt_factor_min>, 0, nullptr, true},
    {35, kBasin, kBsn, "melt factor of 21 June (mm/(deg C day))", {0.0, kMostMeltFactor},
     change_basin<&M::bsn_melt_factor_max>, 0, nullptr, true},
    {36, kBasin, kBsn, "snowfall temperature (deg C)", {-kHighestAirTemp, kHighestAirTemp},
     change_basin<&M::bsn_snowfall_temp>},
    {37, kBasin, kBsn, "snow melt base temperature (deg C)", {-kHighestAirTemp, kHighestAirTemp},
     change_basin<&M::bsn_snowmelt_temp>},
    {38, kBasin, kBsn, "snow pack temperature lag factor", {kAbove0, 1.0},
     change_basin<&M::bsn_snowpack_temp_lag>},
    // 10 m of snow water: beyond any seasonal snow.
    {39, kBasin, kBsn, "snow water content of full snow cover (mm)", {kAbove0, 10000.0},
     change_basin<&M::bsn_snow_cover_max>},
    {40, kBasin, kBsn,
     "fraction of that content at 50 % cover (the snow-cover curve is fitted again)",
     {kAbove0, 1.0}, change_snow_cover_50},
    {41, kBasin, kBsn, "nitrate percolation coefficient", {0.0, 1.0},
     change_basin<&M::bsn_nitrate_perc_coef>, 0, nullptr, true},
    {42, kBasin, kBsn, "phosphorus percolation coefficient (m3/t)", {kAbove0, kMostWaterPerSoil},
     change_basin<&M::bsn_p_perc_coef>},
    {43, kBasin, kBsn, "phosphorus soil partitioning coefficient (m3/t)",
     {kAbove0, kMostWaterPerSoil},
     change_basin<&M::bsn_p_partition_coef>},

    // A recession constant of 100 per day empties the aquifer's flow within the hour.
    {1, kHruUnit, kGw, "baseflow recession constant (1/day)", {0.0, 100.0}, change_gw_alpha},
    // A century.
    {2, kHruUnit, kGw, "groundwater delay (days)", {0.0, 36500.0}, change_gw_delay, 0, nullptr,
     true},
    {3, kHruUnit, kGw,
     "revap coefficient (also the reach's bank revap when u is its subbasin's last HRU)",
     {0.0, 1.0}, change_revap_coef},
    {4, kHruUnit, kGw, "deep aquifer fraction of recharge", {0.0, 1.0},
     change_value<&M::hru_deep_perc_frac>},
    // 1 km of water, as the reader bounds the aquifer's storage.
    {5, kHruUnit, kGw, "shallow aquifer threshold for revap (mm)", {0.0, 1.0e6},
     change_value<&M::hru_revap_min>},
    {6, kHruUnit, kGw, "shallow aquifer threshold for return flow (mm)", {0.0, 1.0e6},
     change_value<&M::hru_gwq_min>},
    {7, kHruUnit, kHru, "maximum canopy storage (mm)", {0.0, kMostCanopyStorage},
     change_value<&M::hru_canopy_max>},
    {8, kHruUnit, kGw, "nitrate concentration of the shallow aquifer (mg/l)",
     {0.0, kMostGroundwaterConc},
     change_value<&M::hru_shallow_aq_no3, &kAquiferNitrate>},
    {10, kHruUnit, kMgt, "curve number for moisture condition II",
     {kLeastCurveNumber, kMostCurveNumber}, change_value<&M::hru_cn2, &kCurveNumber>},
    {15, kHruUnit, kSol, "saturated conductivity of every layer (mm/h)", {0.0, kMaxKsat},
     change_layers<&M::sol_ksat>, 1, change_one_layer<&M::sol_ksat>},
    {16, kHruUnit, kSol,
     "depth to the bottom of every layer (mm; where the soil gives no rooting depth, that "
     "follows the bottom)",
     {kAbove0001, kDeepestLayer}, change_depths, 2, change_one_depth},
    {17, kHruUnit, kSol, "available water capacity of every layer (mm/mm)", {kAbove0, 1.0},
     change_layers<&M::sol_awc>, 3, change_one_layer<&M::sol_awc>},
    // The soil's own mass, 1000000 mg/kg, as the reader bounds the four.
    {18, kHruUnit, kChm, "soluble P of every layer (mg/kg; 0 takes 5 mg/kg)", {0.0, kWholeSoil},
     change_layers<&M::sol_solp>},
    {19, kHruUnit, kChm,
     "humus organic N of every layer (mg/kg; 0 takes N from the organic carbon at C:N 14)",
     {0.0, kWholeSoil}, change_layers<&M::sol_orgn_stable>},
    {20, kHruUnit, kChm,
     "humus organic P of every layer (mg/kg; 0 takes an eighth of the stable humus N)",
     {0.0, kWholeSoil}, change_layers<&M::sol_orgp>},
    {21, kHruUnit, kChm, "nitrate of every layer (mg/kg; 0 takes 7 mg/kg decaying with depth)",
     {0.0, kWholeSoil}, change_layers<&M::sol_no3>},
    {22, kHruUnit, kSol,
     "moist soil albedo (the change acts on the file's value; the soil reader keeps at least "
     "0.1)",
     {0.0, 1.0}, change_value<&M::hru_soil_albedo, &kSoilAlbedo>},
    {23, kHruUnit, kHru, "average slope steepness (m/m)", {kAbove0, kMostSlope},
     change_slope<&M::hru_slope>},
    {24, kHruUnit, kHru, "average slope length (m)", {kAbove0, 10000.0},
     change_slope<&M::hru_slope_length>},
    {25, kHruUnit, kMgt, "biological mixing efficiency", {0.0, 1.0},
     change_value<&M::hru_biomix_eff>, 0, nullptr, true},
    {26, kHruUnit, kMgt, "USLE support practice factor", {0.0, 1.0},
     change_value<&M::hru_usle_p>},
    {27, kHruUnit, kHruOrBsn, "soil evaporation compensation factor", {0.0, 1.0},
     change_value<&M::hru_soil_evap_comp>, 0, nullptr, true},
    {28, kHruUnit, kHruOrBsn, "plant uptake compensation factor", {kAbove0, 1.0},
     change_value<&M::hru_plant_uptake_comp>},
    {55, kHruUnit, kGw, "nitrate half-life in the shallow aquifer (days; 0 becomes 365)",
     {0.0, kMostHalfLife}, change_value<&M::hru_gw_no3_decay, &kNitrateHalfLife>},

    {31, kReach, kSwq, "algae settling rate (m/day)", stream_bounds(3),
     change_value<&M::ch_algae_settling, &kReachRate>},
    {32, kReach, kSwq, "benthic source of dissolved P (mg P/(m2 day))", stream_bounds(4),
     change_value<&M::ch_benthic_p_source, &kReachRate>},
    {33, kReach, kSwq, "benthic source of ammonium (mg N/(m2 day))", stream_bounds(5),
     change_value<&M::ch_benthic_nh4_source, &kReachRate>},
    {34, kReach, kSwq, "organic N settling rate (1/day)", stream_bounds(6),
     change_value<&M::ch_orgn_settling, &kReachRate>},
    {35, kReach, kSwq, "organic P settling rate (1/day)", stream_bounds(7),
     change_value<&M::ch_orgp_settling, &kReachRate>},
    {36, kReach, kSwq, "CBOD deoxygenation rate (1/day)", stream_bounds(10),
     change_value<&M::ch_cbod_deox_rate, &kReachRate>},
    {37, kReach, kSwq, "reaeration rate (1/day)", stream_bounds(11),
     change_value<&M::ch_reaeration_rate, &kReachRate>},
    {38, kReach, kSwq, "CBOD settling rate (1/day)", stream_bounds(12),
     change_value<&M::ch_cbod_settling, &kReachRate>},
    {39, kReach, kSwq, "sediment oxygen demand rate (mg O2/(m2 day))", stream_bounds(13),
     change_value<&M::ch_sed_o2_demand, &kReachRate>},
    // Lines 14 and 15 of the stream water-quality file, which no process reads: any number.
    {40, kReach, kSwq, "line 14 of the file (no process reads it)", stream_bounds(14),
     change_value<&M::ch_swq_spare12>},
    {41, kReach, kSwq, "line 15 of the file (no process reads it)", stream_bounds(15),
     change_value<&M::ch_swq_spare13>},
    {43, kReach, kSwq, "ammonium oxidation rate (1/day)", stream_bounds(16),
     change_value<&M::ch_nh4_oxid_rate, &kReachRate>},
    {44, kReach, kSwq, "nitrite oxidation rate (1/day)", stream_bounds(17),
     change_value<&M::ch_no2_oxid_rate, &kReachRate>},
    {45, kReach, kSwq, "organic N hydrolysis rate (1/day)", stream_bounds(18),
     change_value<&M::ch_orgn_hydrol_rate, &kReachRate>},
    {46, kReach, kSwq, "organic P mineralisation rate (1/day)", stream_bounds(19),
     change_value<&M::ch_orgp_mineral_rate, &kReachRate>},
    {50, kReach, kRte, "channel erodibility factor", {0.0, 1.0}, change_value<&M::ch_erodibility>},
    // Dense brush over a floodplain has some 0.2; 1 is beyond any channel. The smoothest
    // channels (smooth concrete) have some 0.01. The travel-time set-up refuses an n so small
    // that the section's velocity or flow leaves single precision, which depends on the section
    // (1e-38 in every reach): a thousandth keeps the widest and deepest section the reach file
    // takes within it up to a slope of 1e34.
    {51, kReach, kRte, "Manning's n of the main channel", {0.001, 1.0},
     change_main_channel<&M::ch_manning_n>},
    {53, kReach, kRte, "channel cover factor", {0.0, 1.0}, change_value<&M::ch_cover>},
    // The coarsest gravel conducts some 3600000 mm/h.
    {54, kReach, kRte, "hydraulic conductivity of the main channel's bed (mm/h)", {0.0, 1.0e7},
     change_main_channel<&M::ch_hyd_cond>},
    // Air cools by some 6.5 deg C/km and warms with height in an inversion.
    {52, ChangeUnit::subbasin, kSub, "temperature lapse rate (deg C/km)",
     {-kMostTempLapse, kMostTempLapse},
     change_value<&M::sub_temp_lapse>},

    {60, ChangeUnit::crop, kPlant,
     "minimum USLE cover factor C of the crop (below 0.0001 the plant reader takes 0.001)",
     {0.0, 1.0}, change_value<&M::crop_usle_c_ln, &kUsleCover>},
    // The densest canopies hold some 20 m2 of leaves per m2.
    {61, ChangeUnit::crop, kPlant, "maximum leaf area index of the crop", {0.0, 100.0},
     change_value<&M::crop_max_lai>},
    {62, ChangeUnit::pesticide, kPest, "sorption coefficient on organic carbon ((mg/kg)/(mg/l))",
     {0.0, kMostKoc}, change_value<&M::pest_koc>},
    {63, ChangeUnit::pesticide, kPest, "wash-off fraction from foliage", {0.0, 1.0},
     change_value<&M::pest_washoff_frac>},
    {64, ChangeUnit::pesticide, kPest, "half-life on foliage (days)", {0.0, kMostHalfLife},
     change_half_life<&M::pest_hlife_foliage, &M::pest_foliage_decay>},
    {65, ChangeUnit::pesticide, kPest, "half-life in soil (days)", {0.0, kMostHalfLife},
     change_half_life<&M::pest_hlife_soil, &M::pest_soil_decay>},
    {66, ChangeUnit::pesticide, kPest, "application efficiency", {0.0, 1.0},
     change_value<&M::pest_apply_eff>},
    {67, ChangeUnit::pesticide, kPest, "water solubility (mg/l)", {0.0, kMostSolubility},
     change_solubility},
};
// clang-format on

const ParameterCode* find_row(integer code, bool basin) {
  for (const ParameterCode& row : kCodes)
    if (row.code == code && (row.unit == ChangeUnit::none) == basin) return &row;
  return nullptr;
}

// A list of codes in ascending order as items of text: runs of three or more as "a to b", the
// rest one by one.
std::vector<std::string> code_items(const std::vector<integer>& codes) {
  std::vector<std::string> items;
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t end = i;
    while (end + 1 < codes.size() && codes[end + 1] == codes[end] + 1) ++end;
    if (end - i >= 2) {
      items.push_back(std::to_string(codes[i]) + " to " + std::to_string(codes[end]));
    } else {
      for (std::size_t k = i; k <= end; ++k) items.push_back(std::to_string(codes[k]));
    }
    i = end + 1;
  }
  return items;
}

// Items joined by commas, the last by "and".
std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
    text += items[k];
  }
  return text;
}

std::vector<integer> codes_of(ChangeUnit unit) {
  std::vector<integer> codes;
  for (const ParameterCode& row : kCodes)
    if (row.unit == unit) codes.push_back(row.code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

// A bound in the shortest text that reads back as its float, where that text, read as a change
// value is read (in double precision), lies within the bound; else the bound's own shortest
// text.
std::string within_text(double v, bool lower) {
  const std::string text = real_text(static_cast<float>(v), RealForm::plain);
  double parsed = 0.0;
  if (parse_free_real(text, parsed) && (lower ? parsed >= v : parsed <= v)) return text;
  // The fewest digits that stay within and read back as the same float (the largest float's
  // shortest text, 3.4028235e+38, lies beyond it).
  for (int digits = 1; digits <= 17; ++digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    if (parse_free_real(buffer, parsed) && (lower ? parsed >= v : parsed <= v) &&
        static_cast<float>(parsed) == static_cast<float>(v))
      return buffer;
  }
  return real_text(v, RealForm::plain);
}

// A bound as the list and the messages write it; where the float next to it outside the
// bounds is a shorter number (the bound stands just inside a round number its reader refuses),
// "above" or "below" that number. The least positive normal float is above 0: the run reads a
// denormal as 0.
std::string bound_text(double v, bool lower) {
  if (lower && static_cast<float>(v) == std::numeric_limits<float>::min()) return "above 0";
  const std::string text = within_text(v, lower);
  const float outside = std::nextafter(static_cast<float>(v), lower ? -HUGE_VALF : HUGE_VALF);
  const std::string next = real_text(outside, RealForm::plain);
  double parsed = 0.0;
  if (next.size() < text.size() && parse_free_real(next, parsed) &&
      (lower ? parsed < v : parsed > v))
    return (lower ? "above " : "below ") + next;
  return text;
}

std::string table_row(const ParameterCode& row, bool with_unit) {
  std::string line = "| " + std::to_string(row.code) + " | ";
  if (with_unit) line += std::string(change_unit_name(row.unit)) + " | ";
  std::string value(row.value);
  if (row.zero_stays) value += "; a value changed to 0 stays 0, where the file's 0 takes a default";
  return line + std::string(row.file) + " | " + value + " | " + bound_text(row.bounds.lower, true) +
         " to " + bound_text(row.bounds.upper, false) + " |\n";
}

}  // namespace

std::span<const ParameterCode> parameter_codes() { return kCodes; }

std::string bounds_text(const ChangeBounds& bounds) {
  return bound_text(bounds.lower, true) + " to " + bound_text(bounds.upper, false);
}

const ParameterCode* basin_parameter(integer code) { return find_row(code, true); }

const ParameterCode* unit_parameter(integer code) {
  if (code < 100) return find_row(code, false);
  const integer kind = code - 100 * change_layer(code);
  for (const ParameterCode& row : kCodes)
    if (row.layer_kind != 0 && row.layer_kind == kind) return &row;
  return nullptr;
}

ChangeUnit change_unit(integer code) {
  const ParameterCode* row = unit_parameter(code);
  if (row == nullptr) return ChangeUnit::none;
  return code >= 100 ? ChangeUnit::soil_layer : row->unit;
}

bool basin_code(integer code) { return basin_parameter(code) != nullptr; }

std::string basin_codes_text() { return joined(code_items(codes_of(ChangeUnit::none))); }

std::string parameter_codes_markdown() {
  std::string md =
      "# Parameter codes of changepar.dat\n"
      "\n"
      "<!-- Rendered from the table of calibration/parameter_codes.cpp; a test keeps the two "
      "equal. -->\n"
      "\n"
      "A parameter line of `changepar.dat` names one of these codes. The change value acts on "
      "the\nvalue as its input file gives it (in the file's units) and the result is kept within "
      "the\ncode's bounds, whatever the method (1 replace, 2 add, 3 percent change): a changed "
      "value\nacts exactly as the same value written into the file. The bounds admit every "
      "value that the\nfile's reader accepts (where it accepts any, the quantity's physical "
      "range), so a change of 0\nleaves the input as read. \"Above 0\" excludes 0 where the "
      "reader takes a 0 for a default that a\nchanged value would not take. A value outside the "
      "bounds is set to the nearer bound, and the\nmethod's report says so. A code without a "
      "row here, "
      "or a per-unit\ncode given with unit count 0, changes nothing; the method warns of it on "
      "the error stream and\nin its report.\n"
      "\n"
      "## Basin-wide codes (unit count 0)\n"
      "\n"
      "Codes 1 to 17 are lines 4 to 20 of the watershed water-quality file (code k on line "
      "k + 3).\n"
      "\n"
      "| code | file | value | bounds |\n"
      "|---|---|---|---|\n";
  for (const ParameterCode& row : kCodes)
    if (row.unit == ChangeUnit::none) md += table_row(row, false);
  md +=
      "\n"
      "## Per-unit codes (unit count 1 to 2000 with a unit list, or above 2000 for all units)\n"
      "\n"
      "The unit numbers of a code name:\n"
      "\n";
  for (ChangeUnit unit : {ChangeUnit::hru, ChangeUnit::reach, ChangeUnit::subbasin,
                          ChangeUnit::crop, ChangeUnit::pesticide}) {
    std::vector<std::string> items = code_items(codes_of(unit));
    if (unit == ChangeUnit::hru) items.push_back("the layer codes");
    const bool one_code = items.size() == 1 && items[0].find(' ') == std::string::npos;
    md += "- " + std::string(change_unit_name(unit)) + (one_code ? ": code " : ": codes ") +
          joined(items) + "\n";
  }
  md +=
      "\n"
      "| code | unit | file | value of unit u | bounds |\n"
      "|---|---|---|---|---|\n";
  for (const ParameterCode& row : kCodes)
    if (row.unit != ChangeUnit::none) md += table_row(row, true);
  md +=
      "\n"
      "Rates per day stay per day, as their files give them, also where the reaches or the "
      "algae are\nrouted by the hour.\n"
      "\n"
      "Layer codes: a code of 100 or more changes one soil layer L = code / 100 of the HRU, of "
      "the\nkind code - 100 L:\n"
      "\n";
  std::vector<const ParameterCode*> layer_rows;
  for (const ParameterCode& row : kCodes)
    if (row.layer_kind != 0) layer_rows.push_back(&row);
  std::sort(
      layer_rows.begin(), layer_rows.end(),
      [](const ParameterCode* a, const ParameterCode* b) { return a->layer_kind < b->layer_kind; });
  for (const ParameterCode* row : layer_rows)
    md += "- kind " + std::to_string(row->layer_kind) + ": code " + std::to_string(row->code) +
          "'s value of that layer alone, with its bounds\n";
  md +=
      "\n"
      "So 101 is the first layer's conductivity and 203 the second layer's available water "
      "capacity.\nA layer beyond the HRU's profile is not changed. Layers are counted in the "
      "profile as the soil\nreader shapes it, not as the soil file lists them: it puts a 10-mm "
      "surface layer on a first\nlayer deeper than 10.1 mm and a layer boundary at the rooting "
      "depth.\n";
  return md;
}

}  // namespace vorn
