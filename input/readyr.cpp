#include "input/readers.hpp"

namespace vorn {

void readyr(ModelState& s) { (void)s; }

}  // namespace vorn
