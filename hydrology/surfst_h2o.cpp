#include "hydrology/hydrology.hpp"

namespace vorn {

void surfst_h2o(ModelState& s) { (void)s; }

}  // namespace vorn
