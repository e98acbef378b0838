#include "hydrology/hydrology.hpp"

namespace vorn {

void albedo(ModelState& s) { (void)s; }

}  // namespace vorn
