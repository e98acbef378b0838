// Monthly, yearly and average annual lines of the HRU table.
#include "output/output.hpp"

namespace vorn {

void hrumon(ModelState& s) { (void)s; }

void hruyr(ModelState& s) { (void)s; }

void hruaa(ModelState& s, real years) {
  (void)s;
  (void)years;
}

}  // namespace vorn
