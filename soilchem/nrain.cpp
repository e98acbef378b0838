#include "soilchem/soilchem.hpp"

namespace vorn {

void nrain(ModelState& s) { (void)s; }

}  // namespace vorn
