#include "hydrology/hydrology.hpp"

namespace vorn {

void watbal(ModelState& s) { (void)s; }

}  // namespace vorn
