#include "input/readers.hpp"

namespace vorn {

void readurban(ModelState& s) { (void)s; }

}  // namespace vorn
