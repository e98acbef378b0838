#include "routing/routing.hpp"

namespace vorn {

void rtpest(ModelState& s) { (void)s; }

}  // namespace vorn
