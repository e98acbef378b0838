#include "reservoir/reservoir_day.hpp"

namespace vorn {

void resbact(ModelState& s) { (void)s; }

}  // namespace vorn
