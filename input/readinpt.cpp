#include "input/readers.hpp"

namespace vorn {

void readinpt(ModelState& s) { (void)s; }

}  // namespace vorn
