#pragma once
// Soil set-up state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct SoilSetup {};

}  // namespace vorn
