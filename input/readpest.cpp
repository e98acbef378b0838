#include "input/readers.hpp"

namespace vorn {

void readpest(ModelState& s) { (void)s; }

}  // namespace vorn
