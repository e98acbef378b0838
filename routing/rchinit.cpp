#include "routing/routing.hpp"

namespace vorn {

void rchinit(ModelState& s) { (void)s; }

}  // namespace vorn
