#include "routing/routing.hpp"

namespace vorn {

void rthpest(ModelState& s) { (void)s; }

}  // namespace vorn
