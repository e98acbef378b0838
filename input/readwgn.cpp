#include "input/readers.hpp"

namespace vorn {

void readwgn(ModelState& s) { (void)s; }

}  // namespace vorn
