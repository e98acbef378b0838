#include "plants/plants.hpp"

namespace vorn {

void nfix(ModelState& s) { (void)s; }

}  // namespace vorn
