#include "soilchem/soilchem.hpp"

namespace vorn {

void nlch(ModelState& s) { (void)s; }

}  // namespace vorn
