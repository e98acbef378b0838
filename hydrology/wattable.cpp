// Water-table depth of the HRU current_hru from the last 30 days' water balance.
#include <cmath>

#include "hydrology/hydrology.hpp"

namespace vorn {

void wattable(ModelState& s) {
  const integer j = s.current_hru;
  const integer slot = s.day30_slot;
  // Target depths, m: the surface on a wet month, 2.5 m on a dry one.
  s.hru_wtab_min_depth(j) = 0.0f;
  s.hru_wtab_max_depth(j) = 2.5f;

  // Rain reaching the soil less runoff and potential evapotranspiration, mm.
  s.hru_wtab_net_30d(slot, j) = s.precip_day - s.runoff_to_channel - s.pet_day;
  s.hru_wtab_pet_30d(slot, j) = s.pet_day;

  real net = 0.0f;
  real pet = 0.0f;
  for (integer k = 1; k <= 30; ++k) {
    net += s.hru_wtab_net_30d(k, j);
    pet += s.hru_wtab_pet_30d(k, j);
  }
  const real ratio = pet > 0.0001f ? net / pet : 0.0f;
  const real step = std::fabs(ratio) < 0.1f ? std::fabs(ratio) : 0.1f;
  const real target = ratio > 0.0f ? s.hru_wtab_min_depth(j) : s.hru_wtab_max_depth(j);

  real& depth = s.hru_wtab_depth(j);
  if (depth < 1e-6f) depth = 0.0f;
  depth = depth - (depth - target) * step;
}

}  // namespace vorn
