#pragma once
// Start of the day of the HRU current_hru: clears the values of one HRU-day and copies the
// HRU's weather and start-of-day stores into them.
#include "state/model_state.hpp"

namespace vorn {

void varinit(ModelState& s);

}  // namespace vorn
