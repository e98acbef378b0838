// End-of-run summary of output.std.
#include "output/output.hpp"

namespace vorn {

void stdaa(ModelState& s) { (void)s; }

}  // namespace vorn
