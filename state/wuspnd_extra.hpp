#pragma once
// Water-use and pond/wetland input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct WaterUsePondInput {};

}  // namespace vorn
