#include "reservoir/reservoir.hpp"

namespace vorn {

void rechour(ModelState& s) { (void)s; }

}  // namespace vorn
