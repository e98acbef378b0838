#pragma once
// HRU arrays of the ponds, the wetland coefficients, the potholes and irrigation. A pothole's state
// lives at the index of the pothole HRU (hru_pothole_hru of the HRUs draining into it). Pond
// volumes are the HRU's share, in m3.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruImpoundmentArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/hru_impoundment.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  HruImpoundmentArrays();
  ~HruImpoundmentArrays();

  void allocate_hru_impoundment(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_hru_impoundment(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_impoundment(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/hru_impoundment.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
