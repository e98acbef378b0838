#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

// Opens the measured-weather files named in file.cio and the basin file and reads their
// title and gauge-elevation lines; stops the run on a source code or file name that cannot
// give the day's weather.
void openwth(ModelState& s);

// Air temperature of hour 1-24 of the day for HRU j, deg C: a cosine between the minimum
// remembered at hour 3 and the maximum remembered at hour 15.
real tair(ModelState& s, integer hour, integer j);
// The day's weather of every HRU: measured or generated, with the subbasins' climate
// changes and elevation bands.
void clicon(ModelState& s);

// Between passes: every weather file opened by openwth back before its first data record,
// and every first-read flag set, so that the next pass searches the first simulated day.
void rewind_weather_files(ModelState& s);

// Measured weather of the day for every HRU, a missing gauge-day generated (and shared by
// the HRUs of one subbasin).
void pmeas(ModelState& s);
void tmeas(ModelState& s);
void smeas(ModelState& s);
void hmeas(ModelState& s);
void wmeas(ModelState& s);
// The day's measured potential evapotranspiration of the basin into pet_measured, mm.
void read_pet_measured(ModelState& s);

// Weather generator, for HRU j from its subbasin's monthly statistics.
// Day's precipitation (wet/dry chain, then the amount), and its storm when sub-daily rain is on.
void pgen(ModelState& s, integer j);
// Spreads hru_precip(j) over the day's time steps and hours as one storm from minute 0.
void pgenhr(ModelState& s, integer j);
// Cross-correlated residuals of maximum and minimum temperature and of radiation.
void weatgn(ModelState& s, integer j);
// Maximum and minimum temperature from the residuals of weatgn.
void tgen(ModelState& s, integer j);
// The wet/dry state of the day, the day length, the largest possible radiation and, with
// hourly routing (rain_runoff_route_opt 3 or more), the hourly shares of radiation.
void clgen(ModelState& s, integer j);
// Solar radiation from the residual of weatgn and the largest radiation of clgen.
void slrgen(ModelState& s, integer j);
// Relative humidity from a triangular distribution around the month's mean.
void rhgen(ModelState& s, integer j);
// Wind speed from a modified exponential distribution.
void wndgen(ModelState& s, integer j);

}  // namespace vorn
