#pragma once
// Name tables of fixed-width text: names from the five databases, the soil name, hydrologic
// group and irrigation mark of every HRU, and the measured precipitation and temperature file
// names of "file.cio". Each table has at least the entries the output layouts were made for
// (250 plants, 550 tillage implements, 300 pesticides, 100 fertilisers, 50 urban types, 6300
// HRUs) and grows with its count, so that a larger basin or database still fits.
#include <cstdint>
#include <string_view>

#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/dimensions.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct TextTables {
#define VORN_ARRAY VORN_DECLARE_ARRAY
#include "state/text_tables.def"
#undef VORN_ARRAY

  void allocate_text_tables(const Dimensions& d);
  // Calls f(array) for every array of the group, in the order of its table.
  template <class F>
  void visit_text_tables(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_text_tables(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_ARRAY VORN_VISIT_ARRAY
#include "state/text_tables.def"
#undef VORN_ARRAY
  }
};

[[noreturn]] void table_entry_outside(const char* table, std::int64_t extent, std::int64_t number,
                                      std::string_view what);

// Entry `number` of a table that an input names by number. A number outside the table stops
// the run; `what` names the item for the message, e.g. "plant.dat line 12: plant number".
template <class T>
T& table_entry(Array1<T>& table, std::int64_t number, std::string_view what) {
  if (number < 1 || number > table.extent()) {
    table_entry_outside(table.name(), table.extent(), number, what);
  }
  return table(number);
}

}  // namespace vorn
