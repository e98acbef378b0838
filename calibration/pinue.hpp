#pragma once
// Input-uncertainty runs: the control file "pinue.in" and the driver that runs the model in
// pairs of opposite perturbations. No method reaches the reader and the driver; the input
// readers call the draw of one perturbation factor (input/pinuesamp.hpp) when cal_method is 9.
#include <functional>
#include <span>

#include "calibration/control.hpp"
#include "input/method_files.hpp"
#include "input/pinuesamp.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Input kinds of the draw-mode table: precipitation, temperature, solar radiation, humidity,
// fertiliser, pesticide, constant loads.
inline constexpr integer kPerturbedInputKinds = 7;
// Values of a constant-load record, which the constant-load perturbations are indexed by.
inline constexpr integer kConstantLoadValues = 18;

// Reads "pinue.in", open on kPinueControlUnit at its start, and closes it: the driver option
// (1 a pair of runs with the current parameters, 2 one run per set of "goodpar.out"), the
// random seed, then for each input kind 1 to 7 its draw mode into s.cal_pert_mode and its
// records "(2F10.3,2I5)" (term 1, term 2, unit, and for kind 7 the value 1..18) into its
// perturbation table; unit 0 sets every HRU or every constant-load input. The end of the file
// or an unreadable value at a block's mode, count or records ends the reading quietly; the
// end of the file at a line passed over (the headings, the two lines between two blocks)
// stops the run, as it does at the option and the seed. The perturbation arrays
// must be allocated. An option other than 1 or 2, a unit below 0 or above max_hrus
// (max_reccnst_inputs for kind 7), or a value number outside 1..18 stops the run naming the
// line.
void pinuein(ModelState& s, integer& option, integer& random_seed);

// One model run of the driver: set applied through entries, run number `run`, no end-of-run
// output.
using PinueModelRun = std::function<void(ModelState& s, std::span<const double> set,
                                         std::span<const ParameterEntry> entries, integer run)>;

// The input-uncertainty driver: reads "pinue.in", runs the model (option 1: runs 1 and 2, the
// second with the opposite sign of every mode-1 draw of the first; option 2: one run per set
// of "goodpar.out", modes 1 and 2 swapped after each), scores each run into "pinueobjf.out"
// and "pinuerespons.out" and writes the per-date minima and maxima over the runs to
// "minval.out" and "maxval.out" (nothing there without an objective). Allocates the
// perturbation arrays when the run has not.
void pinue(ModelState& s);
// The same with the model run given (tests replace the model by their own draws).
void pinue(ModelState& s, const PinueModelRun& model_run);

}  // namespace vorn
