#include "hydrology/hydrology.hpp"

namespace vorn {

void etpot(ModelState& s) { (void)s; }

}  // namespace vorn
