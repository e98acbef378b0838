// The reshaping of an HRU's soil profile as read: surface layer, layer boundary at the
// rooting depth, defaults; and the record of the set-up stages done since the last reading.
#include "input/soil_reshape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "input/input_limits.hpp"
#include "input/origins.hpp"
#include "input/readers.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Thickness of the surface layer (mm), and the first-layer depth above which it is added:
// a first layer of up to 10.1 mm is thin enough already.
constexpr real kSurfaceLayerDepth = 10.0f;
constexpr real kSurfaceLayerLimit = 10.1f;
// A layer boundary this close to the rooting depth (mm) moves to it instead of a new one.
constexpr real kRootBoundaryReach = 51.0f;
using input_limits::kNoDepth;

// The arrays that move together when a layer is inserted or split: the physical
// properties of the soil file and the concentrations of the soil chemistry file, which
// has been read for this HRU already.
// Calls f on each of them.
template <class F>
void for_layer_set(ModelState& s, F&& f) {
  f(s.sol_depth);
  f(s.sol_bulk_density);
  f(s.sol_awc);
  f(s.sol_ksat);
  f(s.sol_org_carbon);
  f(s.sol_clay);
  f(s.sol_no3);
  f(s.sol_orgn_stable);
  f(s.sol_orgp);
  f(s.sol_solp);
}

// Makes layer+1 a copy of layer, moving the layers below it down by one; the profile then
// holds new_count layers. The layer arrays must have room for them.
void duplicate_layer(ModelState& s, const SoilReshapeContext& at, integer h, integer layer,
                     integer new_count, std::string_view why) {
  if (new_count > s.sol_depth.extent(1))
    fatal(at.where + ": the soil of HRU " + std::to_string(h) + " needs " +
          std::to_string(new_count) + " layers with " + std::string(why) +
          ", but the layer arrays hold " + std::to_string(s.sol_depth.extent(1)) + at.hint);
  for_layer_set(s, [&](auto& values) {
    for (integer k = new_count; k > layer; --k) values(k, h) = values(k - 1, h);
  });
}

// Maximum root depth (mm) of the plant that starts the rotation: 0 when the HRU has no
// rotation (tested only when needs_rotation), or its first crop slot names no plant of the
// plant database.
real first_plant_root_depth(const ModelState& s, integer h, bool needs_rotation) {
  if (needs_rotation && s.hru_rotation_years(h) < 1) return 0.0f;
  const integer plant = s.sched_plant_code(1, 1, h);
  if (plant < 1 || plant > s.crop_max_root_depth.extent()) return 0.0f;
  const real metres = s.crop_max_root_depth(plant);
  // A depth too large for a real in mm, of either sign, stays beyond every bound it meets
  // instead of overflowing: below any profile, or below 1 mm so that the soil's depth wins.
  constexpr real kLargestMetres = std::numeric_limits<real>::max() / 1000.0f;
  if (metres >= kLargestMetres) return std::numeric_limits<real>::max();
  if (metres <= -kLargestMetres) return std::numeric_limits<real>::lowest();
  return 1000.0f * metres;
}

// The soil's rooting depth bounded by the first plant's (mm), unless one of the two is not
// given (1 mm or less).
real bounded_by_plant(real root, real plant_root) {
  if (plant_root > 1.0f && root > 1.0f) return std::min(root, plant_root);
  return std::max(root, plant_root);
}

void ensure_stage_table(ModelState& s) {
  if (s.hru_soil_derived.extent() < s.hru_layer_count.extent())
    s.hru_soil_derived.allocate(s.hru_layer_count.extent());
}

}  // namespace

real soil_albedo_as_kept(real in_file) { return in_file < 0.1f ? 0.1f : in_file; }

integer reshape_soil_profile(ModelState& s, integer h, integer n, const SoilReshapeContext& at) {
  auto depth = [&s, h](integer layer) -> real& { return s.sol_depth(layer, h); };

  // A thin surface layer, the skin through which the soil exchanges nutrients and
  // pesticides with runoff and loses water to evaporation first; it takes the properties
  // of the first layer of the file.
  if (depth(1) > kSurfaceLayerLimit) {
    duplicate_layer(s, at, h, 1, n + 1, "the 10-mm surface layer");
    ++n;
    depth(1) = kSurfaceLayerDepth;
  }

  // Rooting depth: the profile bottom when the soil gives none, then bounded by the first
  // plant's, unless one of the two is not given.
  real& root = s.hru_root_depth_max(h);
  const bool root_at_bottom = root <= kNoDepth;
  if (root_at_bottom) root = depth(n);
  root = bounded_by_plant(root, first_plant_root_depth(s, h, at.plant_needs_rotation));

  // A layer boundary at the rooting depth: the nearest boundary moves to it, or the layer
  // that holds it is split there; the deepest layer is never split. Neither may leave a
  // layer without thickness.
  if (root > kNoDepth) {
    for (integer j = 1; j <= n - 1; ++j) {
      const real above = j > 1 ? depth(j - 1) : 0.0f;
      if (std::fabs(root - depth(j)) < kRootBoundaryReach &&
          std::fabs(root - depth(j + 1)) > kRootBoundaryReach) {
        if (root > above && root < depth(j + 1)) depth(j) = root;
        break;
      }
      if (depth(j) > root) {
        if (root > above) {
          duplicate_layer(s, at, h, j, n + 1, "the layer boundary at the rooting depth");
          ++n;
          depth(j) = root;
        }
        break;
      }
    }
  }
  s.hru_layer_count(h) = n;

  // Defaults.
  keep_as_read(s.hru_soil_albedo_read, s.hru_soil_albedo.extent(), h, s.hru_soil_albedo(h));
  s.hru_soil_albedo(h) = soil_albedo_as_kept(s.hru_soil_albedo(h));
  if (s.hru_anion_excl(h) <= 0.0f) s.hru_anion_excl(h) = 0.5f;
  if (s.hru_anion_excl(h) >= 1.0f) s.hru_anion_excl(h) = 0.99f;
  if (s.hru_residue_init(h) > 0.0f) s.sol_residue(1, h) = s.hru_residue_init(h);
  for (integer k = 1; k <= n; ++k) {
    real& bulk_density = s.sol_bulk_density(k, h);
    if (bulk_density <= 1e-6f) bulk_density = 1.3f;
    if (bulk_density > 2.0f) bulk_density = 2.0f;
    if (s.sol_awc(k, h) <= 0.0f) s.sol_awc(k, h) = 0.005f;
  }

  mark_soil_as_read(s, h);
  if (root_at_bottom) s.hru_soil_derived(h) |= kSoilRootAtBottom;
  if (!at.plant_needs_rotation) s.hru_soil_derived(h) |= kSoilPlantRootUntested;
  return n;
}

void root_depth_from_bottom(ModelState& s, integer h) {
  if (!soil_derived(s, h, kSoilRootAtBottom)) return;
  const integer n = s.hru_layer_count(h);
  if (n < 1 || n > s.sol_depth.extent(1)) return;
  s.hru_root_depth_max(h) = bounded_by_plant(
      s.sol_depth(n, h), first_plant_root_depth(s, h, !soil_derived(s, h, kSoilPlantRootUntested)));
}

integer soil_setup_hru(const ModelState& s, std::string_view setup) {
  const integer j = s.sim_day;
  const integer hrus = std::min({s.max_hrus, s.hru_layer_count.extent(), s.sol_depth.extent(2)});
  if (j < 1 || j > hrus)
    fatal(std::string(setup) + ": HRU " + std::to_string(j) +
          " (in sim_day) is outside the HRUs 1 to " + std::to_string(hrus) + " of the model state");
  return j;
}

integer soil_setup_layers(const ModelState& s, integer j, std::string_view setup) {
  const integer n = s.hru_layer_count(j);
  const std::string hru =
      at_read(s, HruValue::soil, j, std::string(setup) + ": HRU " + std::to_string(j));
  if (n < 1) fatal(hru + " has " + std::to_string(n) + " soil layers; its soil file was not read");
  if (n > s.sol_depth.extent(1))
    fatal(hru + " has " + std::to_string(n) + " soil layers, but the layer arrays hold " +
          std::to_string(s.sol_depth.extent(1)));
  real above = 0.0f;
  for (integer k = 1; k <= n; ++k) {
    const real bottom = s.sol_depth(k, j);
    // The first bottom must lie below the surface; later ones may repeat the one above.
    if (!(k == 1 ? bottom > 0.0f : bottom >= above) || !std::isfinite(bottom))
      fatal(hru + ": the bottom of soil layer " + std::to_string(k) + ", " + real_text(bottom) +
            " mm, does not lie below " +
            (k == 1 ? std::string("the surface") : "that of layer " + std::to_string(k - 1)));
    above = bottom;
  }
  return n;
}

bool soil_derived(const ModelState& s, integer h, integer stage) {
  return h >= 1 && h <= s.hru_soil_derived.extent() && (s.hru_soil_derived(h) & stage) != 0;
}

void mark_soil_derived(ModelState& s, integer h, integer stage) {
  ensure_stage_table(s);
  s.hru_soil_derived(h) |= stage;
}

void mark_soil_as_read(ModelState& s, integer h) {
  ensure_stage_table(s);
  s.hru_soil_derived(h) = 0;
}

}  // namespace vorn
