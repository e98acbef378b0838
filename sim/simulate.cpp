#include "sim/simulate.hpp"

namespace vorn {

void simulate(ModelState& s) { (void)s; }

}  // namespace vorn
