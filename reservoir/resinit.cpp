#include "reservoir/reservoir_day.hpp"

namespace vorn {

void resinit(ModelState& s) { (void)s; }

}  // namespace vorn
