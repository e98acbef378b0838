#include "routing/routing.hpp"

namespace vorn {

void rtout(ModelState& s) { (void)s; }

}  // namespace vorn
