// The ranges of changepar.dat checked against the input as read, before anything is written.
//
// Of the values the table changes, only a layer's depth can be given a value its reader would
// refuse: the bottom of a layer above that of the layer over it, or below that of the layer
// under it. Every other code's bounds lie within what its reader accepts (and the sediment
// transport's pair is pulled back to the capacity the reader accepts), and code 16 moves every
// layer of a profile alike, which keeps their order. A layer code's new depth is, for every
// change method, a non-decreasing function of the change value (its clamp included), so the
// two ends of the range decide whether any value of it keeps the layer in place.
#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibration.hpp"
#include "calibration/parameter_codes.hpp"
#include "platform/fatal.hpp"
#include "platform/read.hpp"

namespace vorn {

namespace {

// The layer whose depth a layer code of kind 2 changes; 0 for any other code.
integer depth_layer(integer code) {
  if (code < 100) return 0;
  const integer layer = change_layer(code);
  return code - 100 * layer == 2 ? layer : 0;
}

bool changes_depths(integer code) { return code == 16 || depth_layer(code) > 0; }

}  // namespace

void check_parameter_ranges(ModelState& s, std::span<const ParameterEntry> entries) {
  // The entries that change the depths of each HRU: where two or more do, their values act
  // together and the range of one alone proves nothing.
  std::vector<integer> depth_entries(static_cast<std::size_t>(std::max(s.max_hrus, 0)) + 1, 0);
  for (const ParameterEntry& entry : entries)
    if (changes_depths(entry.code))
      for_each_changed_unit(s, entry,
                            [&](integer h) { ++depth_entries[static_cast<std::size_t>(h)]; });

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ParameterEntry& entry = entries[i];
    const integer layer = depth_layer(entry.code);
    if (layer == 0 || entry.unit_count <= 0) continue;
    const ParameterCode* row = unit_parameter(entry.code);
    if (row == nullptr) continue;
    const double low = std::min(entry.lower, entry.upper);
    const double high = std::max(entry.lower, entry.upper);
    for_each_changed_unit(s, entry, [&](integer h) {
      if (depth_entries[static_cast<std::size_t>(h)] != 1) return;
      const integer layers = std::min(s.hru_layer_count(h), s.sol_depth.extent(1));
      if (layer > layers) return;
      // The depths the two ends of the range give the layer, on local copies.
      const real depth = s.sol_depth(layer, h);
      real at_low = depth;
      real at_high = depth;
      (void)chngp(at_low, low, entry.method, row->bounds);
      (void)chngp(at_high, high, entry.method, row->bounds);
      const std::string range = real_text(entry.lower) + " to " + real_text(entry.upper);
      const std::string start =
          parameter_place(entry, i) + ": " + parameter_text(entry) + " with change values " +
          range + " moves the bottom of soil layer " + std::to_string(layer) + " of HRU " +
          std::to_string(h) + " (" + real_text(depth) + " mm as read) to " + real_text(at_low) +
          " to " + real_text(at_high) + " mm";
      if (layer > 1 && at_high < s.sol_depth(layer - 1, h))
        fatal(start + ", every depth of it above the bottom of layer " + std::to_string(layer - 1) +
              " at " + real_text(s.sol_depth(layer - 1, h)) +
              " mm: the layer would have a negative thickness; expected a range that leaves it "
              "at " +
              real_text(s.sol_depth(layer - 1, h)) + " mm or deeper");
      if (layer < layers && at_low > s.sol_depth(layer + 1, h))
        fatal(start + ", every depth of it below the bottom of layer " + std::to_string(layer + 1) +
              " at " + real_text(s.sol_depth(layer + 1, h)) +
              " mm: that layer would have a negative thickness; expected a range that leaves it "
              "at " +
              real_text(s.sol_depth(layer + 1, h)) + " mm or less");
    });
  }
}

}  // namespace vorn
