#include "output/output.hpp"

namespace vorn {

void writed(ModelState& s) { (void)s; }

}  // namespace vorn
