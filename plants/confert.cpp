#include "plants/plants.hpp"

namespace vorn {

void confert(ModelState& s) { (void)s; }

}  // namespace vorn
