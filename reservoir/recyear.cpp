#include "reservoir/reservoir.hpp"

namespace vorn {

void recyear(ModelState& s) { (void)s; }

}  // namespace vorn
