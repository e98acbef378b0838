#pragma once
// The land phase of one day for the subbasin of the current command.
#include "state/model_state.hpp"

namespace vorn {

// Command code 1: every HRU of subbasin cmd_arg1 through its day, and the subbasin's record
// into location cmd_hyd_out.
void subbasin(ModelState& s);

}  // namespace vorn
