#include "soilchem/soilchem.hpp"

namespace vorn {

void pminrl(ModelState& s) { (void)s; }

}  // namespace vorn
