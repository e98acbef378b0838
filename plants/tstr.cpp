#include "plants/plants.hpp"

namespace vorn {

void tstr(ModelState& s) { (void)s; }

}  // namespace vorn
