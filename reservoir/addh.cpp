#include "reservoir/reservoir.hpp"

namespace vorn {

void addh(ModelState& s) { (void)s; }

}  // namespace vorn
