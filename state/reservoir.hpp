#pragma once
// Reservoirs by reservoir number (the first argument of the routres command): geometry and
// operating rules, water, sediment, nutrient and pesticide state, monthly tables (month,
// reservoir), measured monthly outflows (reservoir, month, year), pass snapshot copies and the
// reservoir output accumulators.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct ReservoirArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/reservoir.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  ReservoirArrays();
  ~ReservoirArrays();

  void allocate_reservoir(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_reservoir(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_reservoir(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/reservoir.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
