#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

void openwth(ModelState& s);

// Air temperature of hour 1-24 of the day for HRU j, deg C: a cosine between the minimum
// remembered at hour 3 and the maximum remembered at hour 15.
real tair(ModelState& s, integer hour, integer j);

}  // namespace vorn
