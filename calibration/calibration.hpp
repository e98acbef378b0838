#pragma once
// Calibration and analysis methods run after the normal passes.
#include "state/model_state.hpp"

namespace vorn {

void automet(ModelState& s);

}  // namespace vorn
