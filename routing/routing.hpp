#pragma once
// Channel routing and in-stream water quality.
#include "state/model_state.hpp"

namespace vorn {

// Command code 2: routes the inflow location cmd_arg2 through reach cmd_arg1 into location
// cmd_hyd_out (less the fraction cmd_real_arg taken out before routing).
void route(ModelState& s);

// Sediment routing through the reach and channel degradation.
void rtsed(ModelState& s);
// In-stream mixing of the reach loads without kinetics.
void noqual(ModelState& s);
// Reach results of the day: the outflow location and the reach sums.
void rtout(ModelState& s);
// Start of the reach day: inflow of the location, loads and spreading.
void rchinit(ModelState& s);
// Daily variable-storage routing of the reach.
void rtday(ModelState& s);
// Daily Muskingum routing of the reach.
void rtmusk(ModelState& s);

// The reach results of rtout without the two bacteria groups: their slots of the outflow
// records and their columns of the reach output record stay 0. No command calls it.
void reachout(ModelState& s);
// What rtout and reachout share: the outflow records of the current route command, the reach
// output record of the day and its monthly sums; with_bacteria carries the outflow bacteria.
void reach_results(ModelState& s, bool with_bacteria);
// Overland spreading of the diverted share cmd_real_arg of the inflow over the subbasin's
// HRUs (runon water and surface-layer nutrients).
void rtover(ModelState& s);
// Hourly variable-storage and hourly Muskingum routing of the reach.
void rthourly(ModelState& s);
void rthmusk(ModelState& s);
// Hourly sediment routing through the reach.
void rthsed(ModelState& s);
// In-stream kinetics: daily, daily at a reach water temperature, hourly.
void watqual(ModelState& s);
void watqual2(ModelState& s);
void hhwatqual(ModelState& s);
// Hourly in-stream mixing without kinetics.
void hhnoqual(ModelState& s);
// Reach pesticide, daily and hourly.
void rtpest(ModelState& s);
void rthpest(ModelState& s);
// Reach bacteria.
void rtbact(ModelState& s);
// Reach withdrawals: irrigation diverted from the reach, and water use.
void irr_rch(ModelState& s);
void rchuse(ModelState& s);

}  // namespace vorn
