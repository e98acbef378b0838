#pragma once
// Subbasin and HRU input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct SubbasinHruInput {};

}  // namespace vorn
