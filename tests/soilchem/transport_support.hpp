#pragma once
// One HRU with a soil column of a chosen number of layers, for the routines that move
// nutrients with water and sediment: every pool and flux 0, the HRU the whole basin, the
// first year after the skipped ones.
#include <memory>

#include "state/model_state.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing::transport {

inline constexpr integer kHru = 1;
inline constexpr integer kSub = 1;

inline std::unique_ptr<ModelState> column(integer layers) {
  auto s = sized_state([layers](Dimensions& d) { d.max_soil_layers = layers + 2; });
  s->current_hru = kHru;
  s->cmd_arg1 = kSub;
  s->hru_subbasin(kHru) = kSub;
  s->hru_layer_count(kHru) = layers;
  s->hru_area_frac(kHru) = 1.0f;
  s->hru_area_ha(kHru) = 100.0f;
  s->hru_area_km2(kHru) = 1.0f;
  s->skip_years = 0;
  s->year_index = 1;
  // A surface layer of 10 mm at 1.3 Mg/m3: 130 t/ha of soil.
  s->sol_depth(1, kHru) = 10.0f;
  s->sol_bulk_density(1, kHru) = 1.3f;
  s->sol_mass(1, kHru) = 130000.0f;
  return s;
}

}  // namespace vorn::testing::transport
