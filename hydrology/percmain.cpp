#include "hydrology/hydrology.hpp"

namespace vorn {

void percmain(ModelState& s) { (void)s; }

}  // namespace vorn
