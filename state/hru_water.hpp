#pragma once
// HRU arrays, one value per HRU: identity, area and shape, the weather of the day with the weather
// generator's per-HRU state, canopy, snow, curve-number and runoff state, soil-profile summary
// values, percolation, lateral flow and drains, and the aquifers. Two arrays in this stretch run
// over other units: print_hru_ids (the HRUs printed) and rch_drainage_area (by reach number, and by
// subbasin number for the subbasin outlets, so it has an entry for every number up to the larger of
// max_subbasins and max_reaches).
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruWaterArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/hru_water.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruWaterArrays();
  ~HruWaterArrays();

  void allocate_hru_water(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_hru_water(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_water(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/hru_water.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
