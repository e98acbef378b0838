#include "hydrology/hydrology.hpp"

namespace vorn {

void irrsub(ModelState& s) { (void)s; }

}  // namespace vorn
