#include "output/output.hpp"

namespace vorn {

void pestw(ModelState& s) { (void)s; }

}  // namespace vorn
