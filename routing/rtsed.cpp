#include "routing/routing.hpp"

namespace vorn {

void rtsed(ModelState& s) { (void)s; }

}  // namespace vorn
