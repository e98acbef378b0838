#include "input/readers.hpp"

namespace vorn {

void readcrop(ModelState& s) { (void)s; }

}  // namespace vorn
