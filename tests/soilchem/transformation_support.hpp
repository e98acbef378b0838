#pragma once
// One soil column (HRU 1 of a basin of one, half of the watershed area) for the tests
// of the soil transformations and the soil temperature: three layers ending at 10, 300 and
// 1000 mm, the basin's default rates, a schedule whose current crop slot holds plant 1, the
// second simulated year after one skipped year; plus the layer's pools as one value and the N
// and P of the whole column for balances.
#include <memory>

#include "soilchem/soilchem.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn::testing {

inline constexpr integer kColumn = 1;
inline constexpr real kColumnAreaFrac = 0.5f;

inline std::unique_ptr<ModelState> soil_column(integer max_layers = 5) {
  auto s = sized_state([max_layers](Dimensions& d) {
    d.max_soil_layers = max_layers;
    d.max_crop_db = 2;
  });
  const integer j = kColumn;
  s->current_hru = j;
  s->year_index = 2;
  s->skip_years = 1;
  s->hru_area_frac(j) = kColumnAreaFrac;
  s->hru_subbasin(j) = 1;
  s->hru_layer_count(j) = 3;
  s->sol_depth(1, j) = 10.0f;
  s->sol_depth(2, j) = 300.0f;
  s->sol_depth(3, j) = 1000.0f;
  s->bsn_active_n_frac = 0.02f;
  s->bsn_humus_min_rate = 0.0003f;
  s->bsn_denit_rate_coef = 1.4f;
  s->bsn_denit_sw_threshold = 1.1f;
  s->bsn_residue_decomp_coef = 0.05f;
  s->bsn_p_avail_index = 0.4f;
  s->hru_rotation_years(j) = 1;
  s->hru_rot_year(j) = 1;
  s->hru_crop_index(j) = 1;
  s->sched_plant_code(1, 1, j) = 1;
  s->crop_residue_decomp(1) = 0.05f;
  return s;
}

// The nutrient pools of one layer, kg/ha (residue kg/ha of dry mass).
struct LayerPools {
  real no3 = 0.0f, nh4 = 0.0f, orgn_active = 0.0f, orgn_stable = 0.0f, orgn_fresh = 0.0f;
  real orgp = 0.0f, orgp_fresh = 0.0f, solp = 0.0f, minp_active = 0.0f, minp_stable = 0.0f;
  real residue = 0.0f;
};

inline void set_pools(ModelState& s, integer layer, const LayerPools& p, integer j = kColumn) {
  s.sol_no3(layer, j) = p.no3;
  s.sol_nh4(layer, j) = p.nh4;
  s.sol_orgn_active(layer, j) = p.orgn_active;
  s.sol_orgn_stable(layer, j) = p.orgn_stable;
  s.sol_orgn_fresh(layer, j) = p.orgn_fresh;
  s.sol_orgp(layer, j) = p.orgp;
  s.sol_orgp_fresh(layer, j) = p.orgp_fresh;
  s.sol_solp(layer, j) = p.solp;
  s.sol_minp_active(layer, j) = p.minp_active;
  s.sol_minp_stable(layer, j) = p.minp_stable;
  s.sol_residue(layer, j) = p.residue;
}

inline LayerPools pools(const ModelState& s, integer layer, integer j = kColumn) {
  LayerPools p;
  p.no3 = s.sol_no3(layer, j);
  p.nh4 = s.sol_nh4(layer, j);
  p.orgn_active = s.sol_orgn_active(layer, j);
  p.orgn_stable = s.sol_orgn_stable(layer, j);
  p.orgn_fresh = s.sol_orgn_fresh(layer, j);
  p.orgp = s.sol_orgp(layer, j);
  p.orgp_fresh = s.sol_orgp_fresh(layer, j);
  p.solp = s.sol_solp(layer, j);
  p.minp_active = s.sol_minp_active(layer, j);
  p.minp_stable = s.sol_minp_stable(layer, j);
  p.residue = s.sol_residue(layer, j);
  return p;
}

inline bool operator==(const LayerPools& a, const LayerPools& b) {
  return a.no3 == b.no3 && a.nh4 == b.nh4 && a.orgn_active == b.orgn_active &&
         a.orgn_stable == b.orgn_stable && a.orgn_fresh == b.orgn_fresh && a.orgp == b.orgp &&
         a.orgp_fresh == b.orgp_fresh && a.solp == b.solp && a.minp_active == b.minp_active &&
         a.minp_stable == b.minp_stable && a.residue == b.residue;
}

// Temperature (deg C), water above wilting point and at field capacity (mm) of a layer.
inline void set_climate(ModelState& s, integer layer, real temp_c, real water_mm, real fc_mm,
                        integer j = kColumn) {
  s.sol_temp(layer, j) = temp_c;
  s.sol_water(layer, j) = water_mm;
  s.sol_fc_water(layer, j) = fc_mm;
}

// Nitrogen and phosphorus of the column's layers in every pool, kg/ha.
inline double column_n(const ModelState& s, integer j = kColumn) {
  double n = 0.0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l)
    n += static_cast<double>(s.sol_no3(l, j)) + s.sol_nh4(l, j) + s.sol_orgn_fresh(l, j) +
         s.sol_orgn_active(l, j) + s.sol_orgn_stable(l, j);
  return n;
}
inline double column_p(const ModelState& s, integer j = kColumn) {
  double p = 0.0;
  for (integer l = 1; l <= s.hru_layer_count(j); ++l)
    p += static_cast<double>(s.sol_solp(l, j)) + s.sol_orgp_fresh(l, j) + s.sol_orgp(l, j) +
         s.sol_minp_active(l, j) + s.sol_minp_stable(l, j);
  return p;
}

}  // namespace vorn::testing
