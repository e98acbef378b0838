#pragma once
// Channel routing and in-stream water quality.
#include "state/model_state.hpp"

namespace vorn {

// Command code 2: routes the inflow location cmd_arg2 through reach cmd_arg1 into location
// cmd_hyd_out (less the fraction cmd_real_arg taken out before routing).
void route(ModelState& s);

}  // namespace vorn
