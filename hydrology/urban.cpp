// Urban loads of an HRU's impervious share: storm loads by a regression on rain and
// impervious area, or solids that build up between storms, wash off with runoff and are
// removed by street sweeping. The pervious share keeps the loads computed before.
#include <cmath>
#include <stdexcept>
#include <string>

#include "hydrology/hydrology.hpp"
#include "state/heat_trigger.hpp"

namespace vorn {

namespace {

// Storm-load regression coefficients (constituent: suspended solids, total N, total P;
// annual-precipitation class 1 to 3; b1..b5). The regression works in inches of rain, square
// miles of impervious area and pounds of load.
constexpr real regres_coef[3][3][5] = {
    {{1778.0f, 0.867f, 0.728f, 0.157f, 2.367f},
     {812.0f, 1.236f, 0.436f, 0.202f, 1.938f},
     {97.7f, 1.002f, 1.009f, 0.837f, 2.818f}},
    {{20.2f, 0.825f, 1.07f, 0.479f, 1.258f},
     {4.04f, 0.936f, 0.937f, 0.692f, 1.373f},
     {1.66f, 0.703f, 0.465f, 0.521f, 1.845f}},
    {{1.725f, 0.884f, 0.826f, 0.467f, 2.13f},
     {0.697f, 1.008f, 0.628f, 0.469f, 1.79f},
     {1.618f, 0.954f, 0.789f, 0.289f, 2.247f}},
};

// The urban share imp of a load replaced by the urban value.
inline real blend(real urban_value, real imp, real old) {
  return urban_value * imp + (1.0f - imp) * old;
}

// Solids on the impervious area after `days` of build-up, kg per curb km: a saturating curve
// that reaches half of its maximum after half_days.
inline real buildup(real dirt_max, real half_days, real days) {
  return dirt_max * days / (half_days + days);
}

// The build-up time that yields `dirt` kg per curb km. Solids left equal to the maximum can
// only be solids that nothing removed, whose curve has saturated in single precision: their
// time stays.
inline real buildup_days_of(real dirt, real dirt_max, real half_days, real days_now) {
  if (!(dirt < dirt_max)) return days_now;
  return dirt * half_days / (dirt_max - dirt);
}

void urban_regression(ModelState& s, integer j, integer u) {
  // Loads only from a storm that wets the surface and runs off.
  if (!(s.precip_day > 0.1f && s.hru_surq(j) > 0.1f)) return;
  const real imp = s.urb_imp_frac(u);
  const real suspended_kg = regres(s, 2);
  const real nitrogen_kg = regres(s, 3);
  const real phosphorus_kg = regres(s, 4);
  const real ha = s.hru_area_km2(j) * 100.0f;

  s.hru_sed_yield(j) = blend(suspended_kg * 0.001f, imp, s.hru_sed_yield(j));
  // Of the storm's nitrogen 70 % is organic on sediment, 30 % nitrate in the runoff; of its
  // phosphorus 75 % organic, 25 % soluble (kg/ha).
  s.hru_sed_orgn(j) = blend(nitrogen_kg * 0.7f / ha, imp, s.hru_sed_orgn(j));
  s.hru_surq_no3(j) = blend(nitrogen_kg * 0.3f / ha, imp, s.hru_surq_no3(j));
  s.hru_sed_orgp(j) = blend(phosphorus_kg * 0.75f / ha, imp, s.hru_sed_orgp(j));
  s.hru_surq_solp(j) = blend(phosphorus_kg * 0.25f / ha, imp, s.hru_surq_solp(j));
}

void urban_washoff(ModelState& s, integer j, integer u) {
  const real dirt_max = s.urb_dirt_max(u);
  const real half_days = s.urb_dirt_half_days(u);
  const real before = buildup(dirt_max, half_days, s.hru_urb_buildup_days(j));

  // Wash-off rate, 1/h: peak runoff intensity (m3/s x 3.6 / km2 = mm/h) times the coefficient.
  const real rate = s.peak_runoff_rate * 3.6f / s.hru_area_km2(j) * s.urb_washoff_coef(u);
  real left = before;
  // Without a wettest half hour or a runoff peak the storm has no duration or no wash-off
  // rate: nothing is washed off and the build-up goes on from where it stands.
  if (s.rain_halfhr_frac > 0.0f && rate > 0.0f) {
    // Storm duration, h: the rain intensity decays so that 99 % of it falls within this time.
    // A half-hour fraction too small to tell from 0 makes it as long as a day.
    const real per_hour = -2.0f * std::log(1.0f - s.rain_halfhr_frac);
    real duration = per_hour > 0.0f ? 4.605f / per_hour + s.hru_tconc(j) : 24.0f;
    if (duration > 24.0f) duration = 24.0f;
    real washed = rate * duration;
    if (washed > 24.0f) washed = 24.0f;
    left = before * std::exp(-washed);
    if (left < 0.000001f) left = 0.0f;
    // The wash-off factor once more, on the uncapped product.
    left = left * std::exp(-(rate * duration));
    s.hru_urb_buildup_days(j) =
        buildup_days_of(left, dirt_max, half_days, s.hru_urb_buildup_days(j));
  }

  // Solids washed off, kg/ha, and the nutrients they carry (mg/kg to kg/ha).
  real solids = (before - left) * s.urb_curb_density(u);
  if (solids < 0.0f) solids = 0.0f;
  const real nitrogen = solids * s.urb_tn_conc(u) / 1000000.0f;
  const real phosphorus = solids * s.urb_tp_conc(u) / 1000000.0f;
  const real nitrate = solids * s.urb_no3_conc(u) / 1000000.0f;

  const real imp = s.urb_imp_frac(u);
  s.hru_sed_yield(j) = blend(solids * 0.001f * s.hru_area_ha(j), imp, s.hru_sed_yield(j));
  s.hru_surq_no3(j) = blend(nitrate, imp, s.hru_surq_no3(j));
  s.hru_sed_orgn(j) = blend(nitrogen - nitrate, imp, s.hru_sed_orgn(j));
  s.hru_sed_orgp(j) = blend(phosphorus * 0.75f, imp, s.hru_sed_orgp(j));
  s.hru_surq_solp(j) = blend(phosphorus * 0.25f, imp, s.hru_surq_solp(j));
}

// A dry day: the solids build up one more day, and the next sweeping of the year is carried
// out once its date has come or its heat-unit trigger has passed.
void urban_dry_day(ModelState& s, integer j) {
  s.hru_urb_buildup_days(j) += 1.0f;
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_sweep_seq(j);
  const integer date = s.sched_sweep_day(year, slot, j);
  if (date > 0 && s.day_of_year >= date) {
    sweep(s);
    return;
  }
  const real trigger = s.sched_sweep_hu_frac(year, slot, j);
  if (trigger > 0.0001f) {
    const real heat_units = s.hru_plant_growing(j) == 0 ? s.hru_base_hu_frac(j) : s.hru_phu_frac(j);
    if (heat_units_passed(heat_units, trigger)) sweep(s);
  }
}

}  // namespace

real regres(const ModelState& s, integer constituent) {
  if (constituent < 2 || constituent > 4)
    throw std::logic_error("regres: constituent " + std::to_string(constituent) +
                           " is not 2, 3 or 4");
  const integer j = s.current_hru;
  const real imp = s.urb_imp_frac(s.hru_urban_type(j));
  const integer precip_class = s.sub_precip_region(s.hru_subbasin(j));
  const real* const b = regres_coef[constituent - 2][precip_class - 1];

  const real imp_sq_miles = s.hru_area_km2(j) * imp / 2.589f;
  const real rain_inches = s.precip_day / 25.4f;
  const real pounds = b[0] * std::pow(rain_inches, b[1]) * std::pow(imp_sq_miles, b[2]) *
                      std::pow(imp * 100.0f + 1.0f, b[3]) * b[4];
  return pounds / 2.205f;
}

void sweep(ModelState& s) {
  const integer j = s.current_hru;
  const integer u = s.hru_urban_type(j);
  const integer year = s.hru_rot_year(j);
  const integer slot = s.hru_sweep_seq(j);
  const real dirt_max = s.urb_dirt_max(u);
  const real half_days = s.urb_dirt_half_days(u);

  const real before = buildup(dirt_max, half_days, s.hru_urb_buildup_days(j));
  // The sweeper removes its efficiency's share on the part of the curb it reaches; what it
  // picks up leaves the system.
  real left =
      before * (1.0f - s.sched_sweep_curb_frac(year, slot, j) * s.sched_sweep_eff(year, slot, j));
  if (left < 0.000001f) left = 0.0f;
  s.hru_urb_buildup_days(j) = buildup_days_of(left, dirt_max, half_days, s.hru_urb_buildup_days(j));
  s.hru_sweep_seq(j) += 1;
}

void urban(ModelState& s) {
  const integer j = s.current_hru;
  const integer u = s.hru_urban_type(j);
  switch (s.hru_urban_method(j)) {
    case 1: urban_regression(s, j, u); break;
    case 2:
      if (s.hru_surq(j) > 0.1f)
        urban_washoff(s, j, u);
      else
        urban_dry_day(s, j);
      break;
    default: break;
  }
}

}  // namespace vorn
