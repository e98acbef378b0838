#include "hydrology/hydrology.hpp"

namespace vorn {

void gwmod(ModelState& s) { (void)s; }

}  // namespace vorn
