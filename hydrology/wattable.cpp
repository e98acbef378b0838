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

  // Each ring summed from slot 1 on, the ring's order, one ring after the other, in unrolled
  // loops: every HRU-day runs them, and the counting cost as much as the sums (unrolled
  // whole, or both rings in one loop, the compiler loads ahead and spills).
  const real* const net_ring = &s.hru_wtab_net_30d(1, j);
  const real* const pet_ring = &s.hru_wtab_pet_30d(1, j);
  real net = 0.0f;
#pragma GCC unroll 5
  for (integer k = 0; k < 30; ++k) net += net_ring[k];
  real pet = 0.0f;
#pragma GCC unroll 5
  for (integer k = 0; k < 30; ++k) pet += pet_ring[k];
  const real ratio = pet > 0.0001f ? net / pet : 0.0f;
  const real step = std::fabs(ratio) < 0.1f ? std::fabs(ratio) : 0.1f;
  // The two targets as just set: no reload of what was stored above.
  const real target = ratio > 0.0f ? 0.0f : 2.5f;

  real& depth = s.hru_wtab_depth(j);
  if (depth < 1e-6f) depth = 0.0f;
  depth = depth - (depth - target) * step;
}

}  // namespace vorn
