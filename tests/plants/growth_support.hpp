#pragma once
// One HRU of one subbasin growing one plant, for the tests of plant growth, uptake, dormancy
// and automatic fertilisation: plant 1 of the plant table in crop slot 1 of rotation year 1,
// three soil layers, output sums on (year 2 after one skipped year).
#include <memory>

#include "tests/support/sized_state.hpp"

namespace vorn::testing::growth {

constexpr integer kPlant = 1;
constexpr integer kFert = 1;

// A growing plant of class `crop_class` without stress from nutrients (its N and P far above
// their optimum, so it has no demand), at its optimal temperature of 20 deg C, without a
// target biomass, at 1000 heat units to maturity. Layers: bottoms 10, 300 and 1000 mm. The
// plant fields every test leaves alone are given plain values here. `crop_slots`: room for
// that many crops in the rotation year.
inline std::unique_ptr<ModelState> one_plant(integer crop_class = 4, integer crop_slots = 1) {
  auto s = sized_state([crop_slots](Dimensions& d) {
    d.max_soil_layers = 3;
    d.max_crop_db = 2;
    d.max_fertilizer_db = 2;
    d.max_crops_per_year = crop_slots;
  });
  ModelState& m = *s;
  m.current_hru = 1;
  m.year_index = 2;
  m.skip_years = 1;
  m.hru_subbasin(1) = 1;
  m.hru_area_frac(1) = 1.0f;
  m.hru_layer_count(1) = 3;
  m.sol_depth(1, 1) = 10.0f;
  m.sol_depth(2, 1) = 300.0f;
  m.sol_depth(3, 1) = 1000.0f;
  m.hru_root_depth_max(1) = 1000.0f;

  m.hru_rotation_years(1) = 1;
  m.hru_rot_year(1) = 1;
  m.hru_crop_index(1) = 1;
  m.sched_plant_code(1, 1, 1) = kPlant;
  m.sched_phu(1, 1, 1) = 1000.0f;
  m.hru_plant_growing(1) = 1;

  m.crop_class(kPlant) = crop_class;
  m.crop_base_temp(kPlant) = 8.0f;
  m.crop_opt_temp(kPlant) = 20.0f;
  m.crop_rue(kPlant) = 30.0f;
  m.crop_light_extinction(kPlant) = 0.65f;
  m.crop_max_lai(kPlant) = 4.0f;
  m.crop_lai_decline_frac(kPlant) = 0.7f;
  m.crop_lai_shape1(kPlant) = 4.0f;
  m.crop_lai_shape2(kPlant) = 10.0f;
  m.crop_max_canopy_height(kPlant) = 2.0f;
  m.crop_harvest_index(kPlant) = 0.5f;
  m.crop_n_frac_curve(1, kPlant) = 0.06f;
  m.crop_n_frac_curve(2, kPlant) = 0.03f;
  m.crop_n_frac_curve(3, kPlant) = 0.01f;
  m.crop_n_curve_shape1(kPlant) = 5.0f;
  m.crop_n_curve_shape2(kPlant) = 12.0f;
  m.crop_p_frac_curve(1, kPlant) = 0.006f;
  m.crop_p_frac_curve(2, kPlant) = 0.003f;
  m.crop_p_frac_curve(3, kPlant) = 0.002f;
  m.crop_p_curve_shape1(kPlant) = 5.0f;
  m.crop_p_curve_shape2(kPlant) = 12.0f;
  m.crop_min_lai(kPlant) = 0.75f;

  m.bsn_water_uptake_dist = 10.0f;
  m.bsn_water_uptake_norm = 0.9999546f;  // 1 - exp(-10)
  m.bsn_n_uptake_dist = 20.0f;
  m.bsn_n_uptake_norm = 1.0f;  // 1 - exp(-20) in single precision
  m.bsn_p_uptake_dist = 20.0f;
  m.bsn_p_uptake_norm = 1.0f;

  m.hru_tmean(1) = 20.0f;
  m.hru_tmin(1) = 12.0f;
  m.sub_tmean_annual(1) = 10.0f;
  m.sub_co2(1) = 330.0f;
  m.hru_solar_rad(1) = 20.0f;

  m.hru_plant_n(1) = 1000.0f;
  m.hru_plant_p(1) = 1000.0f;
  m.hru_stress_water(1) = 1.0f;
  m.hru_stress_n(1) = 1.0f;
  m.hru_stress_p(1) = 1.0f;
  m.hru_stress_temp(1) = 1.0f;
  m.hru_auto_n_stress(1) = -1.0f;
  return s;
}

// The development day of the fixture's plant (class 4, base 8, optimum 20 deg C, 1000 heat
// units, LAI 1, leaf curve shape 4 and 10): at 20 deg C heat units grow by 12 / 1000 from
// 0.188 to 0.2, at the optimum the temperature factor is 1.
inline std::unique_ptr<ModelState> development_day() {
  auto s = one_plant(4);
  s->hru_phu_frac(1) = 0.188f;
  s->hru_lai(1) = 1.0f;
  s->hru_lai_dev_frac(1) = 0.02f;
  s->hru_biomass(1) = 2000.0f;
  return s;
}

}  // namespace vorn::testing::growth
