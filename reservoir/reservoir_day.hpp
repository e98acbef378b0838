#pragma once
// The steps of one reservoir day, called by routres for reservoir cmd_arg1 fed by location
// cmd_arg2; each works on the reservoir day values that resinit set.
#include "state/model_state.hpp"

namespace vorn {

// Rows of res_nut_rounding: the stores of resnut in the order of their hydrograph record slots.
namespace res_store {
inline constexpr integer orgn = 1, orgp = 2, no3 = 3, solp = 4, chla = 5, nh4 = 6, no2 = 7;
}

// Start of the reservoir day: the output location cleared, the day values set from the inflow.
void resinit(ModelState& s);
// Water balance, release by the reservoir's outflow method, sediment settling.
void res(ModelState& s);
// Nitrogen and phosphorus settling and release, chlorophyll-a and Secchi depth.
void resnut(ModelState& s);
// Pesticide in the water and the active bed layer.
void lakeq(ModelState& s);
// Irrigation of the HRUs that draw on the reservoir.
void irr_res(ModelState& s);
// Die-off of the bacteria held in the reservoir (called by no command).
void resbact(ModelState& s);

}  // namespace vorn
