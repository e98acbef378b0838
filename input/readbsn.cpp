#include "input/readers.hpp"

namespace vorn {

void readbsn(ModelState& s) { (void)s; }

}  // namespace vorn
