#pragma once
// Where the scheduled and the automatic irrigation of an HRU take their water from: the
// aquifers of a source subbasin (sources 3 shallow, 4 deep) or outside the watershed (5).
#include "hydrology/hydrology.hpp"

namespace vorn {

// What the source of HRU j can give it today.
struct IrrigationSupply {
  // Depth the HRU may take, mm over j; 0 when the source gives nothing.
  real depth = 0;
  // Water held in the aquifers of the source subbasin, m3 (sources 3 and 4 only), and the
  // HRUs of that subbasin (none for any other source).
  real aquifer_m3 = 0;
  integer first_hru = 1;
  integer last_hru = 0;
};

// The supply of HRU j by its source code: the source subbasin's aquifer water spread over j,
// at most the profile's water at field capacity; from outside the watershed that water at
// field capacity. Any other source, or a source subbasin that does not exist, gives nothing.
IrrigationSupply irrigation_supply(const ModelState& s, integer j);

// Takes `volume_m3` applied to HRU j from the aquifers of its source subbasin, from each HRU of
// that subbasin in proportion to its aquifer, never below empty, and records each HRU's share
// in hru_irr_shallow or hru_irr_deep (mm). Aquifers that held `floor_m3` or less give nothing;
// a source outside the watershed takes from no store.
void withdraw_irrigation(ModelState& s, integer j, const IrrigationSupply& supply, real volume_m3,
                         real floor_m3);

// irrigate(j, amount), keeping the day's earlier applications to HRU j in hru_irr_day(j), so
// that the water balance and the output see all of the day's irrigation. Returns the depth
// that entered the soil in this application, mm.
real irrigate_today(ModelState& s, integer j, real& amount);

// Lists the HRUs that irrigate from each reach (source 1) and each reservoir (source 2) in
// rch_irr_first/rch_irr_hrus and res_irr_first/res_irr_hrus, in HRU order. The sources are
// fixed once management is read; call again whenever a caller changes them.
void irrigation_draws(ModelState& s);

}  // namespace vorn
