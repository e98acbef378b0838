#pragma once
// Calibration and analysis methods run after the normal passes.
#include "state/model_state.hpp"

namespace vorn {

void automet(ModelState& s);

// Command code 16: records location cmd_hyd_out in the simulated series of point cmd_arg1.
void autocal(ModelState& s);

// Sets factor to one random draw of an input-uncertainty run in draw mode `mode`: 0 gives 0;
// modes 1 to 4 draw from the optimisation generator; any other mode leaves factor unchanged.
void pinuesamp(ModelState& s, double& factor, integer mode);

}  // namespace vorn
