#pragma once
// The land phase of one day for the subbasin of the current command (cmd_arg1), HRU by HRU,
// ending in the subbasin's hydrograph record at cmd_hyd_out.
#include "state/model_state.hpp"

namespace vorn {

void subbasin(ModelState& s);

// The day of the HRU current_hru, from its HRU-day reset to its share of the subbasin record.
void hru_day(ModelState& s);

// Points of the HRU day after which an observer may look at the state: after the hydrology
// that precedes the management operations, then after each step that moves soil or plant
// nitrogen and phosphorus (the sediment step covers the whole sediment-attached block, run
// or not), after the groundwater nutrients, and at the end of the day.
enum class HruStep {
  hydrology,
  fertiliser,
  confert,
  graze,
  crpmd,
  nminrl,
  nitvol,
  pminrl,
  sediment,
  nrain,
  nlch,
  solp,
  groundwater_nutrients,
  end,
};
struct HruDayObserver {
  void (*after)(ModelState& s, HruStep step, void* context);
  void* context;
};
// The same day, with `observer` (when not null) called after each of its points. Open-water
// HRU-days call it at `end` only.
void hru_day(ModelState& s, const HruDayObserver* observer);
// The subbasin's day with every HRU-day handed to `observer` (when not null).
void subbasin(ModelState& s, const HruDayObserver* observer);

// Open water: the HRU's starting plant has no radiation-use efficiency. Its days evaporate
// without drawing on the soil.
bool is_water_cover(const ModelState& s, integer j);
// is_water_cover of HRU j as the HRU-day tests it: kept in the HRU's schedule record for the
// year of the pass.
bool kept_water_cover(ModelState& s, integer j);

}  // namespace vorn
