#include "input/readers.hpp"

namespace vorn {

void readatmodep(ModelState& s) { (void)s; }

}  // namespace vorn
