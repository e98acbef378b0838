#include "hydrology/hydrology.hpp"

namespace vorn {

void watuse(ModelState& s) { (void)s; }

}  // namespace vorn
