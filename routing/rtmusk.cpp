#include "routing/routing.hpp"

namespace vorn {

void rtmusk(ModelState& s) { (void)s; }

}  // namespace vorn
