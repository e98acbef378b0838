#include "hydrology/hydrology.hpp"

namespace vorn {

void buffer(ModelState& s) { (void)s; }

}  // namespace vorn
