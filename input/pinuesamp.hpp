#pragma once
// The draw of one perturbation factor of an input-uncertainty run (method 9), which the
// readers and the weather call for each value they perturb; the driver of those runs and its
// control file are the calibration's (calibration/pinue.hpp).
#include "input/method_files.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// The sign of a mode-1 draw from the uniform deviate u: 1 above one half, else -1.
double perturbation_sign(double u);
// The factor of a mode-4 draw from the normal deviate g: 2g - 1 kept within -1 and 1.
double perturbation_normal_factor(double g);

// Sets factor to one random draw of an input-uncertainty run in draw mode `mode`: 0 gives 0;
// modes 1 to 4 draw from the optimisation generator; any other mode leaves factor unchanged.
void pinuesamp(ModelState& s, double& factor, integer mode);

}  // namespace vorn
