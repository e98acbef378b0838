#include "routing/routing.hpp"

namespace vorn {

void watqual(ModelState& s) { (void)s; }

}  // namespace vorn
