#include "reservoir/reservoir.hpp"

namespace vorn {

void recmon(ModelState& s) { (void)s; }

}  // namespace vorn
