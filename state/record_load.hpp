#pragma once
// Load tables of the constant (reccnst), yearly (recyear) and monthly (recmon) record commands,
// read once at start-up: one table per routed constituent, by record input, year index and calendar
// month.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct RecordLoadArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/record_load.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  RecordLoadArrays();
  ~RecordLoadArrays();

  void allocate_record_load(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_record_load(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_record_load(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/record_load.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
