#include "input/readers.hpp"

namespace vorn {

void readres(ModelState& s) { (void)s; }

}  // namespace vorn
