#include "hydrology/hydrology.hpp"

namespace vorn {

void wattable(ModelState& s) { (void)s; }

}  // namespace vorn
