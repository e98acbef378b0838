#pragma once
#include <cstdio>
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// The input side of a run: the sizing pass, allocation, the run date, every reader and the
// derived parameters. Fatal errors leave as FatalError.
void read_input(ModelState& s);
// The same with the sizing pass's counts raised by widen_counts before the allocation (null:
// as they are), for a state with room beyond what the input files need.
void read_input(ModelState& s, void (*widen_counts)(Dimensions&));

// Resets the state and rewinds the measured input between two passes, so that the next pass
// starts from the state that stood before the first (from the snapshot, the readers' rewinds
// and the derived values recomputed).
void rewind_init(ModelState& s);

// The single entry of the calibration, batch and analysis methods, after the normal run:
// opens the three control files (a missing one is created empty), counts their entries into
// cal_param_count, cal_objective_count and cal_response_count, rewinds them and runs the
// method cal_method selects (1 to 6, 8 and 9). Any other number (7, 10 and above) starts no
// method: the run was a plain simulation, which the console says, and ends after the counting.
void automet(ModelState& s);

// The first half of automet: the three control files opened (a missing one created empty),
// counted and rewound. A line that does not read as its layout, or a unit list cut off by the
// end of changepar.dat, stops the run naming the line.
void open_method_controls_counted(ModelState& s);
// Whether file.cio's method code starts a method (1 to 6, 8, 9).
bool method_has_driver(integer method);
// The console line of a method code that starts no method: the run is a plain simulation.
void say_plain_simulation(integer method);

// Before the normal run, with the output files held: everything the method that cal_method
// selects will read is read and checked as the method reads it (the control files with their
// unit lists, the method's own controls, the parameter sets of methods 4 and 5, the observed
// files and an observation of each scored objective function on a simulated date, the stored
// runs of methods 6 and 9, the parameter ranges), so that a stop on any of
// them comes before any file of the folder has changed. The method's report of that reading
// is dropped and every unit of the methods closed again; the console stays silent.
void check_method_start(ModelState& s);

// The whole run after the process set-up: banner, sizing, allocation, input, passes,
// shutdown and the calibration method. Fatal errors leave as FatalError.
void vorn_main(ModelState& s);

// Runs body (vorn_main for the program) on s and returns the process exit status: 0 when
// it ends normally and every file closes; otherwise, after every output file has been
// written out as far as it goes, one line naming the failure goes to err and the status
// is 1 for an input or file error, 2 for an exhausted memory or an internal error.
// Floating-point underflows that occurred are reported on err at every end.
int run_guarded(ModelState& s, void (*body)(ModelState&), std::FILE* err);

// The message of a floating-point error trapped while s runs: "vorn2003: <error>", where the
// run was (the start-up with the input file read last; or the pass, the year and day, the hour
// or step of the sub-daily loops, and the command being run with its unit and its line of the
// configuration file; or the phase of the day, year or pass), then "; the run is stopped".
// Async-signal-safe: it allocates nothing and writes with write(2) only.
void write_trap_report(const ModelState& s, std::string_view error);
// Has a trapped floating-point error report through write_trap_report on s, which must live
// as long as the traps are on.
void report_traps_of(const ModelState& s);

// Console texts of the run.
inline constexpr std::string_view kBanner =
    "               VORN2005               \n"
    "      Vorn Catchment Process Model    \n"
    "              UNIX Version            \n"
    " Program reading from file.cio . . . executing\n"
    "\n";
inline constexpr std::string_view kClosing = "\n Execution successfully completed \n";

}  // namespace vorn
