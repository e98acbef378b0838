#pragma once
// Values of file.cio, the output file set and the random streams that no starting-value routine
// covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct ConfigInput {};

}  // namespace vorn
