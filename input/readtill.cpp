#include "input/readers.hpp"

namespace vorn {

void readtill(ModelState& s) { (void)s; }

}  // namespace vorn
