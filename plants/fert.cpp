#include "plants/plants.hpp"

namespace vorn {

void fert(ModelState& s) {
  // The pointer moves on every call: the same-day loop of the subbasin day ends on it.
  ++s.hru_fert_index(s.current_hru);
}

}  // namespace vorn
