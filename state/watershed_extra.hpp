#pragma once
// Watershed configuration and record-file input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct WatershedInput {};

}  // namespace vorn
