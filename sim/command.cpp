// command: one day's walk over the watershed command table.
#include "sim/command.hpp"

#include "reservoir/reservoir.hpp"
#include "routing/routing.hpp"
#include "sim/subbasin.hpp"
#include "state/run_place_store.hpp"

namespace vorn {
namespace {

constexpr integer kCodes = 17;

constexpr CommandRoutines kRoutines = {
    nullptr,    // 0: end of the day's list
    subbasin,   // 1
    route,      // 2
    routres,    // 3
    transfer,   // 4
    addh,       // 5
    rechour,    // 6
    recmon,     // 7
    recyear,    // 8
    save,       // 9
    recday,     // 10
    reccnst,    // 11
    structure,  // 12
    nullptr,    // 13: nothing
    saveconc,   // 14
    nullptr,    // 15: nothing
    autocal,    // 16
};

// The codes whose output location counts into the run sums: those that write a routed
// hydrograph. The subbasin adds its own record; a structure only re-aerates a copy.
constexpr std::array<bool, kCodes> kAddsRunSums = {false, false, true,  true,  false, true,
                                                   true,  true,  true,  false, true,  true,
                                                   false, false, false, false, false};

}  // namespace

const CommandRoutines& command_routines() { return kRoutines; }

void command(ModelState& s) { walk_commands(s, kRoutines); }

void walk_commands(ModelState& s, const CommandRoutines& routines) {
  const integer lines = s.command_table_size();
  place_store(s.run_phase, RunPhase::commands);
  for (integer i = 1; i <= lines; ++i) {
    s.run_hour = s.run_step = 0;
    s.cmd_code = s.cmd_hyd_out = 0;
    s.cmd_arg1 = s.cmd_arg2 = s.cmd_arg3 = s.cmd_arg4 = 0;
    s.cmd_real_arg = 0.0f;
    s.cmd_code = s.cmd_tab_code(i);
    s.cmd_hyd_out = s.cmd_tab_hyd_out(i);
    s.cmd_arg1 = s.cmd_tab_arg1(i);
    s.cmd_arg2 = s.cmd_tab_arg2(i);
    s.cmd_arg3 = s.cmd_tab_arg3(i);
    s.cmd_real_arg = s.cmd_tab_real_arg(i);
    s.cmd_arg4 = s.cmd_tab_arg4(i);
    // Where a trapped floating-point error happens: the line and its fields, only stored here.
    place_store(s.run_command, i);

    const integer code = s.cmd_code;
    if (code == 0) return;
    if (code < 0 || code >= kCodes) continue;
    const CommandRoutine routine = routines[static_cast<std::size_t>(code)];
    if (routine == nullptr) continue;
    routine(s);

    if (kAddsRunSums[static_cast<std::size_t>(code)]) {
      // Water (m3), sediment (t), organic N and P, nitrate, soluble P (kg), then soluble
      // pesticide (mg).
      const integer at = s.cmd_hyd_out;
      for (integer slot = 2; slot <= 7; ++slot) s.hyd_run_sums(slot - 1, at) += s.hyd_day(slot, at);
      s.hyd_run_sums(7, at) += s.hyd_day(11, at);
    }
  }
}

}  // namespace vorn
