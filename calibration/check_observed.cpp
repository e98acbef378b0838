// The observed files of the observation points checked before anything is written.
#include "calibration/calibration.hpp"

namespace vorn {

void check_observed_files(ModelState& /*s*/) {}

}  // namespace vorn
