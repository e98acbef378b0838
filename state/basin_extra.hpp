#pragma once
// Basin-wide input (basin, water-quality, forecast and deposition files) that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct BasinInput {};

}  // namespace vorn
