#pragma once
// Management file and schedule input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct ManagementInput {};

}  // namespace vorn
