#include "input/readers.hpp"

namespace vorn {

void readfert(ModelState& s) { (void)s; }

}  // namespace vorn
