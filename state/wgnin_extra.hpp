#pragma once
// Weather-generator input state that no starting-value routine covers.
#include <vector>

#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

// The normal deviates of readwgn's rain-amount correction (12 months of 1000 draws) from
// the stream seed they were drawn from: the subbasins' streams start from the same seed
// unless cycled, so one draw serves them all.
struct WgnCorrectionDraws {
  integer seed = 0;  // the stream's seed before its first draw
  std::vector<real> deviates;
};

struct WeatherGeneratorInput {
  WgnCorrectionDraws wgn_correction_draws;
};

}  // namespace vorn
