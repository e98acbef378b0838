#include "plants/plants.hpp"

namespace vorn {

void harvkillop(ModelState& s) { (void)s; }

}  // namespace vorn
