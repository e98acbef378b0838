#include "hydrology/hydrology.hpp"

namespace vorn {

void surfstor(ModelState& s) { (void)s; }

}  // namespace vorn
