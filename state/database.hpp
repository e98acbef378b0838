#pragma once
// The five databases, each array running over its database number: pesticides, plants, fertilisers,
// urban land types and tillage implements.
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct DatabaseArrays {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/database.def"
#undef VORN_ARRAY

  // Out of line: the construction of this many members is compiled once, not in every
  // file that makes a ModelState.
  DatabaseArrays();
  ~DatabaseArrays();

  void allocate_database(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_database(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_database(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/database.def"
#undef VORN_ARRAY
  }
};

}  // namespace vorn
