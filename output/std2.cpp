#include "output/output.hpp"

namespace vorn {

void std2(ModelState& s) { (void)s; }

}  // namespace vorn
