#pragma once
// Bounds beyond which the readers stop a value of their files, far beyond any basin, where the
// value would break the run. The parameter codes of changepar.dat take their bounds from
// here too, so that no change sets a value that its file would refuse.
#include "state/model_state.hpp"

namespace vorn::input_limits {

// Basin file.
// Snow melt, mm per deg C and day (usually 1.4 to 6.9): a metre per degree is beyond any snow.
inline constexpr real kMostMeltFactor = 1000.0f;
// m3 of water per tonne of soil (phosphorus and bacteria percolation and partitioning,
// usually 10 to 17.5, 100 to 200, 75 and 7 to 20): a tonne of soil holds well under a m3 of
// water, a million m3 is beyond any soil.
inline constexpr real kMostWaterPerSoil = 1.0e6f;
// The channel's sediment transport capacity at the velocity the routing caps the peak at,
// coefficient x velocity^exponent (t/m3): a m3 of water cannot carry more than a m3 of solid
// sediment weighs, and far larger capacities overflow the reach's sediment. An exponent above
// the most is beyond with any positive coefficient, and its power is not taken.
inline constexpr double kMostSedTransportCapacity = 2.65;
inline constexpr double kCappedChannelVelocity = 5.0;  // m/s
inline constexpr real kMostSedTransportExp = 100.0f;

// Groundwater file: groundwater carries phosphorus below 1 mg/l and nitrate below a few
// hundred; 100 g/l would be a tenth of its own mass.
inline constexpr real kMostGroundwaterConc = 1.0e5f;

// HRU general file.
// Slope steepness, m/m: 100 is a slope of 89.4 degrees, a wall on which no soil lies.
inline constexpr real kMostSlope = 100.0f;
// Canopy storage, mm: canopies hold a few mm of water; a metre on the leaves is beyond any.
inline constexpr real kMostCanopyStorage = 1000.0f;

// Soil file.
// Depths at or below this (mm) are no depth: the end of the profile.
inline constexpr real kNoDepth = 0.001f;
// Deepest layer bottom, mm: 100 m lies below the deepest roots found (some 70 m) and the
// thickest weathered profiles that water percolates through; the soil's water and nutrient
// stocks grow with the depth (1e23 mm would overflow the mineralisation).
inline constexpr real kDeepestLayer = 100000.0f;
// Saturated hydraulic conductivity, mm/h: the coarsest clean gravel conducts about 1 m/s
// (3.6e6 mm/h), so 1e7 lies beyond every soil and every layer of open gravel.
inline constexpr real kMaxKsat = 10000000.0f;

// Soil chemistry file: concentrations above this (mg/kg) would make up more than the soil's
// own mass.
inline constexpr real kWholeSoil = 1000000.0f;

// Subbasin file: temperature lapse rate, deg C per km either way (air that cools faster than
// the autoconvective 34 deg C per km overturns at once, and the strongest valley inversions
// warm some tens of degrees within the lowest few hundred metres).
inline constexpr real kMostTempLapse = 50.0f;

// Pesticide database.
// Koc, (mg/kg)/(mg/l): the most strongly held pesticides reach some 1e6; past 1e8 the
// sorption depths of the soil layers leave single precision.
inline constexpr real kMostKoc = 1.0e8f;
// Water solubility, mg/l: a litre of water cannot dissolve 10 kg of anything; past that the
// dissolved loads of the soil and the reaches leave single precision.
inline constexpr real kMostSolubility = 1.0e7f;

// Subbasin file and the configuration's record commands.
// Drainage area of a subbasin, of the whole basin and of a record, km2 (the largest river
// basin, the Amazon's, drains 7e6 km2): the loads and the reach, reservoir and output sums
// built from them stay far inside single precision over every area up to it.
inline constexpr real kMostArea = 1.0e7f;

}  // namespace vorn::input_limits
