#include <algorithm>
#include <cmath>

#include "plants/crop_daily.hpp"
#include "plants/plants.hpp"

namespace vorn {

namespace {

constexpr integer kTrees = 7;

// Share of a full-grown stand that a tree stand of `age` years has reached, 0..1. A stand
// declared older than its years to maturity is full-grown, not larger than full-grown.
real tree_development(integer age, integer years_to_maturity) {
  if (years_to_maturity <= 0) return 1.0f;
  const real fraction = static_cast<real>(age) / static_cast<real>(years_to_maturity);
  return std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

// One day of growth of the current HRU's plant: heat units, intercepted light, biomass under the
// day's limiting stress, leaf area, canopy height, roots and harvest index.
void grow(ModelState& s) {
  const integer j = s.current_hru;
  if (s.hru_dormant(j) == 1) return;

  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_crop_index(j);
  const integer plant = s.sched_plant_code(year, slot, j);
  const integer sub = s.hru_subbasin(j);
  const CropDaily& crop = crop_daily(s, plant);
  const integer crop_class = crop.crop_class;

  // Heat units, as a fraction of those the crop needs to mature.
  const real phu = s.sched_phu(year, slot, j);
  real heat = phu > 0.1f ? (s.hru_tmean(j) - crop.base_temp) / phu : 0.0f;
  if (heat < 0.0f) heat = 0.0f;
  s.hru_phu_frac(j) += heat;
  // Past maturity the plant stays as it is until an operation ends it.
  if (s.hru_phu_frac(j) > 1.0f) return;

  tstr_of(s, j, crop);

  // Photosynthetically active radiation intercepted by the canopy, MJ/m2.
  const real intercepted = 0.5f * s.hru_solar_rad(j) *
                           (1.0f - std::exp(-crop.light_extinction * (s.hru_lai(j) + 0.05f)));

  // Radiation-use efficiency, (kg/ha)/(MJ/m2): raised by CO2 above ambient, lowered by dry air.
  real efficiency = crop.rue;
  const real co2 = s.sub_co2(sub);  // ppm
  if (co2 > 330.0f) {
    // A curve that falls with CO2 has an exponent that grows with it: past the float range
    // the efficiency is its limit, 0.
    const real exponent = crop.co2_shape1 - crop.co2_shape2 * co2;
    efficiency = exponent > 88.0f ? 0.0f : 100.0f * co2 / (co2 + std::exp(exponent));
  }
  if (s.vapour_pressure_deficit > 1.0f) {
    efficiency -= (s.vapour_pressure_deficit - 1.0f) * crop.rue_vpd_decline;
    efficiency = std::max(efficiency, 0.27f * crop.rue);
  }

  // Unstressed biomass increase of the day, kg/ha.
  s.plant_bio_increment = std::max(efficiency * intercepted, 0.0f);

  nup_of(s, j, crop);
  npup_of(s, j, crop);
  if (crop_class >= 4 && crop_class <= 7 && fertilises_on_n_stress(s, j)) anfert(s);

  // The most limiting stress of the day.
  real factor = std::min({s.hru_stress_n(j), s.hru_stress_p(j), s.hru_stress_temp(j),
                          s.hru_stress_water(j)});
  factor = std::clamp(factor, 0.0f, 1.0f);

  // A target biomass overrides the stresses: the biomass approaches it (or falls to it).
  const real target = bio_target(s, year, slot, j);  // kg/ha
  if (target > 0.01f) {
    s.plant_bio_increment = (target - s.hru_biomass(j)) * s.plant_bio_increment / target;
    factor = 1.0f;
  }
  s.hru_biomass(j) += factor * s.plant_bio_increment;

  // A young tree stand is limited to its share of the full-grown stand.
  const bool tree = crop_class == kTrees;
  real development = 1.0f;
  if (tree) {
    development = tree_development(s.hru_tree_age(j), crop.years_to_maturity);
    if (crop.years_to_maturity > 0)
      s.hru_biomass(j) = std::min(s.hru_biomass(j), development * crop.tree_max_biomass);
  }
  if (s.hru_biomass(j) < 0.0f) s.hru_biomass(j) = 0.0f;

  const real h = s.hru_phu_frac(j);
  s.hru_root_frac(j) = 0.4f - 0.2f * h;

  // Leaf development curve over the heat units, as a fraction of the maximum leaf area.
  // Points of the curve given out of order can make its exponent grow with the heat units:
  // past exp(88) the fraction h / (h + exp) is below the smallest normal float, its limit 0.
  const real leaf_exponent = crop.lai_shape1 - crop.lai_shape2 * h;
  const real leaf_curve = leaf_exponent > 88.0f ? 0.0f : h / (h + std::exp(leaf_exponent));
  const real leaf_curve_increase = leaf_curve - s.hru_lai_dev_frac(j);
  s.hru_lai_dev_frac(j) = leaf_curve;

  s.hru_canopy_height(j) =
      tree ? development * crop.max_canopy_height : std::sqrt(leaf_curve) * crop.max_canopy_height;

  const real decline = crop.lai_decline_frac;
  real& lai = s.hru_lai(j);
  if (h <= decline) {
    const real lai_max = tree ? development * crop.max_lai : crop.max_lai;
    if (lai > lai_max) lai = lai_max;
    lai += leaf_curve_increase * lai_max * (1.0f - std::exp(5.0f * (lai - lai_max))) *
           std::sqrt(factor);
    if (lai > lai_max) lai = lai_max;
    s.hru_lai_decline_start(j) = lai;
    s.out_hru_laimx_yr(j) = std::max(s.out_hru_laimx_yr(j), lai);
  } else {
    // Leaves die back linearly with heat units, to none at maturity.
    lai = s.hru_lai_decline_start(j) * (1.0f - h) / (1.0f - decline);
  }
  if (lai < 0.0f) lai = 0.0f;

  // Evapotranspiration of the late growth stage, for the water-deficit harvest index.
  if (h > 0.5f && h < decline) {
    s.hru_et_since_plant(j) += s.transpiration_day + s.soil_evap_day;
    s.hru_pet_since_plant(j) += s.pet_day;
  }

  s.hru_harvest_index(j) =
      crop.harvest_index * 100.0f * h / (100.0f * h + std::exp(11.1f - 10.0f * h));

  if (s.year_index > s.skip_years) {
    const real area = s.hru_area_frac(j);
    s.out_bsn_w_stress_days += (1.0f - s.hru_stress_water(j)) * area;
    s.out_bsn_tmp_stress_days += (1.0f - s.hru_stress_temp(j)) * area;
    s.out_bsn_n_stress_days += (1.0f - s.hru_stress_n(j)) * area;
    s.out_bsn_p_stress_days += (1.0f - s.hru_stress_p(j)) * area;
  }
}

}  // namespace vorn
