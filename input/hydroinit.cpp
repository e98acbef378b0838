#include "input/readers.hpp"

namespace vorn {

void hydroinit(ModelState& s) { (void)s; }

}  // namespace vorn
