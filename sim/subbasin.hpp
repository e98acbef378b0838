#pragma once
// The land phase of one day for the subbasin of the current command (cmd_arg1), HRU by HRU,
// ending in the subbasin's hydrograph record at cmd_hyd_out.
#include "state/model_state.hpp"

namespace vorn {

void subbasin(ModelState& s);

// The day of the HRU current_hru, from its HRU-day reset to its share of the subbasin record.
void hru_day(ModelState& s);

// Open water: the HRU's starting plant has no radiation-use efficiency. Its days evaporate
// without drawing on the soil.
bool is_water_cover(const ModelState& s, integer j);

}  // namespace vorn
