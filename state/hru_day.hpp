#pragma once
// Values of the one HRU being simulated, for the length of its day: the values the HRU-day
// reset clears (state/hru_day.def), the start-of-day copies of the HRU's weather and stores, and
// the measured potential evapotranspiration of the day.
#include "state/arrays.hpp"
#include "state/state_table.hpp"

namespace vorn {

struct HruDay {
#define VORN_SCALAR VORN_DECLARE_SCALAR
#include "state/hru_day.def"
#undef VORN_SCALAR

  // Start-of-day copies, set by the HRU-day reset. Precipitation reaching the HRU (mm; reduced
  // by interception and snow in the course of the day); deep and shallow aquifer, snow and soil
  // water at the start of the day (mm, for the HRU's water balance).
  real precip_day = 0;
  real deep_aq_start_day = 0;
  real shallow_aq_start_day = 0;
  real snow_start_day = 0;
  real sw_start_day = 0;

  // Measured potential evapotranspiration of the day (cleared by the daily reset); mm
  real pet_measured = 0;

  // Calls f(name, scalar) for every value of the group, the name a string literal.
  template <class F>
  void visit_hru_day(F&& f) {
    visit_each(*this, f);
  }
  template <class F>
  void visit_hru_day(F&& f) const {
    visit_each(*this, f);
  }

 private:
  template <class Self, class F>
  static void visit_each(Self& self, F& f) {
#define VORN_SCALAR VORN_VISIT_SCALAR
#include "state/hru_day.def"
#undef VORN_SCALAR
    f("precip_day", self.precip_day);
    f("deep_aq_start_day", self.deep_aq_start_day);
    f("shallow_aq_start_day", self.shallow_aq_start_day);
    f("snow_start_day", self.snow_start_day);
    f("sw_start_day", self.sw_start_day);
    f("pet_measured", self.pet_measured);
  }
};

}  // namespace vorn
