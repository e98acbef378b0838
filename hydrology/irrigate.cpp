// Irrigation water put into the soil profile of one HRU.
#include "hydrology/hydrology.hpp"

namespace vorn {

void irrigate(ModelState& s, integer hru, real& amount) {
  (void)s;
  (void)hru;
  (void)amount;
}

}  // namespace vorn
