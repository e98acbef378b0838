#include "hydrology/hydrology.hpp"

namespace vorn {

void crackvol(ModelState& s) { (void)s; }
void crackflow(ModelState& s) { (void)s; }

}  // namespace vorn
