#pragma once
// Rewinds between the passes of a multi-pass run.
#include "state/model_state.hpp"

namespace vorn {

// Every measured daily reservoir-outflow file (outflow method 3) back before its first data
// record: rewound, and its title line passed over again as readres did. A file shorter than
// its title stops the run naming it.
void rewind_outflow_files(ModelState& s);

}  // namespace vorn
