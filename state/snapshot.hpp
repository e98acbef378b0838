#pragma once
// Snapshot of the starting state before several passes, and its restore between them.
#include "state/model_state.hpp"

namespace vorn {

void storeinitial(ModelState& s);
void rewind_init(ModelState& s);

}  // namespace vorn
