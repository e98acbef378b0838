/*
 * Returns at once, leaving the model state it is given untouched.
 */
#include "calibration/calibration.hpp"

namespace vorn {

void autocal(ModelState& s) { (void)s; }

}  // namespace vorn
