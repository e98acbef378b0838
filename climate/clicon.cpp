#include "climate/climate.hpp"

namespace vorn {

void clicon(ModelState& s) { (void)s; }

}  // namespace vorn
