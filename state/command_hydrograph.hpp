#pragma once
// The command table, one entry per line of the watershed configuration file in file order (the
// closing code-0 line included), and the hydrograph store by storage location. A transfer line adds
// a line but no location, so the command table takes the larger of the line count and the location
// count.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct CommandHydrographArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/command_hydrograph.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  CommandHydrographArrays();
  ~CommandHydrographArrays();

  void allocate_command_hydrograph(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_command_hydrograph(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_command_hydrograph(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/command_hydrograph.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
