#pragma once
// The year and day loop of one pass.
#include "state/model_state.hpp"

namespace vorn {

void simulate(ModelState& s);

}  // namespace vorn
