#include "routing/routing.hpp"

namespace vorn {

void watqual2(ModelState& s) { (void)s; }

}  // namespace vorn
