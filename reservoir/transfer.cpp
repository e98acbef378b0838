#include "reservoir/reservoir.hpp"

namespace vorn {

void transfer(ModelState& s) { (void)s; }

}  // namespace vorn
