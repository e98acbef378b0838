#include "plants/plants.hpp"

namespace vorn {

void grow(ModelState& s) { (void)s; }

}  // namespace vorn
