#include "input/readers.hpp"

namespace vorn {

void soil_par(ModelState& s) { (void)s; }

}  // namespace vorn
