#pragma once
// Plant growth and land management (the HRU-day routines act on the HRU current_hru).
#include "state/model_state.hpp"

namespace vorn {

// --- Plant cycle and growth ---------------------------------------------------------------
// Heat units, scheduled plant operations, water uptake and plant growth.
void crpmd(ModelState& s);
// One day of growth of the current HRU's plant (called by crpmd).
void grow(ModelState& s);
// Temperature stress of the day (called by grow).
void tstr(ModelState& s);
// Plant water uptake by layer, the water stress and the aeration stress.
void swu(ModelState& s);
// Nitrogen and phosphorus uptake, nitrogen fixation by legumes.
void nup(ModelState& s);
void npup(ModelState& s);
void nfix(ModelState& s);
// Nutrient stress factor (0..1) from the actual and the optimal content, set in place.
void nuts(real actual, real optimal, real& stress);
// Start and end of dormancy.
void dormant(ModelState& s);
// Whether HRU j's day is short enough for dormancy: its day length less the plant's dormancy
// hours is below its subbasin's shortest day.
inline bool is_short_day(const ModelState& s, integer j) {
  return s.hru_day_length(j) - s.hru_dormancy_hours(j) < s.sub_min_day_length(s.hru_subbasin(j));
}
// The growth routines' set-up of a pass, which each pass starts with: copies the daily growth
// parameters of every plant of the database into crop_daily, read in place of the database
// arrays, and finds whether any HRU has a target biomass or fertilises on nitrogen stress.
void plant_pass_setup(ModelState& s);
// Automatic nitrogen fertilisation on nitrogen stress.
void anfert(ModelState& s);

// --- Management operations -----------------------------------------------------------------
// The operation scheduler: every operation of the current slots that falls due today.
void operatn(ModelState& s);
void plantop(ModelState& s);
void harvkillop(ModelState& s);
void harvestop(ModelState& s);
void killop(ModelState& s);

// --- Soil operations -------------------------------------------------------------------------
// Mixes the soil of HRU j with the mixing efficiency (fraction) down to at most 300 mm;
// with an efficiency of 1e-6 or less, as the HRU's next scheduled tillage mixes it.
void tillmix(ModelState& s, integer j, real efficiency);
// Complementary error function by a four-coefficient approximation.
real erfc(real x);
// Fertiliser operation at the HRU's fertiliser pointer; advances the pointer.
void fert(ModelState& s);
// Continuous fertilisation on the days of an active period.
void confert(ModelState& s);
// Pesticide operation at the HRU's pesticide pointer; advances the pointer.
void apply(ModelState& s);
// Continuous pesticide application on the days of an active period.
void conapply(ModelState& s);
// Grazing on the days of an active grazing period.
void graze(ModelState& s);

}  // namespace vorn
