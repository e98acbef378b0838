#include "output/output.hpp"

namespace vorn {

void writem(ModelState& s) { (void)s; }

}  // namespace vorn
