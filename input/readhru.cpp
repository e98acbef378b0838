#include "input/readers.hpp"

namespace vorn {

void readhru(ModelState& s) { (void)s; }

}  // namespace vorn
