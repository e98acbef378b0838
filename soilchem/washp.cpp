#include "soilchem/soilchem.hpp"

namespace vorn {

void washp(ModelState& s) { (void)s; }

}  // namespace vorn
