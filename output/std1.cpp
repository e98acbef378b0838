#include "output/output.hpp"

namespace vorn {

void std1(ModelState& s) { (void)s; }

}  // namespace vorn
