// readsol: the soil file of one HRU (unit 107): soil name and hydrologic group, maximum
// rooting depth, anion exclusion and crack volume, and the layer profile with its physical
// properties. The profile is then reshaped: a 10-mm surface layer on top of a thicker first
// layer, and a layer boundary at the rooting depth of the soil or of the rotation's first
// plant, whichever is shallower; last the soil defaults apply.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "input/messages.hpp"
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

// Depths at or below this (mm) are no depth: the end of the profile.
constexpr real kNoDepth = 0.001f;

int layer_column(integer layer) { return kLabelColumns + 1 + kFieldWidth * (layer - 1); }

std::string columns_text(integer layer) {
  const int col = layer_column(layer);
  return std::to_string(col) + "-" + std::to_string(col + kFieldWidth - 1);
}

bool is_blank_field(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

// The line that gives the layers, named when the profile does not fit.
constexpr int kDepthLine = 8;

// Required layer line with `count` values: field k goes to values(k, h). A blank field of
// a layer that the depth line gives is missing data, not a 0.
void read_layer_line(InputFile& f, Array2<real>& values, integer h, integer count,
                     std::string_view what, std::string_view unit, int line) {
  const FixedRecord fr(
      f, read_record(f, std::string(what) + " of each layer (line " + std::to_string(line) + ")"));
  for (integer k = 1; k <= count; ++k) {
    const std::string item =
        std::string(what) + " of layer " + std::to_string(k) + " in " + std::string(unit);
    if (is_blank_field(fr.field(layer_column(k), kFieldWidth)))
      fatal(at_line(f, f.line_number()) + ", columns " + columns_text(k) + ": expected " + item +
            ", found a blank field; the depth line gives " + std::to_string(count) + " layers");
    values(k, h) = fr.real_field(layer_column(k), kFieldWidth, 2, item + " (F12.2)");
  }
}

// Required line of which only the first layer field is read (blank reads as 0).
real read_first_field(InputFile& f, std::string_view what, int line) {
  const FixedRecord fr(f,
                       read_record(f, std::string(what) + " (line " + std::to_string(line) + ")"));
  return fr.real_field(layer_column(1), kFieldWidth, 2, std::string(what) + " (F12.2)");
}

// The depths of line 8: returns the number of layers, the depths before the first that is
// no depth. The profile must start below the surface and deepen layer by layer; a depth
// after the end of the profile is a misplaced layer, not padding.
integer read_depths(ModelState& s, InputFile& f, integer h) {
  const FixedRecord fr(f, read_record(f, "the layer depths (line 8)"));
  const int line = f.line_number();
  const integer fields = std::min(kMaxFileLayers, s.sol_depth.extent(1));
  std::array<real, kMaxFileLayers + 1> depth{};
  for (integer k = 1; k <= fields; ++k)
    depth[k] =
        fr.real_field(layer_column(k), kFieldWidth, 2,
                      "the depth of the bottom of layer " + std::to_string(k) + " in mm (F12.2)");

  integer n = 0;
  while (n < fields && depth[n + 1] > kNoDepth) ++n;
  if (n == 0) {
    const std::string_view first = fr.field(layer_column(1), kFieldWidth);
    fatal(
        at_line(f, line) + ", columns " + columns_text(1) +
        ": expected the depth of the bottom of layer 1 in mm, greater than 0, found " +
        (is_blank_field(first) ? std::string("a blank field") : "\"" + std::string(first) + "\"") +
        "; a soil needs at least one layer");
  }
  for (integer k = 2; k <= n; ++k)
    if (depth[k] <= depth[k - 1])
      fatal(at_line(f, line) + ", columns " + columns_text(k) + ": the depth of layer " +
            std::to_string(k) + ", " + real_text(depth[k]) +
            " mm, does not increase on that of layer " + std::to_string(k - 1) + ", " +
            real_text(depth[k - 1]) + " mm");
  for (integer k = n + 2; k <= fields; ++k)
    if (depth[k] > kNoDepth)
      fatal(at_line(f, line) + ", columns " + columns_text(k) + ": layer " + std::to_string(k) +
            " is " + real_text(depth[k]) + " mm deep, but the depth of layer " +
            std::to_string(n + 1) + " (columns " + columns_text(n + 1) + ") is " +
            real_text(depth[n + 1]) + ", no depth, which ends the profile");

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

}  // namespace

void readsol(ModelState& s) {
  InputFile& f = s.units.in(subhru_input::kSoilUnit);
  const integer h = s.current_hru;
  if (h < 1 || h > s.hru_layer_count.extent())
    fatal(f.name() + ": soil read for HRU " + std::to_string(h) + ", outside the HRUs 1 to " +
          std::to_string(s.hru_layer_count.extent()));

  // Lines 1-7: title, name, group, rooting depth, anion exclusion, crack volume, title.
  skip_record(f, "the title line (line 1)");
  {
    const FixedRecord fr(f, read_record(f, "the soil name in columns 13-28 (line 2)"));
    fr.text(13, table_entry(s.hru_soil_name, h, f.name() + ": soil name of HRU"));
  }
  {
    const FixedRecord fr(f, read_record(f, "the hydrologic group in column 25 (line 3)"));
    fr.text(25, table_entry(s.hru_soil_hyd_group, h, f.name() + ": hydrologic group of HRU"));
  }
  s.hru_root_depth_max(h) =
      FixedRecord(f, read_record(f, "the maximum rooting depth in columns 29-40 (line 4)"))
          .real_field(29, 12, 2, "the maximum rooting depth in mm (F12.2)");
  s.hru_anion_excl(h) =
      FixedRecord(f, read_record(f, "the anion exclusion fraction in columns 52-56 (line 5)"))
          .real_field(52, 5, 3, "the anion exclusion fraction (F5.3)");
  s.hru_crack_vol_potential(h) =
      FixedRecord(f, read_record(f, "the crack volume fraction in columns 34-38 (line 6)"))
          .real_field(34, 5, 3, "the potential crack volume fraction (F5.3)");
  skip_record(f, "the title line (line 7)");

  // Line 8 gives the layers; lines 9-13 one value per layer, 14-18 a top-layer value.
  integer n = read_depths(s, f, h);
  read_layer_line(f, s.sol_bulk_density, h, n, "the moist bulk density", "Mg/m3", 9);
  read_layer_line(f, s.sol_awc, h, n, "the available water capacity", "mm/mm", 10);
  read_layer_line(f, s.sol_ksat, h, n, "the saturated hydraulic conductivity", "mm/h", 11);
  read_layer_line(f, s.sol_org_carbon, h, n, "the organic carbon", "% of soil weight", 12);
  read_layer_line(f, s.sol_clay, h, n, "the clay content", "%", 13);
  s.hru_silt_top(h) = read_first_field(f, "the silt content of the top layer in %", 14);
  (void)read_first_field(f, "the sand content of the top layer in %", 15);
  s.hru_rock_top(h) = read_first_field(f, "the rock fragment content of the top layer in %", 16);
  s.hru_soil_albedo(h) = read_first_field(f, "the moist soil albedo", 17);
  s.hru_usle_k(h) = read_first_field(f, "the USLE soil erodibility factor K", 18);
  (void)skip_record_status(f);  // line 19 is optional and not kept

  // The surface layer, the boundary at the rooting depth and the defaults.
  (void)reshape_soil_profile(
      s, h, n, {at_line(f, kDepthLine), " (the sizing pass counted fewer layers in this file)"});

  s.units.close(subhru_input::kSoilUnit);
}

}  // namespace vorn
