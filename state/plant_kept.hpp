#pragma once
// Terms of the daily plant routines kept beside the values they come from.
#include "state/arrays.hpp"
#include "state/soil_setup_extra.hpp"

namespace vorn {

// exp(x) of the nitrogen and the phosphorus uptake's root distribution exponent x of one
// layer, each kept with its x (the two exponents are equal when the basin gives both
// distribution parameters the same value).
struct KeptNutrientUptake {
  KeptSoilTerm n;
  KeptSoilTerm p;
};

struct PlantKept {
  // By layer and HRU: nup's and npup's exp(x) of the layer's root distribution exponent; x
  // holds still below grown roots and in the layer of the root tip. Sized by allocate_parms;
  // a state without it computes the exponentials every day.
  Array2<KeptNutrientUptake> sol_nutrient_uptake_exp{"sol_nutrient_uptake_exp"};
};

}  // namespace vorn
