#include "output/output.hpp"

namespace vorn {

void subday(ModelState& s) { (void)s; }

}  // namespace vorn
