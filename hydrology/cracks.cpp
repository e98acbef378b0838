#include "hydrology/hydrology.hpp"

namespace vorn {

void crackvol(ModelState& s) {
  const integer j = s.current_hru;
  // Cracks open slowly (1 % of the gap a day) only while the profile is drier than 90 % of
  // field capacity; they close at once.
  const bool dry_profile = 0.9f * s.hru_soil_fc(j) > s.hru_soil_water(j);
  s.crack_volume = 0.0f;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l) {
    const real fc_water = s.sol_fc_water(l, j);
    real& cracks = s.sol_crack_vol(l, j);
    // Potential crack volume of the layer's water deficit, mm. A layer that holds no water at
    // field capacity has nothing to shrink from.
    const real potential =
        fc_water > 0.0f ? s.sol_crack_max(l, j) * (fc_water - s.sol_water(l, j)) / fc_water : 0.0f;
    const real lag = dry_profile && potential > cracks ? 0.99f : 0.0f;
    cracks = lag * cracks + (1.0f - lag) * potential;
    if (cracks < 0.0f) cracks = 0.0f;
    s.crack_volume += cracks;
  }
}

void crackflow(ModelState& s) {
  const integer j = s.current_hru;
  // Runoff first fills the cracks; percolation routes that water down.
  if (s.hru_surq(j) > s.crack_volume)
    s.hru_surq(j) -= s.crack_volume;
  else
    s.hru_surq(j) = 0.0f;

  // With hourly routing the hours give up their runoff from the first hour on.
  if (s.rain_runoff_route_opt == 3) {
    real room = s.crack_volume;
    for (integer h = 1; h <= 24; ++h) {
      if (s.surq_hourly(h) > room) {
        s.surq_hourly(h) -= room;
        room = 0.0f;
      } else {
        room -= s.surq_hourly(h);
        s.surq_hourly(h) = 0.0f;
      }
    }
  }
}

}  // namespace vorn
