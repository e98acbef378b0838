#pragma once
// The daily command walk as the model runs it, with every HRU-day of the subbasin commands
// handed to an observer: whole-run tests check their balances through it.
#include "sim/command.hpp"
#include "sim/subbasin.hpp"
#include "state/model_state.hpp"

namespace vorn::testing {

// The subbasin command as the model runs it, each HRU-day observed.
template <const HruDayObserver& Observer>
void subbasin_observed(ModelState& s) {
  subbasin(s, &Observer);
}

// The day's command walk with the subbasin command observed; every other code as the model's.
template <const HruDayObserver& Observer>
void commands_observed(ModelState& s) {
  static const CommandRoutines routines = [] {
    CommandRoutines r = command_routines();
    r[1] = subbasin_observed<Observer>;
    return r;
  }();
  walk_commands(s, routines);
}

}  // namespace vorn::testing
