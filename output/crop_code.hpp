#pragma once
// The 4-character plant code that the HRU and impoundment lines and the input summary print.
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

// Printed for a plant number with no entry in the plant table (0: no plant in the slot).
inline constexpr std::string_view kNoCropCode = "NOCR";

// crop_name of plant number `plant`, or "NOCR" when the number lies outside the table.
std::string_view crop_code(const ModelState& s, integer plant);

// The code of the plant in the current crop slot of HRU j (its rotation year and crop index
// in the management schedule), "NOCR" when the slot holds no plant or lies outside the
// schedule.
std::string_view hru_crop_code(const ModelState& s, integer j);

}  // namespace vorn
