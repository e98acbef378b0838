#include "routing/routing.hpp"

namespace vorn {

void noqual(ModelState& s) { (void)s; }

}  // namespace vorn
