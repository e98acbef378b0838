#include "analysis/analysis.hpp"
#include "calibration/calibration.hpp"

namespace vorn {

void sensmain(ModelState&, integer, integer, integer) {
  method_not_available(1, "the sensitivity analysis");
}

}  // namespace vorn
