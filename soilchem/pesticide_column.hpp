#pragma once
// The pesticides and layers of one HRU in a (pesticide, HRU, layer) array as a plain pointer and
// a layer stride, for the daily pesticide loops.
#include <cstddef>

#include "state/arrays.hpp"

namespace vorn {

// Pesticide k of layer l of one HRU: first[(k - 1) + (l - 1) * layer_stride]. The pesticides of a
// layer lie next to each other; one layer is a whole (pesticide, HRU) plane from the next.
struct PesticideColumn {
  real* first;
  std::ptrdiff_t layer_stride;

  real& operator()(integer k, integer layer) const {
    return first[(k - 1) + (layer - 1) * layer_stride];
  }
};

// The column of HRU j in `a`, for pesticides 1..pesticides and layers 1..layers; the checked
// build checks the last pesticide and layer here. Null for no pesticides or no layers.
inline PesticideColumn pesticide_column(Array3<real>& a, integer pesticides, integer j,
                                        integer layers) {
  if (pesticides < 1 || layers < 1) return {nullptr, 0};
  static_cast<void>(a(pesticides, j, layers));
  return {&a(1, j, 1), static_cast<std::ptrdiff_t>(a.extent(1)) * a.extent(2)};
}

}  // namespace vorn
