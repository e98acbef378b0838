#include "routing/routing.hpp"

namespace vorn {

void rthmusk(ModelState& s) { (void)s; }

}  // namespace vorn
