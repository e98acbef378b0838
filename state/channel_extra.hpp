#pragma once
// Reach channel and stream water-quality input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct ChannelInput {
  // Day counter of the year and day loop. Before the simulation starts it carries the
  // element an input routine works on: the configuration reader puts a command's first
  // argument (subbasin, reach, reservoir or record-file number) here before it calls that
  // command's readers, and the input finishing sequence runs it over the HRU numbers. It
  // belongs to the time state of the simulation driver; it lives here until that exists.
  integer sim_day = 0;
};

}  // namespace vorn
