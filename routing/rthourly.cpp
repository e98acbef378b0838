#include "routing/routing.hpp"

namespace vorn {

void rthourly(ModelState& s) { (void)s; }

}  // namespace vorn
