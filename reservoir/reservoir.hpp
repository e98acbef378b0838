#pragma once
// Reservoirs and the hydrograph commands. Each reads the current command (cmd_code,
// cmd_hyd_out, cmd_arg1 to cmd_arg4, cmd_real_arg).
#include "state/model_state.hpp"

namespace vorn {

// Code 3: reservoir cmd_arg1 fed by location cmd_arg2, outflow into cmd_hyd_out.
void routres(ModelState& s);
// Code 4: moves water from a reach or reservoir to another; writes no location.
void transfer(ModelState& s);
// Code 5: location cmd_hyd_out = cmd_arg1 + cmd_arg2.
void addh(ModelState& s);
// Code 6: the day's 24 hourly records of record file cmd_arg1 into cmd_hyd_out.
void rechour(ModelState& s);
// Code 7: the daily loads of monthly record cmd_arg1 for the current month.
void recmon(ModelState& s);
// Code 8: the daily loads of yearly record cmd_arg1 for the current year.
void recyear(ModelState& s);
// Code 9: writes location cmd_hyd_out to save file cmd_arg1.
void save(ModelState& s);
// Code 10: the day's record of daily record file cmd_arg1 into cmd_hyd_out.
void recday(ModelState& s);
// Code 11: the constant daily loads of record cmd_arg1 into cmd_hyd_out.
void reccnst(ModelState& s);
// Code 12: copies location cmd_arg1 into cmd_hyd_out, aerated by the ratio cmd_real_arg.
void structure(ModelState& s);
// Code 14: writes the concentrations of location cmd_hyd_out to file cmd_arg1.
void saveconc(ModelState& s);
// Code 16: records location cmd_hyd_out in the simulated series of observation point cmd_arg1,
// which the calibration methods score.
void autocal(ModelState& s);

}  // namespace vorn
