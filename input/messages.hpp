#pragma once
// Messages of the input phase that go to input.std (unit 1) as well as the console's
// error stream: warnings about optional input and skipped records.
#include <string_view>

#include "state/model_state.hpp"

namespace vorn {

inline constexpr UnitId kInputStdUnit = 1;

// Writes one warning line to input.std; before input.std is open (during the sizing
// pass) the error stream gets it instead: a warning must never create a stray "fort.1".
void input_warning(ModelState& s, std::string_view text);

}  // namespace vorn
