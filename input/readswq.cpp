#include "input/readers.hpp"

namespace vorn {

void readswq(ModelState& s) { (void)s; }

}  // namespace vorn
