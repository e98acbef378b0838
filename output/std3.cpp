#include "output/output.hpp"

namespace vorn {

void std3(ModelState& s) { (void)s; }

}  // namespace vorn
