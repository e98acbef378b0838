#include "plants/plants.hpp"

namespace vorn {

void plantop(ModelState& s) { (void)s; }

}  // namespace vorn
