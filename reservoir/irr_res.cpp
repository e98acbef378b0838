#include "reservoir/reservoir_day.hpp"

namespace vorn {

void irr_res(ModelState& s) { (void)s; }

}  // namespace vorn
