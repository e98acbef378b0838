#include "hydrology/hydrology.hpp"

namespace vorn {

void autoirr(ModelState& s) { (void)s; }

}  // namespace vorn
