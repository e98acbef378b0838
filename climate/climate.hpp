#pragma once
// Measured-weather input.
#include "state/model_state.hpp"

namespace vorn {

void openwth(ModelState& s);

// Air temperature of hour 1-24 of the day for HRU j, deg C: a cosine between the minimum
// remembered at hour 3 and the maximum remembered at hour 15.
real tair(ModelState& s, integer hour, integer j);
// The day's weather of every HRU: measured or generated, with the subbasins' climate
// changes and elevation bands.
void clicon(ModelState& s);

// Measured weather of the day for every HRU, each from its file(s): precipitation,
// temperature, solar radiation, relative humidity and wind speed.
void pmeas(ModelState& s);
void tmeas(ModelState& s);
void smeas(ModelState& s);
void hmeas(ModelState& s);
void wmeas(ModelState& s);

// Weather generator, for HRU j from its subbasin's monthly statistics.
// Day's precipitation (wet/dry chain, then the amount), and its storm when sub-daily rain is on.
void pgen(ModelState& s, integer j);
// Spreads hru_precip(j) over the day's time steps and hours as one storm from minute 0.
void pgenhr(ModelState& s, integer j);
// Cross-correlated residuals of maximum and minimum temperature and of radiation.
void weatgn(ModelState& s, integer j);
// Maximum and minimum temperature from the residuals of weatgn.
void tgen(ModelState& s, integer j);
// The wet/dry state of the day, the day length, the largest possible radiation and the
// hourly shares of radiation.
void clgen(ModelState& s, integer j);
// Solar radiation from the residual of weatgn and the largest radiation of clgen.
void slrgen(ModelState& s, integer j);
// Relative humidity from a triangular distribution around the month's mean.
void rhgen(ModelState& s, integer j);
// Wind speed from a modified exponential distribution.
void wndgen(ModelState& s, integer j);

}  // namespace vorn
