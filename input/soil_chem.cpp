#include "input/readers.hpp"

namespace vorn {

void soil_chem(ModelState& s) { (void)s; }

}  // namespace vorn
