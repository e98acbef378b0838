#pragma once
// Routing and water-use set-up state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct RoutingSetup {
  // The HRUs that irrigate from each reach and each reservoir, in HRU order, so that the
  // daily diversions need not scan every HRU: those of reach r are
  // rch_irr_hrus(rch_irr_first(r)) .. rch_irr_hrus(rch_irr_first(r + 1) - 1), and the same
  // for reservoirs. Built by irrigation_draws from the sources management gave the HRUs.
  Array1<integer> rch_irr_first;
  Array1<integer> rch_irr_hrus;
  Array1<integer> res_irr_first;
  Array1<integer> res_irr_hrus;
};

}  // namespace vorn
