// Consumptive water use of the HRU current_hru, taken from its pond and its aquifers; the
// water leaves the model.
#include "hydrology/hydrology.hpp"

#include <cfloat>

namespace vorn {

// What a store keeps after a withdrawal of `withdrawal` 10^4 m3, the store counted in units of
// m3_per_unit m3; never below 0. A withdrawal too large for single precision in the store's
// units is beyond any water there and takes all of it.
real after_withdrawal(real store, real withdrawal, real m3_per_unit) {
  // Most stores see no withdrawal in most months: the zero (of its sign) is taken as it is,
  // without the conversion's multiply and divide, which would give it back unchanged.
  if (withdrawal == 0.0f && m3_per_unit > 0.0f) {
    store -= withdrawal;
    return store < 0.0f ? 0.0f : store;
  }
  if (!(withdrawal <= FLT_MAX / 10000.0f)) return 0.0f;
  const real m3 = withdrawal * 10000.0f;
  if (m3_per_unit < 1.0f && !(m3 <= FLT_MAX * m3_per_unit)) return 0.0f;
  store -= m3 / m3_per_unit;
  return store < 0.0f ? 0.0f : store;
}

void watuse(ModelState& s) {
  const integer j = s.current_hru;
  const integer month = s.current_month;
  // Withdrawals are given in 10^4 m3 a day.
  s.pnd_volume(j) = after_withdrawal(s.pnd_volume(j), s.hru_wuse_pond(month, j), 1.0f);

  const real m3_per_mm = 10.0f * s.hru_area_ha(j);
  s.hru_shallow_aq(j) =
      after_withdrawal(s.hru_shallow_aq(j), s.hru_wuse_shallow(month, j), m3_per_mm);
  s.hru_deep_aq(j) = after_withdrawal(s.hru_deep_aq(j), s.hru_wuse_deep(month, j), m3_per_mm);
}

}  // namespace vorn
