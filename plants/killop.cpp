#include "plants/plants.hpp"

namespace vorn {

void killop(ModelState& s) { (void)s; }

}  // namespace vorn
