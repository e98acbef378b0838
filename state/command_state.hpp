#pragma once
// The current watershed command: its line of the command table as the command walk copies it,
// and the position of the current HRU within the subbasin of a subbasin command.
#include "state/arrays.hpp"

namespace vorn {

struct CommandState {
  integer cmd_code = 0;
  // Hydrograph storage location the command writes.
  integer cmd_hyd_out = 0;
  // Integer arguments (for a subbasin command cmd_arg1 is the subbasin number).
  integer cmd_arg1 = 0;
  integer cmd_arg2 = 0;
  integer cmd_arg3 = 0;
  integer cmd_arg4 = 0;
  real cmd_real_arg = 0;
  // Position 1..sub_hru_count of current_hru within its subbasin.
  integer hru_pos_in_sub = 0;
};

}  // namespace vorn
