#pragma once
// The lines of the calibration control files, one entry at a time, with the checks that keep
// an entry from reaching outside the state: shared by every reader of "changepar.dat",
// "objmet.dat" and "responsmet.dat", whatever it echoes and however many entries it takes.
#include <vector>

#include "calibration/control.hpp"
#include "platform/files.hpp"
#include "state/model_state.hpp"

namespace vorn {

// Reads the next parameter line of f into e, with what belongs to it: its unit list (unit
// count 1 to 2000: the numbers in 50I5, 50 to a line) or the one line a negative unit count
// passes over. The line is "(2F10.5,3I5,A10)", read with its 10-character name in columns
// 36-45 when with_name, without it (2F10.5,3I5) otherwise. Sets the entry's file and line to
// those of the parameter line. False at the end of the file before the parameter line. Stops
// the run, naming the file, line and columns, on a field that is no number, a unit list cut
// short by the end of the file, a listed unit that is no unit of its code's kind (1 to the
// HRUs, reaches, subbasins, crops or pesticides the state holds), or a layer code (100 and
// above, given with a unit count above 0) whose layer is beyond the layer arrays.
bool read_parameter_entry(const ModelState& s, InputFile& f, bool with_name, ParameterEntry& e);

// Reads objective lines (4I3,F8.3) from f, from where it stands: at most `limit`, to the end
// of the file or a line whose variable code is below 1 (a blank line; not an entry). A weight
// of 0 or less becomes 1.0. Stops the run, naming the file, line and columns, on a field that
// is no number, a variable code above the point-file columns (22), or a point that no autocal
// command (code 16) of the watershed configuration records.
std::vector<ObjectiveEntry> read_objective_entries(const ModelState& s, InputFile& f,
                                                   integer limit);

// The same for response lines; the threshold is kept as read.
std::vector<ResponseEntry> read_response_entries(const ModelState& s, InputFile& f, integer limit);

}  // namespace vorn
