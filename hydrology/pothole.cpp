#include "hydrology/hydrology.hpp"

namespace vorn {

void pothole(ModelState& s) { (void)s; }

}  // namespace vorn
