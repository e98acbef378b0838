#pragma once
// Where the coefficients of the in-stream kinetics may lie, line by line, as the stream
// water-quality file (.swq, one per reach) and the watershed water-quality file (.wwq) give
// them: in the file's units, rates per day also where the routing takes them per hour. A reader
// stops the run on a value outside least to most and keeps a value above measured_most with a
// warning; the calibration's codes of these values change them within least to most, so that
// no change sets a value that the file would refuse.
#include <array>
#include <limits>

#include "state/arrays.hpp"

namespace vorn::wq_bounds {

// The bounds are the decimal numbers (the calibration's bounds are doubles); the readers
// compare a value with each as a float.
struct Bounds {
  // The values kept as given. A value of 0 or less takes its default where it has one (every
  // line but the stream file's CBOD settling and its two spare lines), so there least is the
  // least positive float: the run reads a denormal as 0.
  double least;
  double most;
  // The top of the range measured in nature (infinite: no warning), and what that range is,
  // for the warning on a value above it.
  double measured_most = std::numeric_limits<double>::infinity();
  const char* measured = "";
};

inline constexpr double kNone = std::numeric_limits<double>::infinity();
inline constexpr double kAbove0 = std::numeric_limits<real>::min();
inline constexpr double kAnyNumber = std::numeric_limits<real>::max();

// The kinetics take one explicit step of a day (an hour with hourly routing) and hold a rate
// beyond these per step, which keeps the step's products within single precision; a file's
// value beyond them is not taken as given. First-order rates (1/day): 10000 turns the water
// over in under 10 s;
inline constexpr double kMostRate = 1.0e4;
// velocities (m/day): 100000 m a day is over 1 m/s, faster than sand settles;
inline constexpr double kMostVelocity = 1.0e5;
// fluxes to or from the bed (mg/m2/day): 1000000 is 1 kg on every m2 of bed in a day.
inline constexpr double kMostBedFlux = 1.0e6;

// Stream water-quality file, lines 0 to 30 (lines 1, 2 and 20 are titles).
inline constexpr std::array<Bounds, 31> kStream = [] {
  std::array<Bounds, 31> b{};
  for (Bounds& any : b) any = {-kAnyNumber, kAnyNumber};
  // Algae sink by some 0.15 to 1.8 m/day.
  b[3] = {kAbove0, kMostVelocity, 2.0, "the algae settling rates measured in streams"};
  // Beds release some hundreds of mg of P or N per m2 a day at most, and sewage-laden beds take
  // some 10 g of oxygen per m2 a day.
  b[4] = {kAbove0, kMostBedFlux, 1000.0, "the benthic sources measured in streams"};
  b[5] = {kAbove0, kMostBedFlux, 1000.0, "the benthic sources measured in streams"};
  // Organic N and P settle, ammonium is oxidised, organic N hydrolysed and organic P
  // mineralised by some tenths of their pool a day;
  constexpr Bounds kDaily = {kAbove0, kMostRate, 1.0, "the rates measured in streams"};
  b[6] = kDaily;
  b[7] = kDaily;
  // nitrite is oxidised by 0.2 to 2 per day, CBOD decays by 0.02 to 3.4 per day, and shallow
  // steep streams reaerate by up to some hundreds per day, most by up to 100.
  b[10] = {kAbove0, kMostRate, 3.4, "the CBOD decay rates measured in streams"};
  b[11] = {kAbove0, kMostRate, 100.0, "the reaeration rates of most streams"};
  // CBOD settles by some tenths of its pool a day. A negative rate is a source of CBOD in
  // proportion to what the water holds: below -1 per day it would more than double the CBOD
  // every day. No default: 0 is no settling.
  b[12] = {-1.0, kMostRate, 1.0, "the CBOD settling rates measured in streams"};
  b[13] = {kAbove0, kMostBedFlux, 10000.0, "the sediment oxygen demands measured in streams"};
  b[16] = kDaily;
  b[17] = {kAbove0, kMostRate, 2.0, "the nitrite oxidation rates measured in streams"};
  b[18] = kDaily;
  b[19] = kDaily;
  // The routed pesticide (0.000001 or less takes the default), so that its balance stays
  // within single precision: a partition coefficient (m3/g) of 1000 is a million times that of
  // the most sorbed pesticide; a bed concentration (mg/m3) of 1e10 is more pesticide than the
  // bed's own solids weigh (some 2.6e9 mg/m3); the active bed layer is centimetres deep, never
  // 100 m.
  b[21] = {-kNone, kMostRate};
  b[22] = {-kNone, kMostVelocity};
  b[23] = {-kNone, 1.0e3};
  b[24] = {-kNone, kMostVelocity};
  b[25] = {-kNone, kMostVelocity};
  b[26] = {-kNone, kMostVelocity};
  b[27] = {-kNone, 1.0e10};
  b[28] = {-kNone, kMostRate};
  b[29] = {-kNone, kMostVelocity};
  b[30] = {-kNone, 100.0};
  return b;
}();

// Watershed water-quality file, lines 0 to 21 (the reals of lines 4 to 20 are bounded). The
// kinetics take any oxygen uptake per mg of N oxidised (lines 9 and 10) and any nutrient
// half-saturation (lines 15 and 16).
inline constexpr std::array<Bounds, 22> kWatershed = [] {
  std::array<Bounds, 22> b{};
  for (Bounds& any : b) any = {kAbove0, kAnyNumber};
  // Chlorophyll a makes up some 0.3 to 5 % of the algae's dry mass (3 to 50 ug per mg); 1000
  // is as much chlorophyll as algae. The inflow's algal biomass is its chlorophyll divided by
  // the ratio, which a ratio of 1e-20 would carry beyond single precision.
  b[4] = {0.001, 1000.0};
  // Shares of the algal biomass and of the solar radiation: above 1 the algae would give off
  // more N or P than their mass, or grow on more light than the sun gives.
  b[5] = {kAbove0, 1.0};
  b[6] = {kAbove0, 1.0};
  b[13] = {kAbove0, 1.0};
  // Photosynthesis and respiration give off or take some 1.4 to 2.3 mg of oxygen per mg of
  // algae: 100 is far beyond any water, and keeps the oxygen within single precision.
  b[7] = {kAbove0, 100.0};
  b[8] = {kAbove0, 100.0};
  // The fastest algae grow by about 3 per day at 20 degrees C; 100, over thirty times theirs, is
  // the most taken. The kinetics feed the growth only with the N and P the water holds, so no
  // rate up to it runs away.
  b[11] = {kAbove0, 100.0, 3.0, "the growth rates of the fastest algae"};
  // The kinetics respire rate x step of the algae in a step: above 1 per step they would
  // respire more algae than there is. Hourly routing takes the rate per hour, so up to 24 per
  // day; daily routing up to 1 (kMostDailyRespiration).
  b[12] = {kAbove0, 24.0};
  // The light half-saturation (kJ/(m2 min); full sunlight is some 80) is kept x 0.06 in
  // MJ/(m2 h). Below some 2e-37 that is a denormal, which the run reads as 0, and a column
  // deeper than 80 extinction lengths would divide the light by it: 0.000001 keeps it clear.
  b[14] = {0.000001, kAnyNumber};
  // The murkiest water puts out the light within centimetres (extinction of some 100 per m),
  // and the algal self-shading coefficients are hundredths.
  b[17] = {kAbove0, 1000.0};
  b[18] = {kAbove0, 1000.0};
  b[19] = {kAbove0, 1000.0};
  // The preference weighs ammonium against nitrate in the algae's nitrogen uptake; above 1 one
  // form's share turns negative and the uptake would create nitrogen.
  b[20] = {kAbove0, 1.0};
  return b;
}();

// The most algal respiration (line 12, 1/day) where the algae are routed by the day.
inline constexpr double kMostDailyRespiration = 1.0;

}  // namespace vorn::wq_bounds
