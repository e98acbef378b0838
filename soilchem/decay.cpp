#include "soilchem/soilchem.hpp"

namespace vorn {

void decay(ModelState& s) { (void)s; }

}  // namespace vorn
