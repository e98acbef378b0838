#pragma once
// Values of the HRU-day's land hydrology kept per HRU beside what they come from.
#include <limits>

#include "state/arrays.hpp"
#include "state/soil_setup_extra.hpp"

namespace vorn {

// One HRU's water-use withdrawals of the month `month` (10^4 m3 a day), selected from the
// month tables (month, HRU): in the tables the HRU's three values lie on three cache lines
// apart from the next HRU's, here on a quarter of one. The tables are filled at start-up
// (the water-use reader and its subbasin shares) and not written while the days run, so a
// selection holds until the month moves; month 0 is none yet.
struct KeptWaterUse {
  integer month = 0;
  real pond = 0.0f;
  real shallow = 0.0f;
  real deep = 0.0f;
};

// base^exponent kept with the base and exponent it was computed from (compared bit for bit);
// the keys start as NaN, whose bits no computed volume takes.
struct KeptPower {
  real base = std::numeric_limits<real>::quiet_NaN();
  real exponent = std::numeric_limits<real>::quiet_NaN();
  real value = 0.0f;
};

struct HydroKept {
  // By HRU (sized by allocate_parms; a state without them computes every value each day):
  // the month's water-use withdrawals; the power of the pond's and the wetland's volume in
  // their surface-area laws (an empty or spilling impoundment starts days on the same volume).
  Array1<KeptWaterUse> hru_wuse_kept{"hru_wuse_kept"};
  Array1<KeptPower> pnd_area_pow{"pnd_area_pow"};
  Array1<KeptPower> wet_area_pow{"wet_area_pow"};
  // By layer and HRU: exp(-24 h / percolation travel time) of the layer, keyed by the travel
  // time; by HRU: the bottom layer's exp(8.833 - 2.598 gap) of the percolation towards the
  // impervious layer, keyed by the gap (m).
  Array2<KeptSoilTerm> sol_perc_exp{"sol_perc_exp"};
  Array1<KeptSoilTerm> hru_perc_gap_exp{"hru_perc_gap_exp"};
};

}  // namespace vorn
