#include "input/readers.hpp"

namespace vorn {

void readpnd(ModelState& s) { (void)s; }

}  // namespace vorn
