#pragma once
// End of the day of the HRU current_hru within the subbasin of the current command: its
// area-weighted share of the subbasin sums and, on the subbasin's last HRU, the subbasin's
// daily (and with hourly routing, hourly) hydrograph record at cmd_hyd_out.
#include "state/model_state.hpp"

namespace vorn {

void virtual_sub(ModelState& s);

// The hourly pieces of the record, with rain_runoff_route_opt 3 or more: each HRU's share of
// the subbasin's hourly runoff and runoff temperature; on the last HRU the routing of the
// hourly runoff through the subbasin's unit hydrograph, with the runoff that falls after the
// day carried to the following days; then the 24 hourly records of the location.
void virtual_hourly_hru(ModelState& s, integer sub, integer j);
void virtual_hourly_route(ModelState& s, integer sub);
void virtual_hourly_records(ModelState& s, integer sub, integer location);

}  // namespace vorn
