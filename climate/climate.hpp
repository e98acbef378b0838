#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

void openwth(ModelState& s);

// Air temperature of hour 1-24 of the day for HRU j, deg C: a cosine between the minimum
// remembered at hour 3 and the maximum remembered at hour 15.
real tair(ModelState& s, integer hour, integer j);
// The day's weather of every HRU: measured or generated, with the subbasins' climate
// changes and elevation bands.
void clicon(ModelState& s);

}  // namespace vorn
