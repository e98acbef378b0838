#include "input/readers.hpp"

namespace vorn {

void h2omgt_init(ModelState& s) { (void)s; }

}  // namespace vorn
