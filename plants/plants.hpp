#pragma once
// Plant growth and land management (the HRU-day routines act on the HRU current_hru).
#include "state/model_state.hpp"

namespace vorn {

// Fertiliser operation at the HRU's fertiliser pointer; advances the pointer.
void fert(ModelState& s);
// Continuous fertilisation on the days of an active period.
void confert(ModelState& s);
// Continuous pesticide application on the days of an active period.
void conapply(ModelState& s);
// Grazing on the days of an active grazing period.
void graze(ModelState& s);
// Heat units, scheduled plant operations, water uptake and plant growth.
void crpmd(ModelState& s);
// Pesticide operation at the HRU's pesticide pointer; advances the pointer.
void apply(ModelState& s);
// Mixes the soil of HRU j with the mixing efficiency (fraction) down to at most 300 mm;
// with an efficiency of 1e-6 or less, as the HRU's next scheduled tillage mixes it.
void tillmix(ModelState& s, integer j, real efficiency);

}  // namespace vorn
