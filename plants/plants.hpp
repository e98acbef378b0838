#pragma once
// Plant growth and land management.
#include "state/model_state.hpp"

namespace vorn {

// Mixes the soil of HRU j with the mixing efficiency (fraction) down to at most 300 mm;
// with an efficiency of 1e-6 or less, as the HRU's next scheduled tillage mixes it.
void tillmix(ModelState& s, integer j, real efficiency);

}  // namespace vorn
