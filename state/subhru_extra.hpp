#pragma once
// Subbasin and HRU input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/origins.hpp"

namespace vorn {

struct SubbasinHruInput {
  // Where the values the set-ups check were read, for their messages.
  InputOrigins origins;
};

}  // namespace vorn
