// Year-end roll-up of the output sums.
#include "output/output.hpp"

namespace vorn {

void writea(ModelState& s) { (void)s; }

}  // namespace vorn
