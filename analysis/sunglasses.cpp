#include "analysis/analysis.hpp"
#include "calibration/calibration.hpp"

namespace vorn {

void sunglasses(ModelState&, integer, integer, integer) {
  method_not_available(8, "the Sunglasses method");
}
void sunglasrerun(ModelState&, integer, integer, integer) {
  method_not_available(9, "the rerun of the Sunglasses uncertainty analysis");
}

}  // namespace vorn
