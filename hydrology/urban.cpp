#include "hydrology/hydrology.hpp"

namespace vorn {

void urban(ModelState& s) { (void)s; }

}  // namespace vorn
