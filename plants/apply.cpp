#include "plants/ground_cover.hpp"

namespace vorn {

// The HRU's next scheduled pesticide operation.
void apply(ModelState& s) {
  const integer j = s.current_hru;
  const integer y = s.hru_rot_year(j);
  const integer k = s.hru_pest_index(j);
  spray_pesticide(s, j, s.sched_pest_id(y, k, j), s.sched_pest_amount(y, k, j));
  // The pointer moves on every call: the same-day loop of the subbasin day ends on it.
  ++s.hru_pest_index(j);
}

}  // namespace vorn
