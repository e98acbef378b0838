#pragma once
// Management schedule of every HRU: (rotation year, slot, HRU). A slot numbers the operations of
// one kind within a rotation year: each operation kind's slots are sized by its own count
// (max_till_slots, ...), crop slots by max_crops_per_year, grazing and harvest slots by
// max_grazings_per_year and max_harvests_per_year. Heat-unit triggers start at 300, a fraction
// the accumulated heat units never reach, so a slot filled by date or not filled at all never
// falls due by heat units.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct ScheduleArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/schedule.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  ScheduleArrays();
  ~ScheduleArrays();

  void allocate_schedule(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_schedule(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_schedule(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/schedule.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
