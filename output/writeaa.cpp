#include "output/output.hpp"

namespace vorn {

void writeaa(ModelState& s) { (void)s; }

}  // namespace vorn
