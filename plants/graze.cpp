#include "plants/plants.hpp"

namespace vorn {

void graze(ModelState& s) { (void)s; }

}  // namespace vorn
