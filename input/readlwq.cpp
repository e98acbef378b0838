#include "input/readers.hpp"

namespace vorn {

void readlwq(ModelState& s) { (void)s; }

}  // namespace vorn
