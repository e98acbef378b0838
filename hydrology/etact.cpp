#include "hydrology/hydrology.hpp"

namespace vorn {

void etact(ModelState& s) { (void)s; }

}  // namespace vorn
