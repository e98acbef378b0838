#include "plants/plants.hpp"

namespace vorn {

void operatn(ModelState& s) { (void)s; }

}  // namespace vorn
