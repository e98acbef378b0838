#include "input/readers.hpp"

namespace vorn {

void lwqdef(ModelState& s) { (void)s; }

}  // namespace vorn
