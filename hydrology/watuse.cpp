// Consumptive water use of the HRU current_hru, taken from its pond and its aquifers; the
// water leaves the model.
#include "hydrology/hydrology.hpp"

namespace vorn {

void watuse(ModelState& s) {
  const integer j = s.current_hru;
  const integer month = s.current_month;
  // Withdrawals are given in 10^4 m3 a day.
  s.pnd_volume(j) -= s.hru_wuse_pond(month, j) * 10000.0f;
  if (s.pnd_volume(j) < 0.0f) s.pnd_volume(j) = 0.0f;

  const real m3_per_mm = 10.0f * s.hru_area_ha(j);
  s.hru_shallow_aq(j) -= s.hru_wuse_shallow(month, j) * 10000.0f / m3_per_mm;
  if (s.hru_shallow_aq(j) < 0.0f) s.hru_shallow_aq(j) = 0.0f;
  s.hru_deep_aq(j) -= s.hru_wuse_deep(month, j) * 10000.0f / m3_per_mm;
  if (s.hru_deep_aq(j) < 0.0f) s.hru_deep_aq(j) = 0.0f;
}

}  // namespace vorn
