#pragma once
// Calibration and analysis methods run after the normal passes.
#include "state/model_state.hpp"

namespace vorn {

void automet(ModelState& s);

// Command code 16: records location cmd_hyd_out in the simulated series of point cmd_arg1.
void autocal(ModelState& s);

}  // namespace vorn
