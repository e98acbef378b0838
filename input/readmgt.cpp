#include "input/readers.hpp"

namespace vorn {

void readmgt(ModelState& s) { (void)s; }

}  // namespace vorn
