#include "sim/subbasin.hpp"

namespace vorn {

void subbasin(ModelState& s) { (void)s; }

}  // namespace vorn
