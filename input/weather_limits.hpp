#pragma once
// Bounds of the weather values that the readers accept: far beyond anything measured on
// Earth, and low enough that the day's single-precision arithmetic stays finite. A value
// beyond them can only be a mistake of the file (a wrong unit, a shifted column, a code
// for "missing" that is not this system's).
#include "state/model_state.hpp"

namespace vorn::weather_limits {

// Air temperature, deg C: the hottest air measured was 56.7 deg C.
inline constexpr real kHighestAirTemp = 100.0f;
// A day's precipitation, mm: the wettest day measured brought less than 2000 mm.
inline constexpr real kMostDayPrecip = 1.0e4f;
// Solar radiation, MJ/m2/day: the solar constant over a whole day, outside the air, is
// about 118 MJ/m2.
inline constexpr real kMostSolarRad = 150.0f;
// Wind speed, m/s: the strongest gust measured was 113 m/s, a day's mean far less.
inline constexpr real kMostWindSpeed = 200.0f;
// Relative humidity, fraction: saturation is 1; a reading a little above it is a sensor's
// error, but no air holds twice its saturation vapour.
inline constexpr real kMostRelHumidity = 2.0f;
// Elevation of land and of the gauges on it, m: the lowest dry land lies at -430 m (the Dead
// Sea's shore), the highest summit at 8849 m. The lapse rates shift a band's temperature and
// rain by its height above the gauge or station that measured them, and the in-stream
// kinetics raise their rates with the water's temperature exponentially.
inline constexpr real kLowestElevation = -1000.0f;
inline constexpr real kHighestElevation = 10000.0f;

}  // namespace vorn::weather_limits
