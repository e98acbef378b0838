#include "routing/routing.hpp"

namespace vorn {

void irr_rch(ModelState& s) { (void)s; }

}  // namespace vorn
