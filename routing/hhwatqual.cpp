#include "routing/routing.hpp"

namespace vorn {

void hhwatqual(ModelState& s) { (void)s; }

}  // namespace vorn
