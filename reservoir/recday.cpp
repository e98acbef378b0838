#include "reservoir/reservoir.hpp"

namespace vorn {

void recday(ModelState& s) { (void)s; }

}  // namespace vorn
