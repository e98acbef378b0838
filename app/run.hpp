#pragma once
#include "state/model_state.hpp"

namespace vorn {

// The whole run after the process set-up: banner, sizing, allocation, input, passes,
// shutdown and the calibration method. Fatal errors leave as FatalError.
void vorn_main(ModelState& s);

// Console texts of the run.
inline constexpr std::string_view kBanner =
    "               VORN2005               \n"
    "      Vorn Catchment Process Model    \n"
    "              UNIX Version            \n"
    " Program reading from file.cio . . . executing\n"
    "\n";
inline constexpr std::string_view kClosing = "\n Execution successfully completed \n";

}  // namespace vorn
