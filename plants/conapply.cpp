#include "plants/plants.hpp"

namespace vorn {

void conapply(ModelState& s) { (void)s; }

}  // namespace vorn
