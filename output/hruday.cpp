#include "output/output.hpp"

namespace vorn {

void hruday(ModelState& s) { (void)s; }

}  // namespace vorn
