#include "input/readers.hpp"

namespace vorn {

void readwus(ModelState& s) { (void)s; }

}  // namespace vorn
