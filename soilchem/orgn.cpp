#include "soilchem/soilchem.hpp"

namespace vorn {

void orgn(ModelState& s, integer unit_level) {
  (void)s;
  (void)unit_level;
}

}  // namespace vorn
