#include "hydrology/hydrology.hpp"

namespace vorn {

void surface(ModelState& s) { (void)s; }

}  // namespace vorn
