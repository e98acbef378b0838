#pragma once
// The watershed command line being run: its fields, copied from the command table before the
// line's routine is called (the routines read them instead of taking arguments), and the
// position of the HRU being simulated within its subbasin.
#include "state/arrays.hpp"

namespace vorn {

struct CommandState {
  // Command code of the line (0 to 16).
  integer cmd_code = 0;
  // Storage location the line writes; for a transfer line the source type.
  integer cmd_hyd_out = 0;
  // Integer arguments: subbasin, reach, reservoir, record or file number, or locations.
  integer cmd_arg1 = 0;
  integer cmd_arg2 = 0;
  integer cmd_arg3 = 0;
  integer cmd_arg4 = 0;
  // Real argument: fraction removed, aeration ratio or amount transferred.
  real cmd_real_arg = 0;
  // Position 1..sub_hru_count of current_hru within its subbasin.
  integer hru_pos_in_sub = 0;
};

// The name of each command code 0 to 16 as a command line of the watershed configuration file
// writes it in columns 1-10 ("add" for code 5, whose routine is addh); "code 13" and "code 15"
// for the codes that do nothing and have no name. Null outside 0-16.
inline const char* command_name(integer code) {
  static constexpr const char* kNames[17] = {
      "finish",    "subbasin", "route",    "routres", "transfer", "add",
      "rechour",   "recmon",   "recyear",  "save",    "recday",   "reccnst",
      "structure", "code 13",  "saveconc", "code 15", "autocal"};
  return code >= 0 && code <= 16 ? kNames[code] : nullptr;
}

}  // namespace vorn
