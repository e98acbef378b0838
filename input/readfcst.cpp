#include "input/readers.hpp"

namespace vorn {

void readfcst(ModelState& s) { (void)s; }

}  // namespace vorn
