#include "input/readers.hpp"

namespace vorn {

void soil_phys(ModelState& s) { (void)s; }

}  // namespace vorn
