#include "routing/routing.hpp"

namespace vorn {

void rtday(ModelState& s) { (void)s; }

}  // namespace vorn
