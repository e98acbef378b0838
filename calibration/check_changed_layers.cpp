// The soil profiles whose layer depths a parameter set changed, checked as the soil reader
// checks the depths it reads.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "input/messages.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// Code 16 moves the bottom of every layer, kind 2 of a layer code that of one layer.
bool changes_depths(integer code) {
  return code == 16 || (code >= 100 && code - 100 * change_layer(code) == 2);
}

// The first HRU an entry left with a layer without thickness, and how many it left so.
struct FlatLayers {
  integer hrus = 0;
  integer hru = 0;
  integer layer = 0;
  real depth = 0.0f;
};

}  // namespace

void check_changed_layers(ModelState& s, std::span<const ParameterEntry> entries) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // The last entry that changed the depths of each HRU: the one whose line a stop names.
  std::vector<std::size_t> last(static_cast<std::size_t>(std::max(s.max_hrus, 0)) + 1, kNone);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!changes_depths(entries[i].code)) continue;
    for_each_changed_unit(s, entries[i], [&](integer u) { last[static_cast<std::size_t>(u)] = i; });
  }

  std::vector<FlatLayers> flat(entries.size());
  for (integer h = 1; h <= s.max_hrus; ++h) {
    const std::size_t i = last[static_cast<std::size_t>(h)];
    if (i == kNone) continue;
    const integer layers = std::min(s.hru_layer_count(h), s.sol_depth.extent(1));
    bool counted = false;
    for (integer k = 2; k <= layers; ++k) {
      const real above = s.sol_depth(k - 1, h);
      const real bottom = s.sol_depth(k, h);
      // A layer that rises would have a negative thickness: negative soil, water and
      // nutrient amounts in every balance.
      if (bottom < above)
        fatal(parameter_place(entries[i], i) + ": " + parameter_text(entries[i]) +
              " leaves the bottom of soil layer " + std::to_string(k) + " of HRU " +
              std::to_string(h) + " at " + real_text(bottom) + " mm, above that of layer " +
              std::to_string(k - 1) + " at " + real_text(above) +
              " mm: the layer would have a negative thickness");
      if (bottom == above && !counted) {
        counted = true;
        FlatLayers& f = flat[i];
        if (f.hrus == 0) f = {0, h, k, bottom};
        ++f.hrus;
      }
    }
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FlatLayers& f = flat[i];
    if (f.hrus == 0) continue;
    input_warning(s, parameter_place(entries[i], i) + ": " + parameter_text(entries[i]) +
                         " leaves " + std::to_string(f.hrus) + (f.hrus == 1 ? " HRU" : " HRUs") +
                         " with a soil layer of no thickness (the first: layer " +
                         std::to_string(f.layer) + " of HRU " + std::to_string(f.hru) +
                         " ends at " + real_text(f.depth) + " mm, as the layer above does)" +
                         "; such a layer holds no soil, water or nutrients");
  }
}

}  // namespace vorn
