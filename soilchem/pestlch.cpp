#include "soilchem/soilchem.hpp"

namespace vorn {

void pestlch(ModelState& s) { (void)s; }

}  // namespace vorn
