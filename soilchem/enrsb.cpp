#include "soilchem/soilchem.hpp"

namespace vorn {

void enrsb(ModelState& s, integer unit_level) {
  (void)s;
  (void)unit_level;
}

}  // namespace vorn
