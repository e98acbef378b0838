#include "soilchem/soilchem.hpp"

namespace vorn {

void bacteria(ModelState& s) { (void)s; }

}  // namespace vorn
