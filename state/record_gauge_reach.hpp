#pragma once
// Arrays of the point-source record files, the run's date and time, the weather gauges and the
// reaches (channel parameters, stream water quality, reach state and the reach output
// accumulators). Several reach arrays are sized by max_subbasins because a reach is numbered like
// the subbasin whose main channel it is.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct RecordGaugeReachArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/record_gauge_reach.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  RecordGaugeReachArrays();
  ~RecordGaugeReachArrays();

  void allocate_record_gauge_reach(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_record_gauge_reach(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_record_gauge_reach(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/record_gauge_reach.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
