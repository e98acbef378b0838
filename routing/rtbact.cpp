#include "routing/routing.hpp"

namespace vorn {

void rtbact(ModelState& s) { (void)s; }

}  // namespace vorn
