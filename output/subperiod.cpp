// Monthly, yearly and average annual lines of the subbasin table.
#include "output/output.hpp"

namespace vorn {

void submon(ModelState& s) { (void)s; }

void subyr(ModelState& s) { (void)s; }

void subaa(ModelState& s, real years) {
  (void)s;
  (void)years;
}

}  // namespace vorn
