#include "routing/routing.hpp"

namespace vorn {

void rchuse(ModelState& s) { (void)s; }

}  // namespace vorn
