// One random factor of an input-uncertainty run, by draw mode.
#include <string>

#include "calibration/calibration.hpp"
#include "platform/fatal.hpp"

namespace vorn {

void pinuesamp(ModelState& s, double& factor, integer mode) {
  (void)s;
  switch (mode) {
    case 0:
      factor = 0.0;
      return;
    case 1:
    case 2:
    case 3:
    case 4:
      // These draw from the optimisation search's generator and its sign file, which this
      // program does not have yet: stop rather than perturb with a made-up factor.
      fatal("input perturbation draw mode " + std::to_string(mode) +
            " needs the optimisation generator, which this program does not provide; "
            "expected draw mode 0");
    default:
      return;  // any other mode leaves the factor as it was
  }
}

}  // namespace vorn
