#include "output/output.hpp"

namespace vorn {

void headout(ModelState& s) { (void)s; }

}  // namespace vorn
