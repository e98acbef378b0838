#pragma once
// A state whose counts and command table the calibration control files are checked against.
#include <memory>

#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

// A basin of 51 HRUs in three subbasins, two reaches, four soil layers, whose command table
// records observation points 3 and 1 (autocal commands, code 16) around a subbasin command.
inline std::unique_ptr<ModelState> calibration_state() {
  auto s = sized_state([](Dimensions& d) {
    d.max_hrus = 51;
    d.max_subbasins = 4;  // the sizing pass counts one more than the subbasin commands
    d.max_reaches = 2;
    d.max_soil_layers = 4;
    d.max_command_lines = 4;
  });
  s->cmd_tab_code(1) = 16;
  s->cmd_tab_arg1(1) = 3;
  s->cmd_tab_code(2) = 1;
  s->cmd_tab_arg1(2) = 2;
  s->cmd_tab_code(3) = 16;
  s->cmd_tab_arg1(3) = 1;
  s->cmd_tab_code(4) = 0;
  return s;
}

}  // namespace vorn::testing
