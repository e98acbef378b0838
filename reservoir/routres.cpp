#include "reservoir/reservoir.hpp"

namespace vorn {

void routres(ModelState& s) { (void)s; }

}  // namespace vorn
