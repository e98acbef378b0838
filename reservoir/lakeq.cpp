#include "reservoir/reservoir_day.hpp"

namespace vorn {

void lakeq(ModelState& s) { (void)s; }

}  // namespace vorn
