#include "input/readers.hpp"

namespace vorn {

void readgw(ModelState& s) { (void)s; }

}  // namespace vorn
