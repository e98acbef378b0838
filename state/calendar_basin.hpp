#pragma once
// Calendar and random-stream tables, the hourly arrays of the reach being routed and of the HRU
// being simulated, the basin output accumulators, two snapshot tables, the water temperature of
// each reach and the sums of the calibration points.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct CalendarBasinArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/calendar_basin.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  CalendarBasinArrays();
  ~CalendarBasinArrays();

  void allocate_calendar_basin(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_calendar_basin(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_calendar_basin(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/calendar_basin.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
