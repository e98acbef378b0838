#include "hydrology/hydrology.hpp"

namespace vorn {

void substor(ModelState& s) { (void)s; }

}  // namespace vorn
