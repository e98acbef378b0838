#include "plants/plants.hpp"

namespace vorn {

void swu(ModelState& s) { (void)s; }

}  // namespace vorn
