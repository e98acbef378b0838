#pragma once
// The field of the operation tests: HRU 2 of two (HRU 1 must stay untouched) in subbasin 1,
// a two-year rotation with room for 4 crop slots, 4 operation slots and 3 harvest slots, two
// simulated pesticides, three plants and room for three tillage implements, on long days (no
// dormancy, no forced harvest), in a year after the skipped ones.
#include <memory>

#include "tests/support/sized_state.hpp"

namespace vorn::testing::operations {

// Plant numbers of the database the tests use.
inline constexpr integer kGrain = 1;   // warm-season annual, harvest index 0.5
inline constexpr integer kForage = 2;  // perennial, harvest index 0.9
inline constexpr integer kTuber = 3;   // cold-season annual whose yield is relative (index 1.2)

inline constexpr integer kHru = 2;

inline std::unique_ptr<ModelState> operations_state() {
  auto s = sized_state([](Dimensions& d) {
    d.max_hrus = 2;
    d.max_rotation_years = 2;
    d.max_crops_per_year = 4;
    operation_slots(d, 4);
    d.max_harvests_per_year = 3;
    d.max_crop_db = 3;
    d.max_pesticide_db = 2;
    d.max_pesticides_used = 2;
    d.max_tillage_db = 3;
  });
  ModelState& m = *s;
  m.current_hru = kHru;
  m.year_index = 2;
  m.skip_years = 1;
  m.pesticide_count = 2;
  m.day_of_year = 1;
  for (integer j = 1; j <= 2; ++j) {
    m.hru_subbasin(j) = 1;
    m.hru_rotation_years(j) = 2;
    m.hru_area_frac(j) = 0.25f;
    m.hru_auto_fert_eff(j) = 1.25f;
    // Long days: 14 h less a 0.5 h threshold stays above the shortest day of 9 h.
    m.hru_day_length(j) = 14.0f;
    m.hru_dormancy_hours(j) = 0.5f;
    m.hru_soil_fc(j) = 100.0f;  // mm, for the curve numbers an operation sets
    m.hru_soil_sat(j) = 150.0f;
  }
  m.sub_min_day_length(1) = 9.0f;

  m.crop_class(kGrain) = 4;
  m.crop_harvest_index(kGrain) = 0.5f;
  m.crop_min_harvest_index(kGrain) = 0.2f;
  m.crop_yield_n_frac(kGrain) = 0.02f;
  m.crop_yield_p_frac(kGrain) = 0.004f;

  m.crop_class(kForage) = 6;
  m.crop_harvest_index(kForage) = 0.9f;
  m.crop_min_harvest_index(kForage) = 0.9f;
  m.crop_yield_n_frac(kForage) = 0.025f;
  m.crop_yield_p_frac(kForage) = 0.003f;

  m.crop_class(kTuber) = 5;
  m.crop_harvest_index(kTuber) = 1.2f;
  m.crop_min_harvest_index(kTuber) = 0.95f;
  m.crop_yield_n_frac(kTuber) = 0.015f;
  m.crop_yield_p_frac(kTuber) = 0.002f;
  return s;
}

// A crop of plant `plant` growing in crop slot `slot` of rotation year `year` on HRU 2.
struct Crop {
  integer year = 1, slot = 2, plant = kGrain;
  real biomass = 5000.0f;  // kg/ha, roots included
  real root_frac = 0.2f;
  real plant_n = 60.0f, plant_p = 8.0f;  // kg/ha
  real lai = 3.0f, phu_frac = 0.6f, harvest_index = 0.45f;
  real foliage_pst[2] = {2.0f, 0.5f};  // kg/ha
};

inline void grow_crop(ModelState& s, const Crop& c) {
  const integer j = kHru;
  s.hru_rot_year(j) = c.year;
  s.hru_crop_index(j) = c.slot;
  s.sched_plant_code(c.year, c.slot, j) = c.plant;
  s.hru_plant_growing(j) = 1;
  s.hru_biomass(j) = c.biomass;
  s.hru_root_frac(j) = c.root_frac;
  s.hru_plant_n(j) = c.plant_n;
  s.hru_plant_p(j) = c.plant_p;
  s.hru_lai(j) = c.lai;
  s.hru_phu_frac(j) = c.phu_frac;
  s.hru_harvest_index(j) = c.harvest_index;
  s.hru_has_pesticide(j) = 1;
  s.hru_pst_foliage(1, j) = c.foliage_pst[0];
  s.hru_pst_foliage(2, j) = c.foliage_pst[1];
}

}  // namespace vorn::testing::operations
