#pragma once
// Reach channel and stream water-quality input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct ChannelInput {};

}  // namespace vorn
