#include "soilchem/soilchem.hpp"

namespace vorn {

void solp(ModelState& s) { (void)s; }

}  // namespace vorn
