#include "reservoir/reservoir_day.hpp"

namespace vorn {

void res(ModelState& s) { (void)s; }

}  // namespace vorn
