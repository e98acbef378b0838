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

// The parameters of one plant of the database that the daily growth routines read, copied
// together from its database entry (one HRU-day then touches these lines instead of one line
// in each parameter's array). Copied at the start of each pass: only the plant database
// reader writes the entries.
struct alignas(64) CropDaily {
  // Read every growing day: temperature stress, light, leaf area and canopy height.
  integer crop_class;
  real base_temp;
  real opt_temp;
  real light_extinction;
  real rue;
  real rue_vpd_decline;
  real co2_shape1;
  real co2_shape2;
  real lai_shape1;
  real lai_shape2;
  real max_canopy_height;
  real lai_decline_frac;
  real max_lai;
  real harvest_index;
  integer years_to_maturity;
  real tree_max_biomass;
  // The optimal nitrogen and phosphorus fractions of the biomass: at emergence and at
  // maturity, and their curves' two coefficients.
  real n_frac_emergence;
  real n_frac_maturity;
  real n_curve_shape1;
  real n_curve_shape2;
  real p_frac_emergence;
  real p_frac_maturity;
  real p_curve_shape1;
  real p_curve_shape2;
};

struct PlantKept {
  // By plant database number: the entries' daily growth parameters (empty until a pass
  // starts; a state without them reads the database arrays).
  Array1<CropDaily> crop_daily{"crop_daily"};
  // The entry read from the database arrays in a state without copies.
  CropDaily crop_daily_spare{};
  // Set at the start of each pass from the management tables (false, read the tables, in a
  // state before its first pass): no slot of any HRU has a target biomass above 0.01 kg/ha;
  // no HRU fertilises on nitrogen stress (a threshold above 0).
  bool no_bio_target = false;
  bool no_auto_n_fert = false;

  // By layer and HRU: nup's and npup's exp(x) of the layer's root distribution exponent; x
  // holds still below grown roots and in the layer of the root tip. Sized by allocate_parms;
  // a state without it computes the exponentials every day.
  Array2<KeptNutrientUptake> sol_nutrient_uptake_exp{"sol_nutrient_uptake_exp"};
};

}  // namespace vorn
