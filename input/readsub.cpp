#include "input/readers.hpp"

namespace vorn {

void readsub(ModelState& s) { (void)s; }

}  // namespace vorn
