// readsol: the soil file of one HRU (unit 107): soil name and hydrologic group, maximum
// rooting depth, anion exclusion and crack volume, and the layer profile with its physical
// properties. The profile is then reshaped: a 10-mm surface layer on top of a thicker first
// layer, and a layer boundary at the rooting depth of the soil or of the rotation's first
// plant, whichever is shallower; last the soil defaults apply.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "input/input_limits.hpp"
#include "input/messages.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/readsub_support.hpp"
#include "input/soil_reshape.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Layer lines: a 27-column label, then one 12-column field (2 implied decimals) per layer,
// at most ten on a line.
constexpr int kLabelColumns = 27;
constexpr int kFieldWidth = 12;
constexpr integer kMaxFileLayers = 10;

using input_limits::kDeepestLayer;
using input_limits::kMaxKsat;
using input_limits::kNoDepth;
// Density of the mineral grains, Mg/m3: a bulk density as high leaves no pores.
constexpr real kParticleDensity = 2.65f;
// USLE soil erodibility K as the soil files give it: measured soils lie below about 0.7 and
// the nomograph's most erodible texture near 1, so 10 lies beyond every soil.
constexpr real kMaxUsleK = 10.0f;

int layer_column(integer layer) { return kLabelColumns + 1 + kFieldWidth * (layer - 1); }

std::string columns_text(integer layer) {
  const int col = layer_column(layer);
  return std::to_string(col) + "-" + std::to_string(col + kFieldWidth - 1);
}

bool is_blank_field(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view trim_field(std::string_view field) {
  const std::size_t first = field.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// The line that gives the layers, named when the profile does not fit.
constexpr int kDepthLine = 8;

// One value as read, for its messages: where it stands, what it is and its unit. The
// message text is made only when one is given.
struct ReadValue {
  const InputFile* f;
  int line;
  int col;
  int width;
  std::string_view what;  // a text that outlives the value
  integer layer;          // the value is that of this layer; 0: of no layer
  std::string_view unit;
  real value;
  std::string text() const {
    std::string named(what);
    if (layer > 0) named += " of layer " + std::to_string(layer);
    return at_columns(*f, line, col, width) + ": " + named + ", " + real_text(value) +
           (unit.empty() ? "" : " " + std::string(unit)) + ",";
  }
};

ReadValue layer_value(const InputFile& f, int line, integer layer, std::string_view what,
                      const char* unit, real value) {
  return {&f, line, layer_column(layer), kFieldWidth, what, layer, unit, value};
}

// A value that cannot be negative and has no default: it would enter the model's balances
// as negative water or mass, or worse, so the run stops.
void refuse_negative(const ReadValue& v, std::string_view harm) {
  if (v.value < 0.0f) fatal(v.text() + " is below 0; " + std::string(harm));
}

// A value beyond every soil that the processes would carry past single precision: the run
// stops, naming the range accepted.
void refuse_above(const ReadValue& v, real most, std::string_view range, std::string_view why) {
  if (v.value > most)
    fatal(v.text() + " is outside the accepted " + std::string(range) + "; " + std::string(why));
}

// A value above what the quantity can physically be is used as given, with a warning.
void warn_above(ModelState& s, const ReadValue& v, real most, std::string_view limit) {
  if (v.value > most)
    input_warning(s, v.text() + " is above " + std::string(limit) + "; it is used as given");
}

// Required layer line with `count` values: field k goes to values(k, h); a blank field, or
// one past the end of the line, reads as 0.
template <class Values>
void read_layer_line(InputFile& f, Values& values, integer h, integer count, std::string_view what,
                     int line) {
  const FixedRecord fr(
      f, read_record(f, std::string(what) + " of each layer (line " + std::to_string(line) + ")"));
  for (integer k = 1; k <= count; ++k)
    if (!fr.try_real_field(layer_column(k), kFieldWidth, 2, values(k, h)))
      (void)fr.real_field(layer_column(k), kFieldWidth, 2,
                          std::string(what) + " of layer " + std::to_string(k) + " (F12.2)");
}

// Required line of which only the first layer field is read (blank reads as 0).
ReadValue read_first_field(InputFile& f, std::string_view what, const char* unit, int line) {
  const FixedRecord fr(f,
                       read_record(f, std::string(what) + " (line " + std::to_string(line) + ")"));
  const real value = fr.real_field(layer_column(1), kFieldWidth, 2, std::string(what) + " (F12.2)");
  return {&f, f.line_number(), layer_column(1), kFieldWidth, what, 0, unit, value};
}

// A required fixed-column value on a line of its own.
ReadValue read_single(InputFile& f, int line, int col, int width, int decimals,
                      std::string_view what, const char* unit) {
  const FixedRecord fr(f, read_record(f, std::string(what) + " in columns " + std::to_string(col) +
                                             "-" + std::to_string(col + width - 1) + " (line " +
                                             std::to_string(line) + ")"));
  const real value = fr.real_field(
      col, width, decimals,
      std::string(what) + " (F" + std::to_string(width) + "." + std::to_string(decimals) + ")");
  return {&f, f.line_number(), col, width, what, 0, unit, value};
}

// The depths of line 8: returns the number of layers, the depths before the first of
// 0.001 mm or less, which ends the profile; the fields after it are not used. The profile
// must start below the surface and may not rise from one layer to the next.
integer read_depths(ModelState& s, InputFile& f, integer h) {
  const FixedRecord fr(f, read_record(f, "the layer depths (line 8)"));
  const int line = f.line_number();
  const integer fields = std::min(kMaxFileLayers, s.sol_depth.extent(1));
  std::array<real, kMaxFileLayers + 1> depth{};
  integer n = 0;
  while (n < fields) {
    const integer k = n + 1;
    depth[k] =
        fr.real_field(layer_column(k), kFieldWidth, 2,
                      "the depth of the bottom of layer " + std::to_string(k) + " in mm (F12.2)");
    if (depth[k] <= kNoDepth) break;
    n = k;
  }
  if (n == 0) {
    const std::string_view first = fr.field(layer_column(1), kFieldWidth);
    fatal(
        at_line(f, line) + ", columns " + columns_text(1) +
        ": expected the depth of the bottom of layer 1 in mm, greater than 0.001, found " +
        (is_blank_field(first) ? std::string("a blank field") : "\"" + std::string(first) + "\"") +
        "; a soil needs at least one layer, which holds its water and nutrients");
  }
  for (integer k = 1; k <= n; ++k)
    check_range(s, depth[k], Place::columns(f, line, layer_column(k), kFieldWidth),
                "the depth of the bottom of layer " + std::to_string(k) + " (mm)",
                {-std::numeric_limits<real>::infinity(), kDeepestLayer},
                "no soil reaches so deep, and the layer's water and nutrient stocks would carry "
                "the soil processes past single precision");
  for (integer k = 2; k <= n; ++k) {
    // A layer that rises would have a negative thickness: negative soil, water and
    // nutrient amounts in every balance. One of no thickness holds nothing.
    if (depth[k] < depth[k - 1])
      fatal(at_line(f, line) + ", columns " + columns_text(k) + ": the depth of layer " +
            std::to_string(k) + ", " + real_text(depth[k]) + " mm, lies above that of layer " +
            std::to_string(k - 1) + ", " + real_text(depth[k - 1]) +
            " mm: the layer would have a negative thickness");
    if (depth[k] == depth[k - 1])
      input_warning(s, at_line(f, line) + ", columns " + columns_text(k) + ": the depth of layer " +
                           std::to_string(k) + ", " + real_text(depth[k]) +
                           " mm, equals that of layer " + std::to_string(k - 1) +
                           "; the layer has no thickness and holds no soil, water or nutrients");
  }

  // Fields after the end of the profile are not used; one that holds a depth is reported,
  // as it may be a layer the soil meant to have.
  if (n < fields) {
    for (integer k = n + 2; k <= fields; ++k) {
      const std::string_view field = fr.field(layer_column(k), kFieldWidth);
      real value = 0.0f;
      const bool number = fr.try_real_field(layer_column(k), kFieldWidth, 2, value);
      if (is_blank_field(field) || (number && value <= kNoDepth)) continue;
      input_warning(s, at_line(f, line) + ", columns " + columns_text(k) + ": layer " +
                           std::to_string(k) + " gives \"" + std::string(trim_field(field)) +
                           "\", but the depth of layer " + std::to_string(n + 1) + ", " +
                           real_text(depth[n + 1]) + " mm, ends the profile at " +
                           std::to_string(n) + (n == 1 ? " layer" : " layers") +
                           "; the fields after it are not used");
      break;
    }
  }

  // Deeper layers beyond the fields read: the arrays hold no more, or the file format
  // gives no more than ten.
  if (n == fields) {
    real beyond = 0.0f;
    if (fr.try_real_field(layer_column(fields + 1), kFieldWidth, 2, beyond) && beyond > kNoDepth) {
      if (fields < kMaxFileLayers)
        fatal(at_line(f, line) + ", columns " + columns_text(fields + 1) + ": layer " +
              std::to_string(fields + 1) + " is deeper than the " + std::to_string(fields) +
              " layers the layer arrays hold (the sizing pass counted fewer layers in this file)");
      input_warning(s, at_line(f, line) + ": the soil of HRU " + std::to_string(h) +
                           " gives more than " + std::to_string(kMaxFileLayers) +
                           " layers; the profile ends at " + real_text(depth[fields]) +
                           " mm and the deeper layers are not read");
    }
  }
  for (integer k = 1; k <= n; ++k) s.sol_depth(k, h) = depth[k];
  return n;
}

// The layer values of lines 9-13 as read, file layers 1 to n: the values that are missing
// (0) or that no layer can have, and the default that replaces them or the stop. The
// soil's bounds on possible values (bulk density at most 2 Mg/m3, albedo at least 0.1,
// anion exclusion below 1) apply without a word, as dark or dense soils have such values.
void check_layer_values(ModelState& s, const InputFile& f, integer h, integer n) {
  for (integer k = 1; k <= n; ++k) {
    const ReadValue v =
        layer_value(f, 9, k, "the moist bulk density", "Mg/m3", s.sol_bulk_density(k, h));
    if (v.value <= 1e-6f)
      input_warning(s, v.text() + " is 1e-06 or less; 1.3 Mg/m3 is used");
    else if (v.value >= kParticleDensity)
      input_warning(s, v.text() +
                           " is not below 2.65, the density of the mineral grains, and "
                           "leaves no pores; 2 Mg/m3 is used");
  }
  for (integer k = 1; k <= n; ++k) {
    const ReadValue v =
        layer_value(f, 10, k, "the available water capacity", "mm/mm", s.sol_awc(k, h));
    if (v.value <= 0.0f)
      input_warning(s, v.text() + " is 0 or less; 0.005 mm/mm is used");
    else
      warn_above(s, v, 1.0f, "1 mm/mm, more water than soil");
  }
  for (integer k = 1; k <= n; ++k) {
    const ReadValue v =
        layer_value(f, 11, k, "the saturated hydraulic conductivity", "mm/h", s.sol_ksat(k, h));
    refuse_negative(v,
                    "the layer would conduct water against its gradient, and percolation and "
                    "lateral flow would move negative water");
    refuse_above(v, kMaxKsat, "range 0 to 10000000 mm/h",
                 "no soil conducts so fast (the coarsest gravel about 3600000 mm/h), and "
                 "lateral flow would leave single precision");
  }
  for (integer k = 1; k <= n; ++k) {
    const ReadValue v =
        layer_value(f, 12, k, "the organic carbon", "% of soil weight", s.sol_org_carbon(k, h));
    refuse_negative(v,
                    "the layer's humus N, humus P and organic matter would be negative "
                    "masses in the nutrient balance");
    // Peat, all organic matter, holds some 50 to 58 % carbon.
    refuse_above(v, 100.0f, "range 0 to 100 %",
                 "more carbon than soil, whose humus N and organic matter would carry the "
                 "soil's mineralisation past single precision");
  }
  for (integer k = 1; k <= n; ++k) {
    const ReadValue v = layer_value(f, 13, k, "the clay content", "%", s.sol_clay(k, h));
    refuse_negative(v, "the eroded sediment would carry a negative share of clay");
    refuse_above(v, 100.0f, "range 0 to 100 %",
                 "more clay than soil, whose square would leave single precision in the "
                 "wetting-front suction");
  }
}

// Organic carbon given as 0 below the second layer of the reshaped profile, which the soil
// chemical set-up fills from the layer above: the same test as the set-up's.
void report_carbon_fill(ModelState& s, const InputFile& f, integer h, integer n) {
  if (n < 3 || s.sol_org_carbon(3, h) > 0.0f) return;
  std::string layers;
  for (integer k = 3; k <= n; ++k)
    if (s.sol_org_carbon(k, h) == 0.0f)
      layers += (layers.empty() ? "" : ", ") + real_text(s.sol_depth(k - 1, h)) + "-" +
                real_text(s.sol_depth(k, h)) + " mm";
  if (layers.empty()) return;
  input_warning(s, at_line(f, 12) + ": the organic carbon of the layers at " + layers +
                       " is 0; each takes that of the layer above, decaying with its depth "
                       "below the second layer");
}

}  // namespace

void readsol(ModelState& s) {
  InputFile& f = s.units.in(subhru_input::kSoilUnit);
  const integer h = s.current_hru;
  if (h < 1 || h > s.hru_layer_count.extent())
    fatal(file_label(f) + ": soil read for HRU " + std::to_string(h) + ", outside the HRUs 1 to " +
          std::to_string(s.hru_layer_count.extent()));

  // Lines 1-7: title, name, group, rooting depth, anion exclusion, crack volume, title.
  skip_record(f, "the title line (line 1)");
  {
    const FixedRecord fr(f, read_record(f, "the soil name in columns 13-28 (line 2)"));
    fr.text(13, table_entry(s.hru_soil_name, h, file_label(f) + ": soil name of HRU"));
  }
  {
    const FixedRecord fr(f, read_record(f, "the hydrologic group in column 25 (line 3)"));
    fr.text(25, table_entry(s.hru_soil_hyd_group, h, file_label(f) + ": hydrologic group of HRU"));
  }
  const ReadValue root = read_single(f, 4, 29, 12, 2, "the maximum rooting depth", "mm");
  s.hru_root_depth_max(h) = root.value;
  if (root.value <= kNoDepth)
    input_warning(s, root.text() + " is 0.001 or less; the depth of the profile bottom is used");
  const ReadValue anion = read_single(f, 5, 52, 5, 3, "the anion exclusion fraction", "");
  s.hru_anion_excl(h) = anion.value;
  if (anion.value <= 0.0f)
    input_warning(s, anion.text() + " is 0 or less; 0.5 is used");
  else if (anion.value > 1.0f)
    input_warning(s, anion.text() + " is above 1, more than the whole porosity; 0.99 is used");
  const ReadValue crack = read_single(f, 6, 34, 5, 3, "the potential crack volume fraction", "");
  s.hru_crack_vol_potential(h) = crack.value;
  refuse_negative(crack, "the cracks of a drying soil would take in negative water");
  refuse_above(crack, 1.0f, "range 0 to 1", "cracks cannot open more than the whole soil volume");
  skip_record(f, "the title line (line 7)");

  // Line 8 gives the layers; lines 9-13 one value per layer, 14-18 a top-layer value.
  integer n = read_depths(s, f, h);
  read_layer_line(f, s.sol_bulk_density, h, n, "the moist bulk density in Mg/m3", 9);
  read_layer_line(f, s.sol_awc, h, n, "the available water capacity in mm/mm", 10);
  read_layer_line(f, s.sol_ksat, h, n, "the saturated hydraulic conductivity in mm/h", 11);
  read_layer_line(f, s.sol_org_carbon, h, n, "the organic carbon in % of soil weight", 12);
  read_layer_line(f, s.sol_clay, h, n, "the clay content in %", 13);
  check_layer_values(s, f, h, n);

  const ReadValue silt = read_first_field(f, "the silt content of the top layer", "%", 14);
  s.hru_silt_top(h) = silt.value;
  refuse_negative(silt, "the eroded sediment would carry a negative share of silt");
  refuse_above(silt, 100.0f, "range 0 to 100 %",
               "more silt than soil, whose square would leave single precision in the "
               "wetting-front suction");
  (void)read_first_field(f, "the sand content of the top layer", "%", 15);
  const ReadValue rock = read_first_field(f, "the rock fragment content of the top layer", "%", 16);
  s.hru_rock_top(h) = rock.value;
  refuse_negative(rock,
                  "its factor on erosion, exp(-0.053 x content), would exceed 1, and "
                  "overflow below -1670 %");
  warn_above(s, rock, 100.0f, "100 %");
  const ReadValue albedo = read_first_field(f, "the moist soil albedo", "", 17);
  s.hru_soil_albedo(h) = albedo.value;
  if (albedo.value <= 0.0f)
    input_warning(s, albedo.text() + " is 0 or less; 0.1 is used");
  else
    refuse_above(albedo, 1.0f, "range 0 to 1",
                 "a soil cannot reflect more light than it receives, and the surface temperature "
                 "would leave single precision");
  const ReadValue usle_k = read_first_field(f, "the USLE soil erodibility factor K", "", 18);
  s.hru_usle_k(h) = usle_k.value;
  refuse_negative(usle_k, "erosion would give negative sediment and sediment-bound nutrients");
  refuse_above(usle_k, kMaxUsleK, "range 0 to 10",
               "no soil erodes so easily (the most erodible reach about 1), and the sediment "
               "would leave single precision");
  (void)skip_record_status(f);  // line 19 is optional and not kept

  // The surface layer, the boundary at the rooting depth and the defaults.
  n = reshape_soil_profile(
      s, h, n, {at_line(f, kDepthLine), " (the sizing pass counted fewer layers in this file)"});
  report_carbon_fill(s, f, h, n);

  // What the soil set-ups will make of these values must fit single precision; a stop
  // here names this file rather than the HRU of a set-up.
  // Where the soil set-ups' stops point.
  note_read(s, HruValue::soil, h, f, kDepthLine);
  check_soil_chem_products(s, h, n, at_line(f, kDepthLine));
  check_soil_phys_products(s, h, n, at_line(f, kDepthLine), at_line(f, 18));

  s.units.close(subhru_input::kSoilUnit);
}

}  // namespace vorn
