#include "hydrology/hydrology.hpp"

namespace vorn {

void canopyint(ModelState& s) { (void)s; }

}  // namespace vorn
