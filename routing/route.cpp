#include "routing/routing.hpp"

namespace vorn {

void route(ModelState& s) { (void)s; }

}  // namespace vorn
