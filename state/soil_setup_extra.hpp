#pragma once
// Soil set-up state that no starting-value routine covers.
#include "platform/fixed_text.hpp"
#include "state/arrays.hpp"

namespace vorn {

// Stages of an HRU's soil set-up recorded in hru_soil_derived (bits).
inline constexpr integer kSoilChemDerived = 1;  // concentrations turned into pools (kg/ha)
inline constexpr integer kSoilPhysDerived = 2;  // water limits, rock factor and sums derived

struct SoilSetup {
  // By HRU: the set-ups that have derived the HRU's soil from the values as read (bits
  // kSoil*Derived). The soil reshaping clears it on every reading of the soil file, so a
  // set-up that turns values in place (mg/kg into kg/ha, rock % into a factor) and adds
  // to profile and basin sums runs once per reading however often it is called. Sized to
  // the HRU arrays when first used; 0 means "as read".
  Array1<integer> hru_soil_derived{"hru_soil_derived"};
};

}  // namespace vorn
