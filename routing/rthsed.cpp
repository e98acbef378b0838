#include "routing/routing.hpp"

namespace vorn {

void rthsed(ModelState& s) { (void)s; }

}  // namespace vorn
