#include "reservoir/reservoir.hpp"

namespace vorn {

void reccnst(ModelState& s) { (void)s; }

}  // namespace vorn
