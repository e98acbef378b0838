#pragma once
// Where the run is, as plain numbers, for the message of a trapped floating-point error: the
// loops only store them (no formatting in the day loop), the trap handler formats them. The
// year and day are the time state's, the pass is current_run, the HRU current_hru.
#include "state/arrays.hpp"

namespace vorn {

// What the run is doing.
enum class RunPhase : integer {
  startup,         // reading and checking the input, writing the input summaries
  pass_start,      // the set-up of a pass before its first year
  year_start,      // the year's resets and headings
  day_weather,     // the day's resets and the weather of every HRU
  commands,        // the walk over the command table: run_command says which line
  day_output,      // the day's output and the month's end
  year_end,        // the year's end of every HRU
  pass_end,        // the balances and summaries after the last simulated day
  between_passes,  // the restore of the starting state for the next pass
  method,          // the calibration or analysis method, between its simulations
};

struct RunPlace {
  RunPhase run_phase = RunPhase::startup;
  // Line of the command table being run (1 for the first), while run_phase is commands.
  integer run_command = 0;
  // Hour (1-24) of the hourly routing, or step (1 to steps_per_day) of the sub-daily rainfall,
  // being run; 0 outside those loops.
  integer run_hour = 0;
  integer run_step = 0;
  // The subbasin whose weather is being made (day_weather) or the HRU whose year is being
  // ended (year_end); set to 0 with the phase, so that it is 0 until the loop takes its first
  // unit (the day's measured records are read before). Read in those two phases only.
  integer phase_unit = 0;
  // The simulation of a calibration or analysis method being run (its console's "simulation"
  // number); 0 in the normal run.
  integer method_simulation = 0;
};

}  // namespace vorn
