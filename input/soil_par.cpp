// soil_par: the reshaping and defaults of the soil reader applied to the profile of the HRU
// in sim_day as it stands in the state (surface layer, boundary at the rooting depth,
// defaults), for a profile placed there without reading a soil file.
#include <string>

#include "input/origins.hpp"
#include "input/readers.hpp"
#include "input/soil_reshape.hpp"
#include "platform/fatal.hpp"

namespace vorn {

void soil_par(ModelState& s) {
  constexpr const char* kSetup = "soil parameter set-up";
  const integer j = soil_setup_hru(s, kSetup);
  const std::string hru =
      at_read(s, HruValue::soil, j, std::string(kSetup) + ": HRU " + std::to_string(j));
  // Splitting layers moves the layer values along; after the derived set-ups they hold
  // amounts of the old layers, which a split would count twice.
  if (soil_derived(s, j, kSoilChemDerived | kSoilPhysDerived))
    fatal(hru + ": its soil has been derived already; the profile can be reshaped only as read");
  const integer n = soil_setup_layers(s, j, kSetup);
  // Unlike the soil reader, the first plant of the rotation bounds the rooting depth even
  // when the HRU has no rotation years.
  (void)reshape_soil_profile(s, j, n,
                             {hru, " (the layer arrays are sized by the sizing pass)", false});
}

}  // namespace vorn
