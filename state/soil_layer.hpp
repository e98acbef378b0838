#pragma once
// Soil profile of every HRU, layer by layer: (layer, HRU), layer 1 at the surface, and (pesticide
// in use, HRU, layer) for the pesticides. Every HRU has room for max_soil_layers layers: its soil
// file's layers plus the thin top layer and the root-depth split that the soil reader may insert.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct SoilLayerArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/soil_layer.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  SoilLayerArrays();
  ~SoilLayerArrays();

  void allocate_soil_layer(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_soil_layer(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_soil_layer(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/soil_layer.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
