#include "soilchem/soilchem.hpp"

namespace vorn {

void gw_no3(ModelState& s) { (void)s; }

}  // namespace vorn
