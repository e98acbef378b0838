#pragma once
// Remaining HRU arrays: soil-profile totals and erosion factors, the day's weather, stresses,
// runoff and runoff nutrients, yearly application totals, the wetland state and the water table;
// and the arrays that hold a day by hour or by sub-daily time step. cur_precip_step holds the steps
// of the current HRU with element 1 kept at 0, the start of the day.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruSubdailyArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/hru_subdaily.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruSubdailyArrays();
  ~HruSubdailyArrays();

  void allocate_hru_subdaily(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_hru_subdaily(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_subdaily(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/hru_subdaily.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
