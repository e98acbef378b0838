#pragma once
// The daily walk over the watershed command table.
#include <array>

#include "state/model_state.hpp"

namespace vorn {

// Runs every line of the command table in file order, up to the first line of code 0: each
// line's fields go into the current-command values, its routine runs, and for the codes that
// route a hydrograph (2, 3, 5, 6, 7, 8, 10, 11) the location it wrote is added into that
// location's run sums. Codes 13, 15 and those outside 0-16 run nothing.
void command(ModelState& s);

// The routine of each command code 0 to 16; none (nullptr) for 0, 13 and 15.
using CommandRoutine = void (*)(ModelState&);
using CommandRoutines = std::array<CommandRoutine, 17>;
const CommandRoutines& command_routines();

// The walk of `command` with the routines given (tests see the dispatch through it).
void walk_commands(ModelState& s, const CommandRoutines& routines);

}  // namespace vorn
