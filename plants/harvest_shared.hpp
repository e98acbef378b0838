#pragma once
// What the harvest and kill operations share: the water-deficit harvest index, the yield of a
// cut, the foliage pesticide a cut takes, the nitrogen target left for automatic fertilisation,
// and the end of a crop.
#include <cmath>

#include "state/model_state.hpp"

namespace vorn::harvest {

// Crops whose potential harvest index is above this give their yield relative to the rest of
// the above-ground biomass (roots, tubers, forage) instead of as a share of it.
inline constexpr real kRelativeYieldIndex = 1.001f;

// Harvest index of plant p on HRU j: `override_index` when it is above 0 (not capped), else
// the plant's harvest index lowered toward its water-stressed minimum by the ratio of actual
// to potential evapotranspiration summed in the late growth stage, capped at the potential.
inline real harvest_index(const ModelState& s, integer j, integer p, real override_index) {
  if (override_index > 0.0f) return override_index;
  // Water-use ratio, %; under 10 mm of potential ET there is too little to judge a deficit.
  real w = 100.0f;
  if (s.hru_pet_since_plant(j) >= 10.0f)
    w = 100.0f * s.hru_et_since_plant(j) / s.hru_pet_since_plant(j);
  const real m = s.crop_min_harvest_index(p);
  real h = (s.hru_harvest_index(j) - m) * w / (w + std::exp(6.13f - 0.0883f * w)) + m;
  if (h > s.crop_harvest_index(p)) h = s.crop_harvest_index(p);
  return h;
}

// Yield of a cut with harvest index h from biomass b (kg/ha, roots included) whose root
// fraction is r, kg/ha. A share-of-shoot cut takes at most the whole shoot: an overridden
// index above 1 would otherwise remove, and return as clippings, mass the plant never had.
inline real yield(const ModelState& s, integer p, real h, real b, real r) {
  real y = 0.0f;
  if (s.crop_harvest_index(p) > kRelativeYieldIndex) {
    y = b * (1.0f - 1.0f / (1.0f + h));
  } else {
    const real shoot = (1.0f - r) * b;
    y = shoot * h;
    if (y > shoot) y = shoot;
  }
  if (y < 0.0f) y = 0.0f;
  return y;
}

// Foliage pesticide k of HRU j that a cut with harvest index h takes, kg/ha; the foliage
// keeps the rest. A relative-yield crop is cut whole. The cut takes at most what the foliage
// holds (an overridden index may exceed 1).
inline real cut_foliage_pesticide(ModelState& s, integer j, integer p, integer k, real h) {
  real& foliage = s.hru_pst_foliage(k, j);
  real cut = foliage;
  if (s.crop_harvest_index(p) <= kRelativeYieldIndex) {
    cut = h * foliage;
    if (cut > foliage) cut = foliage;
    if (cut < 0.0f) cut = 0.0f;
  }
  foliage -= cut;
  if (foliage < 0.0f) foliage = 0.0f;
  return cut;
}

// Nitrogen target of automatic fertilisation left by a harvest of crop slot c (kg N/ha): the
// above-ground biomass b (1 - r) times the plant's optimal N fraction of the day and the HRU's
// target factor. Crop slot 1 hands it on to slot 2, every later slot back to the one before.
inline void leave_n_target(ModelState& s, integer j, integer y, integer c, real b, real r) {
  const real target = (1.0f - r) * b * s.hru_plant_n_opt(j) * s.hru_auto_fert_eff(j);
  s.sched_n_target_last(y, c, j) = target;
  const integer neighbour = c == 1 ? 2 : c - 1;
  if (neighbour <= s.sched_n_target_last.extent(2)) s.sched_n_target_last(y, neighbour, j) = target;
}

// Ends the crop of HRU j: no plant grows, and the plant values start from 0.
inline void end_crop(ModelState& s, integer j) {
  s.hru_plant_growing(j) = 0;
  s.hru_dormant(j) = 0;
  s.hru_biomass(j) = 0.0f;
  s.hru_plant_n(j) = 0.0f;
  s.hru_plant_p(j) = 0.0f;
  s.hru_stress_water(j) = 1.0f;
  s.hru_lai(j) = 0.0f;
  s.hru_harvest_index(j) = 0.0f;
  s.hru_phu_frac(j) = 0.0f;
}

}  // namespace vorn::harvest
