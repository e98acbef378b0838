#include "plants/plants.hpp"

namespace vorn {

void npup(ModelState& s) { (void)s; }

}  // namespace vorn
