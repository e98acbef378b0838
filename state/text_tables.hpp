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

namespace vorn {

struct TextTables {
  // Plant names by plant number.
  Array1<FixedText<4>> crop_name{"crop_name"};
  // Fertiliser names by fertiliser number.
  Array1<FixedText<8>> fert_name{"fert_name"};
  // "x" for each HRU whose management file irrigates, by HRU number.
  Array1<FixedText<1>> hru_irr_mark{"hru_irr_mark"};
  // Pesticide names by pesticide number.
  Array1<FixedText<17>> pest_name{"pest_name"};
  // Tillage implement names by tillage number.
  Array1<FixedText<8>> till_name{"till_name"};
  // Urban land-type names by urban type number.
  Array1<FixedText<4>> urb_name{"urb_name"};
  // Soil name of each HRU.
  Array1<FixedText<16>> hru_soil_name{"hru_soil_name"};
  // Hydrologic soil group letter of each HRU.
  Array1<FixedText<1>> hru_soil_hyd_group{"hru_soil_hyd_group"};
  // Measured precipitation and temperature files: three lines of six names in "file.cio".
  Array1<FixedText<13>> precip_file_names{"precip_file_names"};
  Array1<FixedText<13>> temp_file_names{"temp_file_names"};

  void allocate_text_tables(const Dimensions& d);
  // Calls f(table) for every table of the group.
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
    f(self.crop_name);
    f(self.fert_name);
    f(self.hru_irr_mark);
    f(self.pest_name);
    f(self.till_name);
    f(self.urb_name);
    f(self.hru_soil_name);
    f(self.hru_soil_hyd_group);
    f(self.precip_file_names);
    f(self.temp_file_names);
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
