#include "soilchem/soilchem.hpp"

namespace vorn {

void nitvol(ModelState& s) { (void)s; }

}  // namespace vorn
