#include "reservoir/reservoir_day.hpp"

namespace vorn {

void resnut(ModelState& s) { (void)s; }

}  // namespace vorn
