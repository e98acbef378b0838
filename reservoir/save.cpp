#include "reservoir/reservoir.hpp"

namespace vorn {

void save(ModelState& s) { (void)s; }

}  // namespace vorn
