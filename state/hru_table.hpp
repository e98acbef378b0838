#pragma once
// HRU arrays with a second or third index (lag slots, seasons, bands, months, ring days, pesticides
// in use; the HRU is the last index), the channel geometry table, the HRU and impoundment output
// accumulators and the arrays over the pesticides in use. ch_geom_table is written at reach numbers
// and read at subbasin numbers, so it has a column for every number up to the larger of
// max_subbasins and max_reaches.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruTableArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/hru_table.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruTableArrays();
  ~HruTableArrays();

  void allocate_hru_table(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_hru_table(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_table(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/hru_table.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
