#include "hydrology/hydrology.hpp"
#include "hydrology/residue_cover.hpp"

namespace vorn {

void albedo(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_snow_water(j) > 0.5f) {
    s.albedo_day = 0.8f;
    return;
  }
  s.albedo_day = s.hru_soil_albedo(j);
  if (s.hru_lai(j) > 0.0f) {
    // Soil cover index of the surface residue (kg/ha): plants of albedo 0.23 over the soil.
    const real cover = residue_bare_share(s, j);
    s.albedo_day = 0.23f * (1.0f - cover) + s.hru_soil_albedo(j) * cover;
  }
}

}  // namespace vorn
