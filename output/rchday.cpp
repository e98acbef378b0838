// Daily lines of the reach table.
#include "output/output.hpp"

namespace vorn {

void rchday(ModelState& s) { (void)s; }

}  // namespace vorn
