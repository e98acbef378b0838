#pragma once
// Scalars of the model state that the starting-value routines set: run controls of the master
// file, method codes and parameters of the basin and water-quality files, counts and counters,
// basin areas, starting sums and output totals, and the single weather and deposition file names.
// The run controls that the program entry tests (cal_method, second_output_flag and the forecast
// settings) are in RunControl.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct Scalars {
#define VORN_SCALAR VORN_DECLARE_SCALAR
#include "state/scalars.def"
#undef VORN_SCALAR

  // Calls f(name, scalar) for every scalar of the group, the name a string literal.
  template <class F>
  void visit_scalars(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_scalars(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_SCALAR VORN_VISIT_SCALAR
#include "state/scalars.def"
#undef VORN_SCALAR
  }
};

}  // namespace vorn
