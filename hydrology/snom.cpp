#include "hydrology/hydrology.hpp"

namespace vorn {

void snom(ModelState& s) { (void)s; }

}  // namespace vorn
