#pragma once
// Adds the day of the HRU current_hru into the HRU, impoundment, basin and pesticide output
// sums (the basin and monthly sums only after the skip years).
#include "state/model_state.hpp"

namespace vorn {

void sumv(ModelState& s);

}  // namespace vorn
