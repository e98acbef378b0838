#include "reservoir/reservoir.hpp"

namespace vorn {

void structure(ModelState& s) { (void)s; }

}  // namespace vorn
