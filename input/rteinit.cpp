#include "input/readers.hpp"

namespace vorn {

void rteinit(ModelState& s) { (void)s; }

}  // namespace vorn
