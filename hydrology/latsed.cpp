#include "hydrology/hydrology.hpp"

namespace vorn {

void latsed(ModelState& s) { (void)s; }

}  // namespace vorn
