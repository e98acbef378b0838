#pragma once
// Soil and soil-chemistry input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct SoilInput {};

}  // namespace vorn
