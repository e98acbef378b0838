#pragma once
// Heat-unit triggers of the management schedule. 300 marks a slot without a trigger: one
// scheduled by date only, or one that holds no operation (the slots after a year's last).
#include "state/arrays.hpp"

namespace vorn {

inline constexpr real kNoHeatUnitTrigger = 300.0f;

// True when the heat-unit fraction has passed the slot's trigger. A slot without a trigger
// never falls due by heat units, however large the fraction grows (a tiny potential heat
// units value or an extreme temperature can push it past 300).
inline bool heat_units_passed(real heat_units, real trigger) {
  return trigger != kNoHeatUnitTrigger && heat_units > trigger;
}

}  // namespace vorn
