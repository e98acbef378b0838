#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

void openwth(ModelState& s);

}  // namespace vorn
