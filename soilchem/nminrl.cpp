#include "soilchem/soilchem.hpp"

namespace vorn {

void nminrl(ModelState& s) { (void)s; }

}  // namespace vorn
