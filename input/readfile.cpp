#include "input/readers.hpp"

namespace vorn {

void readfile(ModelState& s) { (void)s; }

}  // namespace vorn
