#include "input/readers.hpp"

namespace vorn {

void readmon(ModelState& s) { (void)s; }

}  // namespace vorn
