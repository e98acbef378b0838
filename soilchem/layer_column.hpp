#pragma once
// The layers of one HRU in a (layer, HRU) array as a plain pointer, for the daily soil loops.
#include "state/arrays.hpp"

namespace vorn {

// Layers 1..layers of HRU j lie next to each other (the layer index varies fastest): a pointer
// to layer 1, indexed [k - 1], spares a loop re-deriving the HRU's offset in every array after
// each call the compiler must assume writes the state (expf may set errno). The checked build
// checks the last layer's index here. Null for a profile without layers.
template <class T, bool InRecords>
T* layer_column(Array2<T, InRecords>& a, integer layers, integer j) {
  if (layers < 1) return nullptr;
  static_cast<void>(a(layers, j));
  return &a(1, j);
}

}  // namespace vorn
