#include "reservoir/reservoir.hpp"

namespace vorn {

void saveconc(ModelState& s) { (void)s; }

}  // namespace vorn
