#include "routing/routing.hpp"

namespace vorn {

void hhnoqual(ModelState& s) { (void)s; }

}  // namespace vorn
