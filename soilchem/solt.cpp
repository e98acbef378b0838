#include "soilchem/soilchem.hpp"

namespace vorn {

void solt(ModelState& s) { (void)s; }

}  // namespace vorn
