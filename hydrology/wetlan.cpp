#include "hydrology/hydrology.hpp"

namespace vorn {

void wetlan(ModelState& s) { (void)s; }

}  // namespace vorn
