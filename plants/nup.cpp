#include "plants/plants.hpp"

namespace vorn {

void nup(ModelState& s) { (void)s; }

}  // namespace vorn
