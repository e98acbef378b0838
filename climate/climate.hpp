#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

void openwth(ModelState& s);

// The day's weather of every HRU: measured or generated, with the subbasins' climate
// changes and elevation bands.
void clicon(ModelState& s);

}  // namespace vorn
