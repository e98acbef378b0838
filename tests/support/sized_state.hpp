#pragma once
// A model state of the size a test chooses, allocated as the program allocates it once the
// sizing pass has counted the basin: the pesticide-in-use flags sized by the pesticide
// database, then every array by allocate_parms.
#include <concepts>
#include <initializer_list>
#include <memory>

#include "state/model_state.hpp"

namespace vorn::testing {

// Slots of every operation kind in a rotation year, n each, as max_ops_per_year: the room of a
// schedule that has n - 1 records of any one kind.
inline void operation_slots(Dimensions& d, integer n) {
  d.max_ops_per_year = n;
  for (const OperationSlotCount& c : kOperationSlotCounts) d.*c.count = n;
}

// The counts of the smallest basin: one of every unit, record input, gauge and database
// entry, no calibration point, two storage locations, one command line, two soil layers, a
// run of one year (3 years of room) with one step a day.
inline Dimensions minimum_counts() {
  Dimensions d;
  d.max_subbasins = d.max_hrus = d.max_reaches = d.max_reservoirs = 1;
  d.max_rechour_inputs = d.max_recmon_inputs = d.max_recyear_inputs = 1;
  d.max_recday_inputs = d.max_reccnst_inputs = 1;
  d.max_autocal_inputs = 0;
  d.max_hyd_storage = 2;
  d.max_command_lines = 1;
  d.max_crop_db = d.max_tillage_db = d.max_pesticide_db = 1;
  d.max_fertilizer_db = d.max_urban_db = 1;
  d.max_pesticides_used = 1;
  d.max_soil_layers = 2;
  d.max_rotation_years = d.max_crops_per_year = 1;
  operation_slots(d, 1);
  d.max_grazings_per_year = d.max_harvests_per_year = 1;
  d.max_years = 3;
  d.max_steps_per_day = 1;
  d.max_climate_gauges = 1;
  return d;
}

// A state allocated for `counts`, with the pesticides numbered in `pesticides_in_use`
// flagged as the sizing pass flags those that the chemistry files name. The counts are
// taken as they are: max_pesticides_used is not derived from the flags.
inline std::unique_ptr<ModelState> sized_state(
    const Dimensions& counts, std::initializer_list<integer> pesticides_in_use = {}) {
  auto s = std::make_unique<ModelState>();
  static_cast<Dimensions&>(*s) = counts;
  s->pest_in_use.allocate(s->max_pesticide_db);
  s->pest_in_use.fill(0);
  for (integer number : pesticides_in_use) s->pest_in_use(number) = 1;
  allocate_parms(*s);
  return s;
}

// The same from the minimum counts as `adjust` changes them:
//   sized_state([](Dimensions& d) { d.max_hrus = 3; }, {2});
template <class Adjust>
requires std::invocable<Adjust, Dimensions&> std::unique_ptr<ModelState> sized_state(
    Adjust&& adjust, std::initializer_list<integer> pesticides_in_use = {}) {
  Dimensions counts = minimum_counts();
  adjust(counts);
  return sized_state(counts, pesticides_in_use);
}

}  // namespace vorn::testing
