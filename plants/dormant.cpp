#include "plants/plants.hpp"

namespace vorn {

void dormant(ModelState& s) { (void)s; }

}  // namespace vorn
