#pragma once
// Watershed configuration and record-file input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct WatershedInput {
  // Day of the year (1-366) and its month (1-12): time state of the year and day loop,
  // here until that exists. The configuration reader sets both to the first simulated day
  // when a save file's heading carries that date.
  integer day_of_year = 0;
  integer current_month = 0;
};

}  // namespace vorn
