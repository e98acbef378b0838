#pragma once
// Land-phase hydrology and erosion of the HRU current_hru.
#include "state/model_state.hpp"

namespace vorn {

// Albedo of the day from the snow and the plant cover.
void albedo(ModelState& s);
// Surface processes: canopy storage, snow, surface runoff, peak rate and erosion.
void surface(ModelState& s);
// Percolation and lateral flow through the soil layers.
void percmain(ModelState& s);
// Potential evapotranspiration of the day.
void etpot(ModelState& s);
// Actual evaporation from the canopy, the snow and the soil.
void etact(ModelState& s);
// Depth of the water table.
void wattable(ModelState& s);
// Shallow and deep aquifer: recharge, revap and groundwater flow.
void gwmod(ModelState& s);
// Build-up and wash-off of urban loads.
void urban(ModelState& s);
// Water, sediment and nutrients of the pothole.
void pothole(ModelState& s);
// Sediment carried by lateral and groundwater flow.
void latsed(ModelState& s);
// Lag storage of surface runoff and its loads.
void surfstor(ModelState& s);
// Lag storage of lateral flow and tile flow.
void substor(ModelState& s);
// Trapping of surface loads by the filter strip.
void filter(ModelState& s);
// Trapping of loads by the riparian buffer.
void buffer(ModelState& s);
// Wetland water balance and loads.
void wetlan(ModelState& s);
// Pond water balance and loads.
void hrupond(ModelState& s);
// Scheduled irrigation from the aquifers or from outside the watershed.
void irrsub(ModelState& s);
// Automatic irrigation on water stress.
void autoirr(ModelState& s);
// Consumptive water use of the HRU.
void watuse(ModelState& s);
// The store (in units of m3_per_unit m3) left after a withdrawal of 10^4 m3, at least 0.
real after_withdrawal(real store, real withdrawal, real m3_per_unit);
// Puts `amount` mm of irrigation water into the soil of HRU `hru`, layer by layer up to field
// capacity; leaves in `amount` what did not fit and in hru_irr_day(hru) what entered.
void irrigate(ModelState& s, integer hru, real& amount);
// The pond's daily water, sediment and nutrient balance of HRU j (called by hrupond).
void pond(ModelState& s, integer j);
// Storm load of one urban constituent by regression, kg: 2 suspended solids, 3 total nitrogen,
// 4 total phosphorus.
real regres(const ModelState& s, integer constituent);
// One street sweeping of the current HRU's built-up solids.
void sweep(ModelState& s);
// Water balance check of the HRU-day.
void watbal(ModelState& s);

// Curve number of the day.
void dailycn(ModelState& s);
// Surface runoff by the basin's method.
void volq(ModelState& s);
// Surface runoff by the curve-number method.
void surq_daycn(ModelState& s);
// Fraction of the day's rain that falls in the half hour of highest intensity.
void alph(ModelState& s);
// Peak runoff rate by the modified rational formula.
void pkq(ModelState& s);
// Transmission losses of surface runoff in the tributary channel.
void tran(ModelState& s);
// Rainfall erosion index of the day.
void eiusle(ModelState& s);
// Sediment yield (MUSLE) and USLE soil loss of the day.
void ysed(ModelState& s);
// Lag of surface runoff: releases runoff_to_channel from the lag store.
void surfst_h2o(ModelState& s);
// Snowfall, snow-pack temperature and snowmelt.
void snom(ModelState& s);
// Interception of rain by the plant canopy.
void canopyint(ModelState& s);
// Crack volume of the soil profile.
void crackvol(ModelState& s);
// Runoff that enters the soil cracks.
void crackflow(ModelState& s);
// Surface runoff by Green-Ampt infiltration over the sub-daily steps.
void surq_greenampt(ModelState& s);
// Bypass flow of the day's infiltration through the soil cracks.
void percmacro(ModelState& s);
// Percolation and lateral flow out of soil layer `layer` (layer_perc, layer_lat_flow).
void percmicro(ModelState& s, integer layer);
// Water above saturation in soil layer `layer`: pushed down, or up from the bottom layer.
void sat_excess(ModelState& s, integer layer);

// Whether HRU j runs its surface processes today: only while its pothole holds less than
// 0.001 m3 and its own pothole state in force is release (1). On other days a pothole covers
// the HRU's surface, and the pothole HRU's rain runs into it (pothole).
inline bool surface_runs(const ModelState& s, integer j) {
  return s.pot_volume(j) < 0.001f &&
         s.sched_pot_action(s.hru_rot_year(j), s.hru_pothole_index(j), j) == 1;
}

// hru_soil_water(j): the water of HRU j's soil layers summed from the top, mm.
inline void sum_soil_water(ModelState& s, integer j) {
  real profile = 0.0f;
  for (integer ly = 1; ly <= s.hru_layer_count(j); ++ly) profile += s.sol_water(ly, j);
  s.hru_soil_water(j) = profile;
}

// The two sides of the HRU-day's water balance, mm: the change of the water held in the
// HRU's stores over the day and the day's net gain from its inflows and outflows.
struct HruWaterBalance {
  real storage_change = 0;
  real net_gain = 0;
};
// The balance that watbal takes at the end of the HRU-day of current_hru.
HruWaterBalance hru_water_balance(const ModelState& s);

}  // namespace vorn
