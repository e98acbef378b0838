#include "hydrology/hydrology.hpp"

namespace vorn {

void surq_greenampt(ModelState& s) { (void)s; }

}  // namespace vorn
