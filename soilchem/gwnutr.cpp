#include "soilchem/soilchem.hpp"

namespace vorn {

void gwnutr(ModelState& s) { (void)s; }

}  // namespace vorn
