#include "plants/plants.hpp"

namespace vorn {

// The plant and management step of the current HRU-day: base-zero heat units, surface cover,
// the day's scheduled operations, then water uptake and growth of a plant that grows after them.
void crpmd(ModelState& s) {
  const integer j = s.current_hru;
  const integer sub = s.hru_subbasin(j);

  // Base-zero heat units schedule the operations of an HRU without a growing plant.
  if (s.hru_tmean(j) > 0.0f && s.sub_heat_units_annual(sub) > 0.01f)
    s.hru_base_hu_frac(j) += s.hru_tmean(j) / s.sub_heat_units_annual(sub);

  // Surface cover, kg/ha: most of the standing plant and the residue of the surface layer.
  const real cover = 0.8f * s.hru_biomass(j) + s.sol_residue(1, j);
  s.hru_surface_residue(j) = cover > 0.0f ? cover : 0.0f;

  if (s.hru_rotation_years(j) >= 1) operatn(s);
  // A plant planted today takes up water and grows today; one killed today does not.
  if (s.hru_plant_growing(j) == 1) swu(s);
  if (s.hru_plant_growing(j) == 1) grow(s);
}

}  // namespace vorn
