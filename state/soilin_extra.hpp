#pragma once
// Soil and soil-chemistry input state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

struct SoilInput {
  // The HRU that the HRU readers (general, soil chemistry, management, soil, groundwater)
  // work on: the subbasin reader sets it before it calls them, and the pond and water-use
  // readers while they copy subbasin values to the subbasin's HRUs. It is run-control state
  // of the whole input phase; it lives here until a run-control group holds it.
  integer current_hru = 0;
};

}  // namespace vorn
