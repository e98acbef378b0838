#include "input/readers.hpp"

namespace vorn {

void readfig(ModelState& s) { (void)s; }

}  // namespace vorn
