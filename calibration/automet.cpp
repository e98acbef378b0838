/*
 * Takes the model state and returns without reading or changing it.
 */
#include "calibration/calibration.hpp"

namespace vorn {

void automet(ModelState& s) { (void)s; }

}  // namespace vorn
