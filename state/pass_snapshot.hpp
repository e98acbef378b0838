#pragma once
// The copies of the pass snapshot (state/pass_snapshot.def). They are not allocated with the
// rest of the state: the take (storeinitial) allocates each with the shape of its state array,
// so a run of one pass never holds them.
#include "state/arrays.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct PassSnapshotArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/pass_snapshot.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  PassSnapshotArrays();
  ~PassSnapshotArrays();

  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_pass_snapshot(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_pass_snapshot(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/pass_snapshot.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
