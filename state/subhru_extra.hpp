#pragma once
// Subbasin and HRU input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"
#include "state/origins.hpp"

namespace vorn {

struct SubbasinHruInput {
  // Where the values the set-ups check were read, for their messages.
  InputOrigins origins;
  // By HRU, values as their files give them where the readers keep another form, so that a
  // changed parameter acts on the file's value: the nitrate half-life of the shallow aquifer
  // (days; the groundwater reader keeps its daily retention) and the moist soil albedo (the
  // soil reader keeps at least 0.1). Sized by the readers when first used.
  Array1<real> hru_gw_no3_half_life{"hru_gw_no3_half_life"};
  Array1<real> hru_soil_albedo_read{"hru_soil_albedo_read"};
};

}  // namespace vorn
