#include "soilchem/soilchem.hpp"

namespace vorn {

void subwq(ModelState& s) { (void)s; }

}  // namespace vorn
