#include "hydrology/hydrology.hpp"

namespace vorn {

void filter(ModelState& s) { (void)s; }

}  // namespace vorn
