// Monthly, yearly and average annual lines of the reach table.
#include "output/output.hpp"

namespace vorn {

void rchmon(ModelState& s, integer days) {
  (void)s;
  (void)days;
}

void rchyr(ModelState& s) { (void)s; }

void rchaa(ModelState& s, real years) {
  (void)s;
  (void)years;
}

}  // namespace vorn
