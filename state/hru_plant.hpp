#pragma once
// HRU arrays of the plant cover, the management settings and schedule pointers (the slot subscripts
// of the schedule arrays), the nutrient and bacteria pools and loads held per HRU, the runoff water
// quality and the yearly plant output sums. Integer flags hold 1 while their condition holds.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruPlantArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/hru_plant.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruPlantArrays();
  ~HruPlantArrays();

  void allocate_hru_plant(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_hru_plant(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_plant(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/hru_plant.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
