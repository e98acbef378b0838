#include "input/readers.hpp"

namespace vorn {

void readchm(ModelState& s) { (void)s; }

}  // namespace vorn
