#include "plants/plants.hpp"

namespace vorn {

void anfert(ModelState& s) { (void)s; }

}  // namespace vorn
