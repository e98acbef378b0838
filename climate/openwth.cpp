#include "climate/climate.hpp"

namespace vorn {

void openwth(ModelState& s) { (void)s; }

}  // namespace vorn
