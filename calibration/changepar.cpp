// changepar: a parameter set applied to the freshly read state through the table of
// changeable parameters, basin-wide values and values per HRU, soil layer, reach, subbasin,
// crop and pesticide.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "calibration/calibration.hpp"
#include "input/curves.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/layout.hpp"
#include "platform/read.hpp"
#include "platform/system.hpp"

namespace vorn {

namespace {

// One entry's change value and method, and what became of the values it changed.
class Changer {
 public:
  Changer(double change, integer method) : change_(change), method_(method) {}
  void operator()(float& value, const ChangeBounds& bounds) {
    ++changed_;
    bounds_ = bounds;
    if (chngp(value, change_, method_, bounds)) ++moved_;
  }
  integer changed() const { return changed_; }
  integer moved() const { return moved_; }
  const ChangeBounds& bounds() const { return bounds_; }

 private:
  double change_;
  integer method_;
  integer changed_ = 0;
  integer moved_ = 0;
  ChangeBounds bounds_;
};

// A value that the state keeps otherwise than its input file gives it (in other units, or with
// something the reader derives from it): the file's value of a kept one (close to it where the
// conversion rounds), and the kept value of a file's one. A change applies to the file's value,
// within bounds in the file's units, so that it acts as the same value written into the file.
struct FileUnits {
  real (*in_file)(const ModelState& s, integer u, real kept);
  real (*as_kept)(const ModelState& s, integer u, real in_file);
};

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
    [](const ModelState&, integer, real in_file) { return soil_albedo_as_kept(in_file); }};

// The file's value whose kept form is `kept` exactly, where the conversion's rounding lets
// the approximate inverse miss it by a step or two of single precision.
real value_in_file(const ModelState& s, integer u, real kept, const FileUnits& units) {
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
void change_in_file(const ModelState& s, integer u, real& kept, const ChangeBounds& bounds,
                    const FileUnits* units, Changer& change) {
  if (units == nullptr) {
    change(kept, bounds);
    return;
  }
  const real before = value_in_file(s, u, kept, *units);
  real in_file = before;
  change(in_file, bounds);
  if (in_file != before) kept = units->as_kept(s, u, in_file);
}

// Basin-wide values: the watershed water-quality file's values of lines 4 to 20 (code k on
// line k + 3), then the basin file's.
struct BasinCode {
  integer code;
  real ModelState::*value;
  ChangeBounds bounds;
  const FileUnits* units = nullptr;
};
const std::array<BasinCode, 30> kBasinCodes = {{
    {1, &ModelState::wq_chla_algae_ratio, {0.001, 1.0}},
    {2, &ModelState::wq_algae_n_frac, {0.001, 1.0}},
    {3, &ModelState::wq_algae_p_frac, {0.001, 1.0}},
    {4, &ModelState::wq_o2_prod_rate, {0.001, 1.0}},
    {5, &ModelState::wq_o2_resp_rate, {0.001, 1.0}},
    {6, &ModelState::wq_o2_nh4_ox_rate, {0.001, 1.0}},
    {7, &ModelState::wq_o2_no2_ox_rate, {0.001, 1.0}},
    {8, &ModelState::wq_algae_max_growth, {0.001, 1.0}, &kAlgaeRate},
    {9, &ModelState::wq_algae_resp_rate, {0.001, 1.0}, &kAlgaeRate},
    {10, &ModelState::wq_par_fraction, {0.001, 1.0}},
    {11, &ModelState::wq_light_half_sat, {0.001, 1.0}, &kLightHalfSat},
    {12, &ModelState::wq_n_half_sat, {0.001, 1.0}},
    {13, &ModelState::wq_p_half_sat, {0.001, 1.0}},
    {14, &ModelState::wq_light_ext_base, {0.001, 1.0}},
    {15, &ModelState::wq_light_ext_linear, {0.001, 1.0}},
    {16, &ModelState::wq_light_ext_nonlinear, {0.001, 1.0}},
    {17, &ModelState::wq_nh4_preference, {0.001, 1.0}},
    {30, &ModelState::bsn_sed_transport_coef, {0.0, 0.01}},
    {31, &ModelState::bsn_sed_transport_exp, {1.0, 1.5}},
    {33, &ModelState::bsn_surlag, {0.0, 4000.0}},
    {34, &ModelState::bsn_melt_factor_min, {0.0, 10.0}},
    {35, &ModelState::bsn_melt_factor_max, {0.0, 10.0}},
    {36, &ModelState::bsn_snowfall_temp, {0.0, 5.0}},
    {37, &ModelState::bsn_snowmelt_temp, {0.0, 5.0}},
    {38, &ModelState::bsn_snowpack_temp_lag, {0.01, 1.0}},
    {39, &ModelState::bsn_snow_cover_max, {0.001, 1.0}},
    {40, &ModelState::bsn_snow_cover_50, {0.001, 1.0}},
    {41, &ModelState::bsn_nitrate_perc_coef, {0.0, 1.0}},
    {42, &ModelState::bsn_p_perc_coef, {10.0, 17.0}},
    {43, &ModelState::bsn_p_partition_coef, {100.0, 200.0}},
}};

// A state array named by its member, in the HRU records or a block of its own (the two are
// types of their own); with(s, f) calls f on it.
template <template <class, bool> class Array>
class MemberArray {
 public:
  constexpr MemberArray(Array<real, false> ModelState::*p) : own_(p) {}
  constexpr MemberArray(Array<real, true> ModelState::*p) : in_records_(p) {}
  template <class F>
  void with(ModelState& s, F&& f) const {
    if (own_ != nullptr)
      f(s.*own_);
    else
      f(s.*in_records_);
  }

 private:
  Array<real, false> ModelState::*own_ = nullptr;
  Array<real, true> ModelState::*in_records_ = nullptr;
};

// Values of one unit that nothing else is derived from at once, kept as their files give
// them or converted by `units`: per HRU, per reach, per crop and per pesticide.
struct UnitCode {
  integer code;
  MemberArray<Array1> values;
  ChangeBounds bounds;
  const FileUnits* units = nullptr;
};
const std::array<UnitCode, 33> kUnitCodes = {{
    {4, &ModelState::hru_deep_perc_frac, {0.001, 1.0}},
    {5, &ModelState::hru_revap_min, {0.001, 500.0}},
    {6, &ModelState::hru_gwq_min, {0.001, 5000.0}},
    {7, &ModelState::hru_canopy_max, {0.001, 10.0}},
    {8, &ModelState::hru_shallow_aq_no3, {0.001, 100.0}, &kAquiferNitrate},
    {10, &ModelState::hru_cn2, {30.0, 98.0}, &kCurveNumber},
    {22, &ModelState::hru_soil_albedo, {0.0, 1.0}, &kSoilAlbedo},
    {25, &ModelState::hru_biomix_eff, {0.0, 1.0}},
    {26, &ModelState::hru_usle_p, {0.1, 1.0}},
    {27, &ModelState::hru_soil_evap_comp, {0.0, 1.0}},
    {28, &ModelState::hru_plant_uptake_comp, {0.1, 1.0}},
    {31, &ModelState::ch_algae_settling, {0.001, 1.0}, &kReachRate},
    {32, &ModelState::ch_benthic_p_source, {0.001, 1.0}, &kReachRate},
    {33, &ModelState::ch_benthic_nh4_source, {0.001, 1.0}, &kReachRate},
    {34, &ModelState::ch_orgn_settling, {0.001, 1.0}, &kReachRate},
    {35, &ModelState::ch_orgp_settling, {0.001, 1.0}, &kReachRate},
    {36, &ModelState::ch_cbod_deox_rate, {0.001, 1.0}, &kReachRate},
    {37, &ModelState::ch_reaeration_rate, {0.001, 1.0}, &kReachRate},
    {38, &ModelState::ch_cbod_settling, {0.001, 1.0}, &kReachRate},
    {39, &ModelState::ch_sed_o2_demand, {0.001, 1.0}, &kReachRate},
    // Lines 14 and 15 of the stream water-quality file, which no process reads.
    {40, &ModelState::ch_swq_spare12, {0.001, 1.0}},
    {41, &ModelState::ch_swq_spare13, {0.001, 1.0}},
    {43, &ModelState::ch_nh4_oxid_rate, {0.001, 1.0}, &kReachRate},
    {44, &ModelState::ch_no2_oxid_rate, {0.001, 1.0}, &kReachRate},
    {45, &ModelState::ch_orgn_hydrol_rate, {0.001, 1.0}, &kReachRate},
    {46, &ModelState::ch_orgp_mineral_rate, {0.001, 1.0}, &kReachRate},
    {50, &ModelState::ch_erodibility, {-0.05, 1.0}},
    {52, &ModelState::sub_temp_lapse, {0.0, 50.0}},
    {53, &ModelState::ch_cover, {-0.001, 1.0}},
    {61, &ModelState::crop_max_lai, {0.001, 1.0}},
    {62, &ModelState::pest_koc, {0.0, 1000.0}},
    {63, &ModelState::pest_washoff_frac, {0.0, 1.0}},
    {66, &ModelState::pest_apply_eff, {0.0, 1.0}},
}};

// Values of every soil layer of an HRU, and the layer codes' kinds 1 to 3 of one layer.
struct LayerCode {
  integer code;
  MemberArray<Array2> values;
  ChangeBounds bounds;
};
const std::array<LayerCode, 7> kLayerCodes = {{
    {15, &ModelState::sol_ksat, {0.001, 500.0}},
    {16, &ModelState::sol_depth, {1.0, 5000.0}},
    {17, &ModelState::sol_awc, {0.001, 1.0}},
    {18, &ModelState::sol_solp, {0.0, 100.0}},
    {19, &ModelState::sol_orgn_stable, {0.0, 10000.0}},
    {20, &ModelState::sol_orgp, {0.0, 4000.0}},
    {21, &ModelState::sol_no3, {0.0, 5.0}},
}};

template <class Table>
const typename Table::value_type* find_code(const Table& table, integer code) {
  for (const auto& row : table)
    if (row.code == code) return &row;
  return nullptr;
}

void change_basin_value(ModelState& s, const ParameterEntry& entry, std::size_t index,
                        Changer& change) {
  const BasinCode* row = find_code(kBasinCodes, entry.code);
  if (row == nullptr) return;
  change_in_file(s, 0, s.*row->value, row->bounds, row->units, change);
  if (entry.code == 40) {
    // Snow cover through 50 % at the new half-cover point and 95 % at 0.95, as the basin
    // reader fits it.
    (void)ascrv(s, 0.5f, 0.95f, s.bsn_snow_cover_50, 0.95f, s.bsn_snow_cover_shape1,
                s.bsn_snow_cover_shape2,
                parameter_place(entry, index) +
                    ": snow-cover curve of bsn_snow_cover_50 = " + real_text(s.bsn_snow_cover_50));
  }
}

// The nitrate of the shallow aquifer of HRU u: the groundwater reader keeps only the daily
// retention factor, so the half-life it was made from is taken back from it.
void change_nitrate_half_life(ModelState& s, integer u, Changer& change) {
  const real factor = s.hru_gw_no3_decay(u);
  real half_life = factor > 0.0f && factor < 1.0f ? 0.693f / -std::log(factor) : 365.0f;
  change(half_life, {0.0, 365.0});
  if (half_life <= 0.0f) half_life = 365.0f;
  s.hru_gw_no3_decay(u) = daily_decay(half_life);
}

void change_unit_value(ModelState& s, integer code, integer u, Changer& change) {
  if (code >= 100) {
    // Kinds 1 to 3 change what codes 15 to 17 change, in one layer.
    const integer layer = change_layer(code);
    const integer kind = code - 100 * layer;
    if (kind < 1 || kind > 3) return;
    const LayerCode* row = find_code(kLayerCodes, 14 + kind);
    row->values.with(s, [&](auto& values) {
      // Layers beyond the HRU's profile are no part of its soil.
      if (layer > s.hru_layer_count(u) || layer > values.extent(1)) return;
      change(values(layer, u), row->bounds);
    });
    return;
  }
  if (const LayerCode* row = find_code(kLayerCodes, code)) {
    row->values.with(s, [&](auto& values) {
      const integer layers = std::min(s.hru_layer_count(u), values.extent(1));
      for (integer k = 1; k <= layers; ++k) change(values(k, u), row->bounds);
    });
    return;
  }
  if (const UnitCode* row = find_code(kUnitCodes, code)) {
    row->values.with(
        s, [&](auto& values) { change_in_file(s, u, values(u), row->bounds, row->units, change); });
    return;
  }
  switch (code) {
    case 3: {
      change(s.hru_revap_coef(u), {0.02, 0.2});
      // The reach of the HRU's subbasin has the coefficient of the subbasin's last HRU.
      const integer i = s.hru_subbasin(u);
      if (i >= 1 && i <= s.ch_bank_revap_coef.extent() && bank_revap_hru(s, i) == u)
        s.ch_bank_revap_coef(i) = s.hru_revap_coef(u);
      break;
    }
    case 1:
      change(s.hru_gw_alpha(u), {0.001, 1.0});
      s.hru_gw_alpha_exp(u) = std::exp(-s.hru_gw_alpha(u));
      break;
    case 2:
      change(s.hru_gw_delay(u), {0.001, 365.0});
      s.hru_gw_delay_exp(u) = std::exp(-1.0f / (s.hru_gw_delay(u) + 1e-6f));
      break;
    case 23:
    case 24:
      change(code == 23 ? s.hru_slope(u) : s.hru_slope_length(u),
             code == 23 ? ChangeBounds{0.00001, 0.6} : ChangeBounds{10.0, 150.0});
      derive_from_slope(s, u);
      break;
    // The main channel's values are the second of the two per number.
    case 51: change(s.ch_manning_n(2, u), {0.001, 0.5}); break;
    case 54: change(s.ch_hyd_cond(2, u), {-0.01, 150.0}); break;
    case 55: change_nitrate_half_life(s, u, change); break;
    case 60: {
      // The cover factor C itself changes; the crop keeps its logarithm.
      real cover = std::exp(s.crop_usle_c_ln(u));
      change(cover, {0.001, 0.5});
      s.crop_usle_c_ln(u) = std::log(cover);
      break;
    }
    case 64:
      change(s.pest_hlife_foliage(u), {0.0, 50.0});
      s.pest_foliage_decay(u) = daily_decay(s.pest_hlife_foliage(u));
      break;
    case 65:
      change(s.pest_hlife_soil(u), {0.0, 1000.0});
      s.pest_soil_decay(u) = daily_decay(s.pest_hlife_soil(u));
      break;
    case 67:
      change(s.pest_solubility(u), {0.0, 1000.0});
      // Until the derived set-up, bsn_routed_pst is the routed pesticide's database number;
      // its solubility is kept in mg/m3.
      if (u == s.bsn_routed_pst) s.bsn_routed_pst_sol = s.pest_solubility(u) * 1000.0f;
      break;
    default: break;
  }
}

void report_moved(ModelState& s, const ParameterEntry& entry, std::size_t index,
                  const Changer& change) {
  if (change.moved() == 0 || s.cal_report_unit <= 0) return;
  const ChangeBounds& b = change.bounds();
  write_free_line(s.units.out(s.cal_report_unit),
                  parameter_place(entry, index) + ": " + std::to_string(change.moved()) + " of " +
                      std::to_string(change.changed()) + " values changed by " +
                      parameter_text(entry) + " lay outside " +
                      real_text(static_cast<float>(b.lower)) + " to " +
                      real_text(static_cast<float>(b.upper)) + " and were set to the nearer bound");
}

}  // namespace

bool basin_code(integer code) { return find_code(kBasinCodes, code) != nullptr; }

void changepar(ModelState& s, std::span<const double> set,
               std::span<const ParameterEntry> entries) {
  if (set.size() < entries.size())
    fatal("changepar: a parameter set of " + std::to_string(set.size()) + " change values for " +
          std::to_string(entries.size()) + " parameters");
  console_write(" changing parameters\n");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ParameterEntry& entry = entries[i];
    Changer change(set[i], entry.method);
    if (entry.unit_count == 0) {
      change_basin_value(s, entry, i, change);
    } else {
      for_each_changed_unit(s, entry,
                            [&](integer u) { change_unit_value(s, entry.code, u, change); });
    }
    report_moved(s, entry, i, change);
  }
}

}  // namespace vorn
