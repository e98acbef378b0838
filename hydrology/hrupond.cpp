#include "hydrology/hydrology.hpp"

namespace vorn {

void hrupond(ModelState& s) { (void)s; }

}  // namespace vorn
