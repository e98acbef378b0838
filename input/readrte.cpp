#include "input/readers.hpp"

namespace vorn {

void readrte(ModelState& s) { (void)s; }

}  // namespace vorn
