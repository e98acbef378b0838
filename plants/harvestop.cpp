#include "plants/plants.hpp"

namespace vorn {

void harvestop(ModelState& s) { (void)s; }

}  // namespace vorn
