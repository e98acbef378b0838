#pragma once
// Arrays of the subbasins: weather gauges, latitude and climate-change adjustments, the channel
// arrays (row 1 the tributary channel of a subbasin, row 2 the main channel of the reach with that
// number), elevation bands, weather-generator statistics by month, forecast statistics by forecast
// region, the day's sums over the subbasin's HRUs, unit-hydrograph ordinates and the subbasin
// output accumulators.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct SubbasinArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/subbasin.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  SubbasinArrays();
  ~SubbasinArrays();

  void allocate_subbasin(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_subbasin(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_subbasin(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/subbasin.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
