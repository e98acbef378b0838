#include "input/readers.hpp"

namespace vorn {

void readcnst(ModelState& s) { (void)s; }

}  // namespace vorn
