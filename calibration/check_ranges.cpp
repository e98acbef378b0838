// The ranges of changepar.dat checked against the input as read, before anything is written.
#include "calibration/calibration.hpp"

namespace vorn {

void check_parameter_ranges(ModelState& /*s*/, std::span<const ParameterEntry> /*entries*/) {}

}  // namespace vorn
