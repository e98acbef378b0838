#include "plants/plants.hpp"

namespace vorn {

void apply(ModelState& s) {
  // The pointer moves on every call: the same-day loop of the subbasin day ends on it.
  ++s.hru_pest_index(s.current_hru);
}

}  // namespace vorn
