#include "input/readers.hpp"

namespace vorn {

void readsol(ModelState& s) { (void)s; }

}  // namespace vorn
