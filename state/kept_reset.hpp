#pragma once
// Every value the day loop keeps beside its inputs, emptied where a pass starts.
#include "state/model_state.hpp"

namespace vorn {

// Empties every kept term, record and table of the daily routines, so that the pass about to
// start computes each from the input as it stands now. Calibration reruns re-read the input
// and change parameters in the same state, and a record keyed on a pass tag, a rotation year
// or a month would otherwise hand the new pass what the last one read. The arrays keep their
// extents; nothing is allocated. A value kept across HRU-days is added here when it is made.
void forget_kept_values(ModelState& s);

}  // namespace vorn
