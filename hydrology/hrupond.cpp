#include "hydrology/hydrology.hpp"

namespace vorn {

void pond(ModelState& s, integer j) {
  (void)s;
  (void)j;
}

void hrupond(ModelState& s) { (void)s; }

}  // namespace vorn
