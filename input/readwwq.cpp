#include "input/readers.hpp"

namespace vorn {

void readwwq(ModelState& s) { (void)s; }

}  // namespace vorn
