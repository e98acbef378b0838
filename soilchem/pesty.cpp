#include "soilchem/soilchem.hpp"

namespace vorn {

void pesty(ModelState& s, integer unit_level) {
  (void)s;
  (void)unit_level;
}

}  // namespace vorn
